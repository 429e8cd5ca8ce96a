# Start-up without windows and the game packages it loads (no Qt).
target_sources(app_shell_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_packages.cpp)
