target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/recording_messages.hpp
  ${CMAKE_CURRENT_LIST_DIR}/scenegraph_test.cpp)
