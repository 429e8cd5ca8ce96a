target_sources(gladewick-cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cmd_npcs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmd_paths.cpp)
