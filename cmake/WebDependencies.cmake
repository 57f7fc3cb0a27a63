# The browser build: every library comes from one prefix that scripts/build-web.sh
# fills from Debian's source packages (WOBBLE_WEB_PREFIX). No system include path
# may leak in, so the targets the layers link are declared here by hand.
set(WOBBLE_WEB_PREFIX "" CACHE PATH "Prefix holding the libraries built for the browser")
if(NOT WOBBLE_WEB_PREFIX)
  message(FATAL_ERROR "WOBBLE_WEB_PREFIX is not set: build the browser version with scripts/build-web.sh")
endif()

function(wobble_web_library target file)
  if(NOT EXISTS "${WOBBLE_WEB_PREFIX}/lib/${file}")
    message(FATAL_ERROR "${WOBBLE_WEB_PREFIX}/lib/${file} is missing: run scripts/build-web.sh --deps")
  endif()
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${WOBBLE_WEB_PREFIX}/lib/${file}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${WOBBLE_WEB_PREFIX}/include")
endfunction()

# Single-threaded page: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES "${WOBBLE_WEB_PREFIX}/include")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WOBBLE_WEB_PREFIX}/include")
set(STB_INCLUDE_DIR "${WOBBLE_WEB_PREFIX}/include/stb")
wobble_web_library(SQLite::SQLite3 libsqlite3.a)
wobble_web_library(OpenSSL::Crypto libcrypto.a)
# Archives are not read in the page; the layer that unpacks them links nothing here.
add_library(PkgConfig::LIBZIP INTERFACE IMPORTED)

if(WOBBLE_WITH_SDL)
  wobble_web_library(wobble_web_freetype libfreetype.a)
  wobble_web_library(SDL2::SDL2 libSDL2.a)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                        "${WOBBLE_WEB_PREFIX}/include;${WOBBLE_WEB_PREFIX}/include/SDL2")
  wobble_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES "SDL2::SDL2;wobble_web_freetype")
endif()

# Exceptions are off by default in this toolchain; the game relies on them.
# Coroutines hand control on with tail calls, so the tail-call feature is on; every
# other call stays an ordinary call, because this compiler's sibling calls pass
# by-value arguments in the caller's stack frame, which the tail call has freed.
target_compile_options(wobble_flags INTERFACE -fexceptions -mtail-call -fno-optimize-sibling-calls)
target_link_options(wobble_flags INTERFACE -fexceptions -mtail-call)
