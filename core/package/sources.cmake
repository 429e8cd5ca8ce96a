target_sources(core_package PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/binary_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decompress_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identifiers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_layout.cpp ${CMAKE_CURRENT_LIST_DIR}/package_layout.hpp
  ${CMAKE_CURRENT_LIST_DIR}/package_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/refpack_compressor.cpp)
