# The builder's Qt windows and the NPC selector strip they share.
target_sources(app_builder PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/builder_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builder_pictures.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_create_npc_package.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_create_npc_package.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_find_mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_find_mesh.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_save_filename.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_save_filename.hpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_skin_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_skin_picker.hpp
  ${CMAKE_CURRENT_LIST_DIR}/npc_selector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npc_selector.hpp
  ${CMAKE_CURRENT_LIST_DIR}/window_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_support.hpp)
