add_executable(bench_package ${CMAKE_CURRENT_LIST_DIR}/package_bench.cpp)
target_link_libraries(bench_package PRIVATE core_package platform benchmark::benchmark project_warnings)
