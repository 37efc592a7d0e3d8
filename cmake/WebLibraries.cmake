# The libraries of the browser build, as the targets the desktop build finds on the system:
# static emscripten builds in the cache of scripts/build-web-libs.sh, and the header-only ones
# (JSON, GLM, stb, the JNI headers) of the build machine.
set(CHARMWALK_WEB_LIBS "$ENV{CHARMWALK_WEB_LIBS}" CACHE PATH
    "The cache of scripts/build-web-libs.sh (empty: ~/.cache/charmwalk-web)")
set(_web_cache "${CHARMWALK_WEB_LIBS}")
if(NOT _web_cache)
  set(_web_cache "$ENV{HOME}/.cache/charmwalk-web")
endif()
set(WEB_PREFIX "${_web_cache}/prefix")
foreach(stamp sdl2 freetype sdl2_ttf sdl2_mixer bullet sqlite gmp nettle)
  if(NOT EXISTS "${WEB_PREFIX}/stamps/${stamp}")
    message(FATAL_ERROR "The web library '${stamp}' is not in ${WEB_PREFIX}: run scripts/build-web-libs.sh first")
  endif()
endforeach()

# The machine's header-only libraries, each seen through a folder of its own: /usr/include itself
# would bring the host's C library headers in.
set(WEB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${WEB_HOST_HEADERS}")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${WEB_HOST_HEADERS}/${dir}" SYMBOLIC)
endforeach()
# The JNI types, for the Java bridge's code that the page compiles but never runs.
file(GLOB _jni_headers /usr/lib/jvm/java-17-openjdk*/include/jni.h)
if(NOT _jni_headers)
  message(FATAL_ERROR "No JDK 17 headers under /usr/lib/jvm: run scripts/install-deps")
endif()
list(GET _jni_headers 0 _jni_h)
cmake_path(GET _jni_h PARENT_PATH _jni_dir)
file(CREATE_LINK "${_jni_dir}/jni.h" "${WEB_HOST_HEADERS}/jni.h" SYMBOLIC)
file(CREATE_LINK "${_jni_dir}/linux/jni_md.h" "${WEB_HOST_HEADERS}/jni_md.h" SYMBOLIC)

function(web_library name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${W_INCLUDES})
  endif()
  set(libs)
  foreach(lib ${W_LIBS})
    list(APPEND libs "${WEB_PREFIX}/lib/${lib}")
  endforeach()
  if(libs)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${libs})
  endif()
endfunction()

web_library(SQLite::SQLite3 INCLUDES "${WEB_PREFIX}/include" LIBS libsqlite3.a)
web_library(nlohmann_json::nlohmann_json INCLUDES "${WEB_HOST_HEADERS}")
web_library(glm::glm INCLUDES "${WEB_HOST_HEADERS}")
web_library(Threads::Threads)
web_library(SDL2::SDL2 INCLUDES "${WEB_PREFIX}/include/SDL2" LIBS libSDL2.a)
web_library(PkgConfig::SDL2_MIXER INCLUDES "${WEB_PREFIX}/include/SDL2" LIBS libSDL2_mixer.a)
web_library(PkgConfig::SDL2_TTF INCLUDES "${WEB_PREFIX}/include/SDL2" "${WEB_PREFIX}/include/freetype2"
  LIBS libSDL2_ttf.a libfreetype.a)
web_library(PkgConfig::GLES)  # WebGL 2, from emscripten
web_library(PkgConfig::STB INCLUDES "${WEB_HOST_HEADERS}/stb" "${WEB_HOST_HEADERS}")
web_library(PkgConfig::BULLET INCLUDES "${WEB_PREFIX}/include/bullet" LIBS libbullet.a)
web_library(PkgConfig::GMP INCLUDES "${WEB_PREFIX}/include" LIBS libgmpxx.a libgmp.a)
web_library(CURL::libcurl)  # HTTP is emscripten_fetch
web_library(OpenSSL::Crypto INCLUDES "${WEB_PREFIX}/include" LIBS libnettle.a)  # the crypto is nettle
set(JNI_INCLUDE_DIRS "${WEB_HOST_HEADERS}")
