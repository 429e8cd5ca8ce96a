option(WARNINGS_AS_ERRORS "Fail the build on warnings (CI)" OFF)
option(ENABLE_SANITIZERS "Address + undefined-behaviour checks" OFF)

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra
  $<$<BOOL:${WARNINGS_AS_ERRORS}>:-Werror>)

if(ENABLE_SANITIZERS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Compiles go through ccache when it is installed, so a second build folder
# or a fresh clone of the same sources compiles nothing it has compiled before.
option(GLADEWICK_USE_CCACHE "Compile through ccache when it is installed" ON)
if(GLADEWICK_USE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(CCACHE_PROGRAM ccache)
  if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  endif()
endif()
