option(WARNINGS_AS_ERRORS "Fail the build on warnings (CI)" OFF)
option(ENABLE_SANITIZERS "Address + undefined-behaviour checks" OFF)

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra
  $<$<BOOL:${WARNINGS_AS_ERRORS}>:-Werror>)

if(ENABLE_SANITIZERS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
