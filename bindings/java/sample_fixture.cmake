# cmake -DQZ=qz -DDIR=DIR [-DHOMES=NAME;...] -P sample_fixture.cmake
#
# A fresh sample library in DIR for the tests that run over it, with an
# empty home DIR/home-NAME for each NAME of HOMES.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${QZ} sample ${DIR} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qz sample ${DIR} failed")
endif()
foreach(name IN LISTS HOMES)
  file(MAKE_DIRECTORY ${DIR}/home-${name})
endforeach()
