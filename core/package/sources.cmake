target_sources(core_package PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/binary_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identifiers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/refpack_compressor.cpp)
