target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/binary_support_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decompress_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_writer_test.cpp)
