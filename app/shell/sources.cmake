# The shell's windows (Qt).
target_sources(app_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/application.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_bmps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_bmps.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_error_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_error_dialog.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_legal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_legal.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_main.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_title_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_title_screen.hpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures.hpp
  ${CMAKE_CURRENT_LIST_DIR}/program_end.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_end.hpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_message_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_message_service.hpp
  ${CMAKE_CURRENT_LIST_DIR}/support_contact.hpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_openers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_openers.hpp)
