target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/winfs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wine_fixture.hpp
  ${CMAKE_CURRENT_LIST_DIR}/wine_registry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_folders_test.cpp)
