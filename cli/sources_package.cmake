target_sources(gladewick-cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cmd_extract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmd_package_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmd_pack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_arguments.cpp ${CMAKE_CURRENT_LIST_DIR}/package_arguments.hpp)
