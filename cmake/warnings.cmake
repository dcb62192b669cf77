# High warnings for the project's own targets.
add_library(skirmara_warnings INTERFACE)
target_compile_options(skirmara_warnings INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  $<$<BOOL:${SKIRMARA_WERROR}>:-Werror>)
