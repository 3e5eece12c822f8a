# cmake -DCORE_BUILD=DIR -DCONSUMER=DIR -DWORK=DIR [-DGENERATOR=G]
#       [-DC_COMPILER=CC] [-DCXX_COMPILER=CXX] -P consumer_test.cmake
#
# Installs the core built in CORE_BUILD into WORK/prefix, builds the
# separate project CONSUMER against that prefix alone, and runs every
# program it made; fails on the first step that fails.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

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
file(REMOVE_RECURSE ${WORK})
