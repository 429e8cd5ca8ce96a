# The pictures, embedded with the Qt resource system.
target_sources(assets PRIVATE ${CMAKE_CURRENT_LIST_DIR}/assets.qrc)

# The program that draws them; built on request and run by hand:
#   cmake --build BUILD --target make_pictures && BUILD/assets/make_pictures assets
add_executable(make_pictures EXCLUDE_FROM_ALL
  ${CMAKE_CURRENT_LIST_DIR}/generator/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generator/figure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generator/figure.hpp
  ${CMAKE_CURRENT_LIST_DIR}/generator/npc_looks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generator/npc_looks.hpp)
target_link_libraries(make_pictures PRIVATE Qt6::Gui project_warnings)
