target_sources(core_resources PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/byte_cursor.hpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_messages.hpp
  ${CMAKE_CURRENT_LIST_DIR}/property_values.hpp
  ${CMAKE_CURRENT_LIST_DIR}/scenegraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_set_xml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replacement_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_writers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_writers.hpp)
target_link_libraries(core_resources PRIVATE pugixml::pugixml)
