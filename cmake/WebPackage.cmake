# cmake -DSOURCE= -DHOST= -DPACKAGER= -DPYTHON= -DOUT= -P WebPackage.cmake
# Brings the desktop build's package up to date (configuring that build when it is missing) and
# packs it, without the Java classes, into OUT for the page; OUT is only rewritten when it changes,
# so an unchanged package does not link the page again.
if(NOT EXISTS "${HOST}/CMakeCache.txt")
  message(STATUS "Configuring the desktop build ${HOST} for the package")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=EMSDK
                          ${CMAKE_COMMAND} -S ${SOURCE} -B ${HOST} -G Ninja -DCMAKE_BUILD_TYPE=Release
                  RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "The desktop build for the package did not configure")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${HOST} --target charmwalk_package RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "The desktop package did not build")
endif()
execute_process(COMMAND ${PYTHON} ${PACKAGER} ${OUT}.data --embed ${HOST}/package@/package
                        --exclude "*.jar" --js-output=${OUT}.new
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "file_packager did not pack the package")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
