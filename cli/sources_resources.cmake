target_sources(gladewick-cli PRIVATE ${CMAKE_CURRENT_LIST_DIR}/cmd_preview.cpp)
