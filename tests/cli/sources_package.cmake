target_sources(core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/package_commands_test.cpp)
target_link_libraries(core_tests PRIVATE nlohmann_json::nlohmann_json)
