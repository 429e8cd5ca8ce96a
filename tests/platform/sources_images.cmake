target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image_fixtures.hpp
  ${CMAKE_CURRENT_LIST_DIR}/dds_convert_test.cpp)
