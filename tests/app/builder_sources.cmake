# GUI tests of the builder's windows (offscreen). They share the builder
# logic tests' fixture: a user folder, game packages and skins made in code.
target_sources(app_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../builder/builder_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/builder_demo_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/frm_create_npc_package_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/frm_find_mesh_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/frm_save_filename_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/frm_skin_picker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/modal_driver.hpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/npc_selector_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/picker_driver.hpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/screenshot.hpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/strip_pictures.hpp)
