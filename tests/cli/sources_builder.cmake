target_sources(core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/builder_cli_test.cpp)
