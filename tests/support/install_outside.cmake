# Installs a build as `cmake --install` does, but writes nothing into it:
# the build's own install script writes the list of what it installed (its
# manifest) into the build, so this one takes a copy of that script that
# writes its manifest into STAGE instead, and installs from there. The
# copy still reads everything it installs from the build.
#
#   cmake -DBUILD=DIR -DSTAGE=DIR [-DPREFIX=DIR] -P install_outside.cmake
#
# Without PREFIX only STAGE/cmake_install.cmake is written: an install
# project for cpack (CPACK_INSTALL_CMAKE_PROJECTS) that leaves the build as
# it is.
foreach(variable BUILD STAGE)
  if(NOT ${variable})
    message(FATAL_ERROR "install_outside.cmake needs -D${variable}=DIR")
  endif()
endforeach()
file(READ "${BUILD}/cmake_install.cmake" script)
set(into_build "file(WRITE \"${BUILD}/\${CMAKE_INSTALL_MANIFEST}\"")
string(FIND "${script}" "${into_build}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${BUILD}/cmake_install.cmake writes its manifest elsewhere than this "
                      "script expects: look at its last lines")
endif()
string(REPLACE "${into_build}" "file(WRITE \"${STAGE}/\${CMAKE_INSTALL_MANIFEST}\"" script
               "${script}")
file(WRITE "${STAGE}/cmake_install.cmake" "${script}")
if(PREFIX)
  set(CMAKE_INSTALL_PREFIX "${PREFIX}")
  include("${STAGE}/cmake_install.cmake")
endif()
