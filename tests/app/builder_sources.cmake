# GUI tests of the builder's windows (offscreen).
target_sources(app_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/builder/frm_save_filename_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/npc_selector_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder/strip_pictures.hpp)
