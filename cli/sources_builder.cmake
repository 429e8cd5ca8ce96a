target_sources(gladewick-cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/builder_cli.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmd_build.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmd_resolve.cpp)
