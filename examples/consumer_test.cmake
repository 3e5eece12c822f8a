# cmake -DCORE_BUILD=DIR -DCONSUMER=DIR -DWORK=DIR [-DGENERATOR=G]
#       [-DC_COMPILER=CC] [-DCXX_COMPILER=CXX] [-DLIBDIR=lib] [-DBINDIR=bin]
#       [-DINSTALL_RPATH=ON|OFF] [-DREADELF=readelf] -P consumer_test.cmake
#
# Installs the core built in CORE_BUILD into WORK/prefix, builds the
# separate project CONSUMER against that prefix alone, and runs every
# program it made. Then, where pkg-config is found, builds CONSUMER's
# main.c from `pkg-config --static --libs qz-static` alone and runs it: it
# must link the archive, not the shared library. Where readelf is given,
# the installed library and qz carry a relative RPATH with INSTALL_RPATH
# and none without. Fails on the first step that fails.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

if(NOT LIBDIR)
  set(LIBDIR lib)
endif()
if(NOT BINDIR)
  set(BINDIR bin)
endif()

file(REMOVE_RECURSE ${WORK})
run("install" ${CMAKE_COMMAND} --install ${CORE_BUILD} --prefix ${WORK}/prefix)

set(configure ${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/build -DCMAKE_PREFIX_PATH=${WORK}/prefix
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(GENERATOR)
  list(APPEND configure -G ${GENERATOR})
endif()
if(C_COMPILER)
  list(APPEND configure -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()
run("configure" ${configure})
run("build" ${CMAKE_COMMAND} --build ${WORK}/build)

foreach(program consumer consumer_static consumer_pkgconfig)
  if(EXISTS ${WORK}/build/${program})
    run(${program} ${WORK}/build/${program})
    message(STATUS "${program}: ${run_output}")
  elseif(NOT program STREQUAL consumer_pkgconfig)
    message(FATAL_ERROR "${program} was not built")
  endif()
endforeach()

# What the dynamic section of an installed file holds: NEEDED and RPATH.
function(dynamic_section file out)
  run("readelf ${file}" ${READELF} -d ${file})
  set(${out} "${run_output}" PARENT_SCOPE)
endfunction()

# The archive through qz-static.pc, for builds without CMake.
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(PKG_CONFIG AND C_COMPILER)
  set(ENV{PKG_CONFIG_PATH} "${WORK}/prefix/${LIBDIR}/pkgconfig")
  run("pkg-config qz-static" ${PKG_CONFIG} --static --cflags --libs qz-static)
  string(STRIP "${run_output}" flags)
  if(NOT flags MATCHES "/libqzcore\\.a( |$)" OR flags MATCHES "-lqzcore( |$)")
    message(FATAL_ERROR "pkg-config --static --libs qz-static does not name the archive alone: ${flags}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run("build from qz-static.pc" ${C_COMPILER} ${CONSUMER}/main.c ${flags} -o ${WORK}/consumer_pc_static)
  run("consumer_pc_static" ${WORK}/consumer_pc_static)
  message(STATUS "consumer_pc_static: ${run_output}")
  if(READELF)
    dynamic_section(${WORK}/consumer_pc_static needed)
    if(needed MATCHES "libqzcore")
      message(FATAL_ERROR "the program built from qz-static.pc needs the shared library:\n${needed}")
    endif()
  endif()
endif()

# The RPATH of the installed files.
if(READELF)
  foreach(file ${LIBDIR}/libqzcore.so ${BINDIR}/qz)
    if(NOT EXISTS ${WORK}/prefix/${file})
      continue()
    endif()
    dynamic_section(${WORK}/prefix/${file} section)
    if(INSTALL_RPATH AND NOT section MATCHES "(RPATH|RUNPATH)[^\n]*\\$ORIGIN")
      message(FATAL_ERROR "${file} has no RPATH relative to itself:\n${section}")
    elseif(NOT INSTALL_RPATH AND section MATCHES "RPATH|RUNPATH")
      message(FATAL_ERROR "${file} keeps an RPATH without QZ_INSTALL_RPATH:\n${section}")
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE ${WORK})
