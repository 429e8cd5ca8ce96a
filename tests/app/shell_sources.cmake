# The shell's windows under Qt Test on the offscreen platform.
target_sources(app_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.hpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_title_screen_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_error_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_main_window_test.cpp)
