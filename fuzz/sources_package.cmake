# Configure with CMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" so the
# libraries under test carry coverage too.
foreach(target fuzz_package_reader fuzz_decompress)
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE core_package platform project_warnings)
endforeach()
