target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dds_convert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmap_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmap_file.hpp)
target_include_directories(platform PRIVATE ${SQUISH_INCLUDE_DIR})
target_link_libraries(platform PRIVATE ${SQUISH_LIBRARY})
