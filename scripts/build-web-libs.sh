#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, SDL2_mixer, SDL2_ttf with FreeType, Bullet, SQLite, GMP,
# nettle) with emscripten from Debian's source packages, into a cache outside the build tree:
#   ${CHARMWALK_WEB_LIBS:-~/.cache/charmwalk-web}/src      unpacked sources
#   ${CHARMWALK_WEB_LIBS:-~/.cache/charmwalk-web}/prefix   headers and static libraries (CMake's web preset)
# A library whose stamp is in the prefix is not built again; delete the cache to start over.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${CHARMWALK_WEB_LIBS:-$HOME/.cache/charmwalk-web}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$cache/src" "$cache/prefix/lib" "$cache/prefix/include"
cache=$(cd "$cache" && pwd)
src=$cache/src
prefix=$cache/prefix
stamps=$prefix/stamps
mkdir -p "$stamps"

"$here/install-deps" "$here/debian-packages-web.txt"
# Debian's emscripten runs its optimiser on node with Debian's own acorn.
export NODE_PATH=/usr/share/nodejs

log() { echo "build-web-libs: $*"; }
done_already() { [[ -f "$stamps/$1" ]]; }
mark_done() { touch "$stamps/$1"; log "$1 ready"; }

# --- sources: deb-src entries made from this machine's own apt sources, in a private apt state ---
apt_dir=$cache/apt
fetch_sources() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [[ -n "$codename" ]] || { echo "build-web-libs: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
  python3 "$here/web/deb-src-entries.py" "$codename" /etc/apt/sources.list /etc/apt/sources.list.d/* \
    > "$apt_dir/sources.list.d/debian-src.sources"
  [[ -s "$apt_dir/sources.list.d/debian-src.sources" ]] || {
    echo "build-web-libs: no Debian entry for $codename in the apt sources" >&2; exit 1; }
  apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  local need=()
  for pkg in libsdl2 libsdl2-mixer libsdl2-ttf freetype bullet sqlite3 gmp nettle; do
    compgen -G "$src/${pkg}_*.dsc" >/dev/null || need+=("$pkg")
  done
  [[ ${#need[@]} -eq 0 ]] && return
  log "fetching sources: ${need[*]}"
  apt-get "${apt_opts[@]}" update -qq
  (cd "$src" && apt-get "${apt_opts[@]}" source -qq "${need[@]}")
}
srcdir() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1" | sort | tail -1; }

# --- SDL2 ---
build_sdl2() {
  if ! done_already sdl2; then
    d=$(srcdir 'libsdl2-2*')
    rm -rf "$cache/build/sdl2"
    emcmake cmake -G Ninja -S "$d" -B "$cache/build/sdl2" -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
      -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >"$cache/build-sdl2.log"
    ninja -C "$cache/build/sdl2" -j "$jobs" install >>"$cache/build-sdl2.log"
    mark_done sdl2
  fi
}

# --- FreeType ---
build_freetype() {
  if ! done_already freetype; then
    d=$(srcdir 'freetype-2*')
    rm -rf "$cache/build/freetype"
    emcmake cmake -G Ninja -S "$d" -B "$cache/build/freetype" -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
      -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$cache/build-freetype.log"
    ninja -C "$cache/build/freetype" -j "$jobs" install >>"$cache/build-freetype.log"
    mark_done freetype
  fi
}

# --- SDL2_ttf: the one source file on FreeType ---
build_sdl2_ttf() {
  if ! done_already sdl2_ttf; then
    d=$(srcdir 'libsdl2-ttf-2*')
    b=$cache/build/sdl2_ttf && rm -rf "$b" && mkdir -p "$b"
    emcc -Oz -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -c "$d/SDL_ttf.c" -o "$b/SDL_ttf.o"
    rm -f "$prefix/lib/libSDL2_ttf.a" && emar rcs "$prefix/lib/libSDL2_ttf.a" "$b/SDL_ttf.o"
    cp "$d/SDL_ttf.h" "$prefix/include/SDL2/"
    mark_done sdl2_ttf
  fi
}

# --- SDL2_mixer: the core and WAV (the game decodes its OGG clips itself, with stb_vorbis) ---
build_sdl2_mixer() {
  if ! done_already sdl2_mixer; then
    d=$(srcdir 'libsdl2-mixer-2*')
    b=$cache/build/sdl2_mixer && rm -rf "$b" && mkdir -p "$b"
    for f in mixer music effect_position effect_stereoreverse effects_internal utils codecs/load_aiff \
             codecs/load_voc codecs/music_wav codecs/mp3utils; do
      emcc -Oz -DMUSIC_WAV -I"$prefix/include/SDL2" -I"$d/include" -I"$d/src" \
        -I"$d/src/codecs" -c "$d/src/$f.c" -o "$b/$(basename "$f").o"
    done
    rm -f "$prefix/lib/libSDL2_mixer.a" && emar rcs "$prefix/lib/libSDL2_mixer.a" "$b"/*.o
    cp "$d/include/SDL_mixer.h" "$prefix/include/SDL2/"
    mark_done sdl2_mixer
  fi
}

# --- Bullet: its three unity sources ---
build_bullet() {
  if ! done_already bullet; then
    d=$(srcdir 'bullet-3*')
    b=$cache/build/bullet && rm -rf "$b" && mkdir -p "$b"
    for u in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
      em++ -O2 -I"$d/src" -c "$d/src/$u.cpp" -o "$b/$u.o" &
    done
    wait
    rm -f "$prefix/lib/libbullet.a" && emar rcs "$prefix/lib/libbullet.a" "$b"/*.o
    mkdir -p "$prefix/include/bullet"
    (cd "$d/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
    mark_done bullet
  fi
}

# --- SQLite: the amalgamation, made by the native configure (needs tclsh), built for the web ---
build_sqlite() {
  if ! done_already sqlite; then
    d=$(srcdir 'sqlite3-3*')
    b=$cache/build/sqlite && rm -rf "$b" && mkdir -p "$b"
    (cd "$b" && "$d/configure" --disable-tcl >"$cache/build-sqlite.log" && make sqlite3.c >>"$cache/build-sqlite.log")
    emcc -Oz -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
      -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_DQS=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
    rm -f "$prefix/lib/libsqlite3.a" && emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
    cp "$b/sqlite3.h" "$prefix/include/"
    mark_done sqlite
  fi
}

# --- GMP, with its C++ classes ---
build_gmp() {
  if ! done_already gmp; then
    d=$(srcdir 'gmp-6*')
    b=$cache/build/gmp && rm -rf "$b" && mkdir -p "$b"
    # The +dfsg sources come without doc/, which configure still names.
    if [[ ! -f "$d/doc/Makefile.in" ]]; then
      mkdir -p "$d/doc" && printf 'all:\ninstall:\nclean:\ndistclean:\ncheck:\n' > "$d/doc/Makefile.in"
    fi
    (cd "$b" && emconfigure "$d/configure" --host=none --prefix="$prefix" --disable-assembly --enable-cxx \
        --disable-shared --enable-static CFLAGS=-Oz CXXFLAGS=-Oz >"$cache/build-gmp.log" \
      && emmake make -j "$jobs" >>"$cache/build-gmp.log" && emmake make install >>"$cache/build-gmp.log")
    mark_done gmp
  fi
}

# --- nettle: AES-CBC, MD5 and Base64 in place of OpenSSL ---
build_nettle() {
  if ! done_already nettle; then
    d=$(srcdir 'nettle-3*')
    b=$cache/build/nettle && rm -rf "$b" && mkdir -p "$b"
    (cd "$b" && emconfigure "$d/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
        --disable-assembler --disable-openssl --disable-documentation --disable-shared --disable-public-key \
        CFLAGS=-Oz >"$cache/build-nettle.log" \
      && emmake make -j "$jobs" libnettle.a >>"$cache/build-nettle.log" \
      && emmake make install-headers >>"$cache/build-nettle.log")
    cp "$b/libnettle.a" "$prefix/lib/"
    mark_done nettle
  fi
}

# Three independent chains side by side (the configure steps are long and single-threaded), then
# the two libraries that need SDL2.
main() {
  fetch_sources
  local pids=()
  build_sdl2 & pids+=($!)
  (build_freetype; build_bullet; build_sqlite) & pids+=($!)
  (build_gmp; build_nettle) & pids+=($!)
  local failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  if [[ $failed -ne 0 ]]; then
    echo "build-web-libs: a library failed; its log is in $cache/build-*.log" >&2
    exit 1
  fi
  build_sdl2_ttf
  build_sdl2_mixer
  log "every library is in $prefix"
}
main "$@"
