# cmake -DSOURCE= -DHOST= -P WebPackage.cmake
# Brings the desktop build's package up to date, configuring that build when it is missing.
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
