target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/winfs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wine_registry.cpp ${CMAKE_CURRENT_LIST_DIR}/wine_registry.hpp
  ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cpp ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.hpp
  ${CMAKE_CURRENT_LIST_DIR}/wine_prefix_search.cpp ${CMAKE_CURRENT_LIST_DIR}/wine_prefix_search.hpp
  ${CMAKE_CURRENT_LIST_DIR}/wine_prefix_game.cpp ${CMAKE_CURRENT_LIST_DIR}/wine_prefix_game.hpp
  ${CMAKE_CURRENT_LIST_DIR}/game_folders.cpp)
