target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/builder_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_resolution_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/custom_mesh_search_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_picker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_save_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_name_test.cpp)
