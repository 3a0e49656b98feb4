#!/usr/bin/env bash
# Builds the C libraries the browser build links, with emscripten, from
# Debian's source packages (Debian's emscripten has no ports of its own):
# SDL2, freetype, SDL2_ttf, SDL2_mixer (WAV only), Box2D, zlib, libpng,
# double-conversion (the shortest number texts the page's libc++ lacks) and
# the SQLite amalgamation; and lays the header-only libraries (nlohmann-json,
# CLI11) beside them. Everything goes into one folder of a cache outside the
# checkout, named by what was built: emcc's version, the source versions the
# archive serves (the newest of each, so a machine set up later still finds
# them) and the recipes below. A machine builds them once and a fresh clone
# reuses them.
#
#   web/deps.sh   prints the folder; its prefix/ is the install prefix
#
# One build at a time per cache, under a lock; it builds in a private folder
# that is moved into place only when every library is in it, so a second run
# waits and then reuses the first one's folder, and a build that was stopped
# leaves nothing half-made where the page looks. Each library's stamp holds a
# hash of its recipe and of the ones built before it, so a stopped build goes
# on where it stopped.
set -euo pipefail

# The source packages, in build order of what depends on what.
SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-mixer box2d double-conversion zlib libpng1.6 sqlite3)
# Single-precision physics must round the same way as the desktop build.
CFLAGS_ALL="-O2 -ffp-contract=off"
JOBS=${JOBS:-4}

log() { echo "web/deps: $*" >&2; }

base=${XDG_CACHE_HOME:-$HOME/.cache}/horde/web-deps
mkdir -p "$base"
exec 9>"$base/.lock"
if ! flock -n 9; then
  log "another build of these libraries holds $base/.lock; waiting for it"
  flock 9
fi

# The archive's source lists, in a private apt state inside the cache (the
# machine's lists hold binary packages only; /etc stays as it is).
aptdir=$base/apt
apt_o=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$aptdir/etc"
  -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache")
mkdir -p "$aptdir/etc" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$aptdir/etc/src.sources"
if ! apt-get "${apt_o[@]}" update -qq 2>"$aptdir/update.log"; then
  if ls "$aptdir"/lists/*Sources* >/dev/null 2>&1; then
    log "could not refresh the source lists ($(tail -n 1 "$aptdir/update.log")); using the ones from before"
  else
    log "could not read the archive's source lists:"
    cat "$aptdir/update.log" >&2
    exit 1
  fi
fi

# name=version of each source package: the newest the archive serves.
newest_version() {
  local v best=
  for v in $(apt-cache "${apt_o[@]}" showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  [ -n "$best" ] || { log "the archive serves no source package $1"; return 1; }
  echo "$1=$best"
}
PACKAGES=()
for name in "${SOURCES[@]}"; do PACKAGES+=("$(newest_version "$name")"); done
log "sources: ${PACKAGES[*]}"

emcc_version=$(emcc -dumpversion)
log "emcc $emcc_version"

# The sources, with Debian's patches applied, through a private apt source
# list (the machine's lists hold binary packages only; /etc stays as it is).
# The sources, with Debian's patches applied.
fetch_sources() {
  [ -f "$root/src/.fetched" ] && return 0
  log "fetching the source packages"
  (cd "$root/src" && apt-get "${apt_o[@]}" source --download-only "${PACKAGES[@]}")
  local dsc
  for dsc in "$root"/src/*.dsc; do
    (cd "$root/src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
  done
  touch "$root/src/.fetched"
}

# src_dir NAME-VERSION-GLOB: the unpacked tree of one package.
src_dir() {
  local d
  for d in "$root"/src/$1; do
    [ -d "$d" ] && echo "$d" && return 0
  done
  log "no unpacked source matches $1 in $root/src"
  return 1
}

# built NAME FUNCTION: runs the build of NAME unless its stamp holds this
# recipe's hash.
chain=$CFLAGS_ALL
built() {
  local name=$1 recipe=$2
  chain=$( (echo "$chain" && declare -f cmake_dep "$recipe") | sha256sum | cut -c1-16)
  [ "$(cat "$root/build/$name.done" 2>/dev/null)" = "$chain" ] && return 0
  log "building $name"
  rm -rf "${root:?}/build/$name"
  mkdir -p "$root/build/$name"
  local start=$SECONDS
  rm -f "$root/build/$name.done"
  (cd "$root/build/$name" && "$recipe") >"$root/build/$name.log" 2>&1 || {
    log "$name failed; the last lines of $root/build/$name.log:"
    tail -n 30 "$root/build/$name.log" >&2
    return 1
  }
  log "$name built in $((SECONDS - start)) s"
  echo "$chain" >"$root/build/$name.done"
}

cmake_dep() {
  local src=$1
  shift
  emcmake cmake -S "$src" -B . -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$CFLAGS_ALL" -DCMAKE_CXX_FLAGS="$CFLAGS_ALL" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" &&
    cmake --build . -j "$JOBS" && cmake --install .
}

build_sdl2() {
  cmake_dep "$(src_dir 'libsdl2-2.*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_freetype() {
  cmake_dep "$(src_dir 'freetype-2.*')" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
}
build_sdl2_ttf() {
  cmake_dep "$(src_dir 'libsdl2-ttf-2.*')" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_sdl2_mixer() {
  cmake_dep "$(src_dir 'libsdl2-mixer-2.*')" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF
}
build_box2d() {
  cmake_dep "$(src_dir 'box2d-2.*')" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF
}
build_double_conversion() {
  cmake_dep "$(src_dir 'double-conversion-3.*')" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
}
build_zlib() {
  local src
  src=$(src_dir 'zlib-1.*')
  cp -r "$src"/. . && CFLAGS="$CFLAGS_ALL" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$JOBS" libz.a && emmake make install
}
build_libpng() {
  cmake_dep "$(src_dir 'libpng1.6-1.*')" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
}
# The amalgamation is generated by the tree's own tools (tclsh), natively;
# only the one C file is compiled with emcc. No threads in the page, and no
# loadable extensions.
build_sqlite() {
  local src
  src=$(src_dir 'sqlite3-3.*')
  "$src/configure" --disable-tcl >/dev/null && make sqlite3.c &&
    emcc $CFLAGS_ALL -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
    emar rcs libsqlite3.a sqlite3.o &&
    mkdir -p "$prefix/lib" "$prefix/include" &&
    cp libsqlite3.a "$prefix/lib/" && cp sqlite3.h sqlite3ext.h "$prefix/include/"
}
# Header-only libraries: Debian's copies (nlohmann-json3-dev, libcli11-dev),
# with their CMake package files, so the emscripten toolchain's find_package,
# which looks inside the prefix only, finds them there.
lay_headers() {
  mkdir -p "$prefix/include" "$prefix/share/cmake" &&
    cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/" &&
    cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
}

RECIPES=(build_sdl2 build_zlib build_freetype build_sdl2_ttf build_sdl2_mixer build_box2d
  build_double_conversion build_libpng build_sqlite lay_headers)
# What is built: emcc, the sources and every recipe (with the flags).
key="emcc${emcc_version}-$( (printf '%s\n' "${PACKAGES[@]}" "$CFLAGS_ALL" &&
  declare -f cmake_dep built "${RECIPES[@]}") | sha256sum | cut -c1-12)"
final=$base/$key
if [ -f "$final/versions.txt" ]; then
  log "reusing $final"
  echo "$final"
  exit 0
fi
# Only the holder of the lock builds here; the page never looks here.
root=$base/.building-$key
prefix=$root/prefix
mkdir -p "$root/src" "$root/build" "$prefix"

fetch_sources
built sdl2 build_sdl2
# freetype reads gzip'd fonts with this zlib, not a copy of its own that
# would clash with it at link time.
built zlib build_zlib
built freetype build_freetype
built sdl2_ttf build_sdl2_ttf
built sdl2_mixer build_sdl2_mixer
built box2d build_box2d
built double_conversion build_double_conversion
built libpng build_libpng
built sqlite build_sqlite
built headers lay_headers
printf '%s\n' "${PACKAGES[@]}" >"$root/versions.txt"
# The package files name the folder they were installed into: point them at
# the folder they now live in.
{ grep -rlIF "$root" "$prefix" || true; } | while read -r f; do sed -i "s|$root|$final|g" "$f"; done
rm -rf "$final"
mv "$root" "$final"
log "built into $final"
echo "$final"
