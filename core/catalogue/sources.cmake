target_sources(core_catalogue PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/npc_data.cpp ${CMAKE_CURRENT_LIST_DIR}/npc_data.hpp
  ${CMAKE_CURRENT_LIST_DIR}/npc_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npc_paths.cpp)
