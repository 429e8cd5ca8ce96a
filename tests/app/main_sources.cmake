# app_tests' own main and the scripted message service the window tests share.
target_sources(app_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_messages.hpp)
