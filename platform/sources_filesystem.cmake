target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/winfs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_folders.cpp)
