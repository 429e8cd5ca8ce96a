# Start-up checks without a window.
target_sources(core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startup_checks_test.cpp)
