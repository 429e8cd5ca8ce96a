# Reading downloads (archives through libarchive, .sims2pack files) and
# planning what of them goes where below Downloads. No Qt.
find_package(LibArchive REQUIRED)
add_library(app_intake_archives STATIC)
target_link_libraries(app_intake_archives PUBLIC app_intake_logic platform PRIVATE LibArchive::LibArchive pugixml::pugixml project_warnings)
target_sources(app_intake_archives PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/random_access.cpp ${CMAKE_CURRENT_LIST_DIR}/random_access.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sims2pack_reader.cpp ${CMAKE_CURRENT_LIST_DIR}/sims2pack_reader.hpp
  ${CMAKE_CURRENT_LIST_DIR}/archive_reader.cpp ${CMAKE_CURRENT_LIST_DIR}/archive_reader.hpp
  ${CMAKE_CURRENT_LIST_DIR}/member_names.cpp ${CMAKE_CURRENT_LIST_DIR}/member_names.hpp
  ${CMAKE_CURRENT_LIST_DIR}/intake_sources.cpp ${CMAKE_CURRENT_LIST_DIR}/intake_sources.hpp
  ${CMAKE_CURRENT_LIST_DIR}/intake_plan.cpp ${CMAKE_CURRENT_LIST_DIR}/intake_plan.hpp
  ${CMAKE_CURRENT_LIST_DIR}/intake_execution.cpp)
