# One target per resource reader, from one source selected by FUZZ_READER.
set(resource_fuzz_targets
  fuzz_rcol_header fuzz_shape fuzz_name_map fuzz_texture fuzz_property_set
  fuzz_skin_references fuzz_replacement_record fuzz_dds_convert fuzz_texture_preview)
set(reader_number 1)
foreach(target ${resource_fuzz_targets})
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/fuzz_resource_readers.cpp)
  target_compile_definitions(${target} PRIVATE FUZZ_READER=${reader_number})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE core_resources core_package platform project_warnings)
  math(EXPR reader_number "${reader_number} + 1")
endforeach()
