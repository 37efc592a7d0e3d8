# The page: build/web/charmwalk.html holds the code (wasm), its JavaScript and the game's package,
# one file to open or to serve. The package is the desktop release build's (build/release, or
# CHARMWALK_HOST_BUILD), brought up to date first with the machine's own compilers: its tools
# (tables, sounds, font) run at build time. The link makes charmwalk.js + charmwalk.wasm;
# scripts/web/assemble-page.py puts them, LZMA-compressed, with the package into the page.
set(CHARMWALK_HOST_BUILD "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH
    "The desktop build whose package the page embeds (configured with the release preset when missing)")
find_program(CHARMWALK_WEB_PYTHON python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_target(charmwalk_web_package
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DHOST=${CHARMWALK_HOST_BUILD}
          -P ${PROJECT_SOURCE_DIR}/cmake/WebPackage.cmake
  COMMENT "Bringing the desktop package up to date"
  VERBATIM)

set(WEB_SHELL "${PROJECT_SOURCE_DIR}/src/app/web/shell.html")
set(WEB_PRE_JS "${PROJECT_SOURCE_DIR}/src/app/web/pre.js")
set(WEB_LIBRARY_FUNCTIONS "${PROJECT_SOURCE_DIR}/src/app/web/library-functions.json")
set_target_properties(charmwalk PROPERTIES SUFFIX ".js")
# Debian's emscripten optimises the JavaScript on node with Debian's acorn, which node finds
# through NODE_PATH: set for the link however the build is started.
set_property(TARGET charmwalk PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
set_property(TARGET charmwalk APPEND PROPERTY LINK_DEPENDS ${WEB_PRE_JS} ${WEB_LIBRARY_FUNCTIONS})
target_link_options(charmwalk PRIVATE
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web
  # SDL2, built outside emscripten's own ports, needs what those would have pulled in; the
  # library names start with '$', so they come from a file, out of the shell's reach.
  "-sEXPORTED_FUNCTIONS=_main,_htons,_ntohs"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_LIBRARY_FUNCTIONS}"
  "SHELL:--pre-js ${WEB_PRE_JS}")

add_custom_target(charmwalk_page ALL
  COMMAND ${CHARMWALK_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/web/assemble-page.py ${WEB_SHELL}
          ${PROJECT_SOURCE_DIR}/src/app/web/unpack.js $<TARGET_FILE:charmwalk> ${CMAKE_BINARY_DIR}/charmwalk.wasm ${CHARMWALK_HOST_BUILD}/package
          ${CMAKE_BINARY_DIR}/charmwalk.html --exclude "*.jar" --as-ogg "Resources/Sounds/*.wav"
  BYPRODUCTS ${CMAKE_BINARY_DIR}/charmwalk.html
  COMMENT "Putting the code and the package into charmwalk.html"
  VERBATIM)
add_dependencies(charmwalk_page charmwalk charmwalk_web_package)
