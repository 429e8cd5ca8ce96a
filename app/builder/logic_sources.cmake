target_sources(app_builder_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/builder_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_picker_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/custom_mesh_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_resolution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_name_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_save.cpp)
