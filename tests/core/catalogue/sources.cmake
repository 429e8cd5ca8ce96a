target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/npc_table_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npc_paths_test.cpp)
