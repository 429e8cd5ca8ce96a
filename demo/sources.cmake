target_sources(demo_env PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/demo_environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_ids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_skins.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_meshes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uniform_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wine_registry_file.cpp)
target_include_directories(demo_env PRIVATE ${SQUISH_INCLUDE_DIR})
target_link_libraries(demo_env PRIVATE ${SQUISH_LIBRARY})
