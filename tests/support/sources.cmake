target_sources(test_support PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/package_builder.cpp ${CMAKE_CURRENT_LIST_DIR}/package_builder.hpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp ${CMAKE_CURRENT_LIST_DIR}/temp_dir.hpp
  ${CMAKE_CURRENT_LIST_DIR}/trap_recorder.cpp ${CMAKE_CURRENT_LIST_DIR}/trap_recorder.hpp)
