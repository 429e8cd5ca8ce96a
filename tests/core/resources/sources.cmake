target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/recording_messages.hpp
  ${CMAKE_CURRENT_LIST_DIR}/scenegraph_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_set_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replacement_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp)
