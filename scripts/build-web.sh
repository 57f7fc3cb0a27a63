#!/usr/bin/env bash
# Builds the browser version of the game into build-web/ (a page, its script and
# its wasm, the assets preloaded).
#   scripts/build-web.sh            build (installs what is missing first)
#   scripts/build-web.sh --deps     only install and build the libraries
# The libraries the game links (SDL2, freetype, SDL2_ttf, libcrypto, SQLite) are
# built from Debian's own source packages with emscripten into a cached prefix,
# build-web-deps/prefix, because Debian's emscripten cannot fetch its ports.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build-web-deps
prefix=$deps/prefix
src=$deps/src
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

need=(emscripten chromium tcl dpkg-dev python3 cmake ninja-build nlohmann-json3-dev libcli11-dev libstb-dev fonts-dejavu-core)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's node does not see Debian's node modules on its own (emcc needs acorn).
export NODE_PATH=/usr/share/nodejs

mkdir -p "$prefix/include" "$prefix/lib" "$src"

# Source packages through a private list made from the machine's own binary
# archives, so the system's apt configuration stays untouched.
apt_src() {
  local lists=$deps/apt-lists etc=$deps/apt-etc
  mkdir -p "$lists/partial" "$etc/sources.list.d"
  if [ ! -f "$etc/sources.list.d/src.sources" ]; then
    local found=0
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$etc/sources.list.d/src.sources"
      echo >> "$etc/sources.list.d/src.sources"
      found=1
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$etc/sources.list" || true
      [ -s "$etc/sources.list" ] && found=1
    fi
    [ "$found" = 1 ] || { echo "No apt sources found to derive source packages from" >&2; exit 1; }
    touch "$etc/sources.list"
  fi
  local opts=(-o Dir::Etc::SourceList="$etc/sources.list" -o Dir::Etc::SourceParts="$etc/sources.list.d"
              -o Dir::State::Lists="$lists")
  [ -f "$deps/apt-updated" ] || { apt-get "${opts[@]}" update -qq; touch "$deps/apt-updated"; }
  # The newest version first; an archive may list a version whose files it no
  # longer serves, so older ones are tried in turn.
  local version
  for version in $(apt-cache "${opts[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    if (cd "$src" && apt-get "${opts[@]}" source -qq --download-only "$1=$version" >/dev/null 2>&1); then
      (cd "$src" && dpkg-source -x --no-check "$(ls -t "$1"_*.dsc | head -n 1)" >/dev/null)
      return 0
    fi
  done
  echo "Cannot download the source package $1" >&2
  exit 1
}
srcdir() { ls -d "$src/$1"-*/ 2>/dev/null | head -n 1; }
fetch() { [ -n "$(srcdir "$2")" ] || apt_src "$1"; srcdir "$2"; }

jobs=${WOBBLE_JOBS:-$(nproc)}
if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  d=$(fetch libsdl2 libsdl2)
  emcmake cmake -S "$d" -B "$deps/b-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF >/dev/null
  cmake --build "$deps/b-sdl2" --parallel "$jobs" >/dev/null && cmake --install "$deps/b-sdl2" >/dev/null
fi
if [ ! -f "$prefix/lib/libfreetype.a" ]; then
  d=$(fetch freetype freetype)
  emcmake cmake -S "$d" -B "$deps/b-freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$deps/b-freetype" --parallel "$jobs" >/dev/null && cmake --install "$deps/b-freetype" >/dev/null
fi
if [ ! -f "$prefix/lib/libSDL2_ttf.a" ]; then
  d=$(fetch libsdl2-ttf libsdl2-ttf)
  emcmake cmake -S "$d" -B "$deps/b-ttf" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" >/dev/null
  cmake --build "$deps/b-ttf" --parallel "$jobs" >/dev/null && cmake --install "$deps/b-ttf" >/dev/null
fi
if [ ! -f "$prefix/lib/libcrypto.a" ]; then
  d=$(fetch openssl openssl)
  (cd "$d" && ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock no-afalgeng \
      no-ui-console no-tests CC=emcc AR=emar RANLIB=emranlib --prefix="$prefix" >/dev/null &&
   make -j"$jobs" build_generated >/dev/null && make -j"$jobs" libcrypto.a >/dev/null &&
   cp libcrypto.a "$prefix/lib/" && cp -r include/openssl "$prefix/include/")
fi
if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  d=$(fetch sqlite3 sqlite3)
  (cd "$d" && { [ -f sqlite3.c ] || { ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null; }; } &&
   emcc -O2 -c sqlite3.c -o "$deps/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
     -DSQLITE_DEFAULT_LOCKING_MODE=1 &&
   emar rcs "$prefix/lib/libsqlite3.a" "$deps/sqlite3.o" && cp sqlite3.h "$prefix/include/")
fi
# Header-only libraries: copied, because /usr/include must never be on a wasm include path.
for h in nlohmann CLI; do
  mkdir -p "$prefix/include/$h" && cp -ru "/usr/include/$h/." "$prefix/include/$h/"
done
mkdir -p "$prefix/include/stb" && cp -u /usr/include/stb/*.h "$prefix/include/stb/"
[ "${1:-}" = "--deps" ] && exit 0

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DWOBBLE_WEB=ON \
  -DWOBBLE_BUILD_TESTS=OFF -DWOBBLE_BUILD_BENCH=OFF \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DWOBBLE_WEB_PREFIX="$prefix" >/dev/null
cmake --build build-web --parallel "$jobs" --target wobbledrop
echo "Built build-web/wobbledrop.html; serve it with scripts/serve-web.sh"
