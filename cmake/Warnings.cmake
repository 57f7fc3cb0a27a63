# Project-wide warning and sanitizer flags, applied through one interface target.
add_library(wobble_flags INTERFACE)
target_compile_options(wobble_flags INTERFACE -Wall -Wextra -Wpedantic)
if(WOBBLE_WERROR)
  target_compile_options(wobble_flags INTERFACE -Werror)
endif()
if(WOBBLE_SANITIZE)
  target_compile_options(wobble_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(wobble_flags INTERFACE -fsanitize=address,undefined)
elseif(WOBBLE_SANITIZE_UNDEFINED)
  # Several times the speed of the address sanitizer: the fuzzers' wide, fast runs.
  target_compile_options(wobble_flags INTERFACE -fsanitize=undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(wobble_flags INTERFACE -fsanitize=undefined)
endif()
if(WOBBLE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "WOBBLE_FUZZ needs clang (libFuzzer); scripts/fuzz.sh sets it up")
  endif()
  # Coverage for the fuzzer in every library; the fuzzers themselves link libFuzzer.
  target_compile_options(wobble_flags INTERFACE -fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/coverage_ignorelist.txt)
  target_link_options(wobble_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
