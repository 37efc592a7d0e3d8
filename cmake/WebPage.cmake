# The page: build/web/charmwalk.html holds the code (wasm), its JavaScript and the game's package,
# one file to open or to serve. The package is the desktop release build's (build/release, or
# CHARMWALK_HOST_BUILD), brought up to date first with the machine's own compilers: its tools
# (tables, sounds, font) run at build time.
set(CHARMWALK_HOST_BUILD "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH
    "The desktop build whose package the page embeds (configured with the release preset when missing)")
set(WEB_PACKAGE_JS "${CMAKE_BINARY_DIR}/package.js")
find_program(CHARMWALK_FILE_PACKAGER file_packager.py PATHS /usr/share/emscripten/tools NO_CMAKE_FIND_ROOT_PATH)
if(NOT CHARMWALK_FILE_PACKAGER)
  set(CHARMWALK_FILE_PACKAGER /usr/share/emscripten/tools/file_packager.py)
endif()
find_program(CHARMWALK_WEB_PYTHON python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_target(charmwalk_web_package ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DHOST=${CHARMWALK_HOST_BUILD}
          -DPACKAGER=${CHARMWALK_FILE_PACKAGER} -DPYTHON=${CHARMWALK_WEB_PYTHON} -DOUT=${WEB_PACKAGE_JS}
          -P ${PROJECT_SOURCE_DIR}/cmake/WebPackage.cmake
  BYPRODUCTS ${WEB_PACKAGE_JS}
  COMMENT "Bringing the desktop package up to date and packing it for the page"
  VERBATIM)

set_target_properties(charmwalk PROPERTIES SUFFIX ".html")
add_dependencies(charmwalk charmwalk_web_package)
set(WEB_SHELL "${PROJECT_SOURCE_DIR}/src/app/web/shell.html")
set(WEB_PRE_JS "${PROJECT_SOURCE_DIR}/src/app/web/pre.js")
set_property(TARGET charmwalk APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL} ${WEB_PRE_JS} ${WEB_PACKAGE_JS}
  ${PROJECT_SOURCE_DIR}/src/app/web/library-functions.json)
target_link_options(charmwalk PRIVATE
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sSINGLE_FILE=1 -sMINIFY_HTML=0 -sENVIRONMENT=web
  # SDL2, built outside emscripten's own ports, needs what those would have pulled in; the
  # library names start with '$', so they come from a file, out of the shell's reach.
  "-sEXPORTED_FUNCTIONS=_main,_htons,_ntohs"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/src/app/web/library-functions.json"
  "SHELL:--shell-file ${WEB_SHELL}"
  "SHELL:--pre-js ${WEB_PRE_JS}"
  "SHELL:--pre-js ${WEB_PACKAGE_JS}")
