target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/demo_environment_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wine_registry_file_test.cpp)
