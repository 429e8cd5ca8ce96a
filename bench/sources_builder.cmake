add_executable(bench_builder ${CMAKE_CURRENT_LIST_DIR}/builder_bench.cpp)
target_link_libraries(bench_builder PRIVATE app_builder_logic benchmark::benchmark project_warnings)
