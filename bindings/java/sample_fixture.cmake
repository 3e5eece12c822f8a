# cmake -DQZ=qz -DDIR=DIR -P sample_fixture.cmake
#
# A fresh sample library in DIR for the Java tests, whose homes
# (DIR/home-TEST) start empty.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${QZ} sample ${DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qz sample ${DIR} failed")
endif()
foreach(name java_road_quib_es java_road_quib_es_android java_road_dorv java_road_dorv_android java_session)
  file(MAKE_DIRECTORY ${DIR}/home-${name})
endforeach()
