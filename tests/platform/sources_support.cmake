target_sources(core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/support_library_test.cpp)
