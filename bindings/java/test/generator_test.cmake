# cmake -DPYTHON=python3 -DGENERATOR=generate.py -DSCHEMA=all-kinds.json
#       -DJAVAC=javac -DRUNTIME=DIR -DWORK=DIR -DBAD=DIR -P generator_test.cmake
#
# The generator writes Java that compiles, without a warning, for a schema
# that uses every type kind and every naming hazard (SCHEMA), together with
# the hand-written classes in RUNTIME; and refuses each schema in BAD with
# a message that names the fault, writing nothing.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${SCHEMA} ${WORK}/src RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "generate.py failed on ${SCHEMA}:\n${err}")
endif()
file(GLOB generated ${WORK}/src/qz/*.java)
file(GLOB runtime ${RUNTIME}/*.java)
execute_process(COMMAND ${JAVAC} -encoding UTF-8 -Xlint:all -Werror --release 8 -d ${WORK}/classes
                        ${runtime} ${generated}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Java generated from ${SCHEMA} does not compile:\n${out}\n${err}")
endif()
# The classes that the hazards must give.
foreach(class KindsModule SessionModule SessionRecord Tuple2Record Shape KindsModel Item Effect Update
              Tuple2 Tuple3 Handles ErrorCode)
  if(NOT EXISTS ${WORK}/src/qz/${class}.java)
    message(FATAL_ERROR "no ${class}.java generated from ${SCHEMA}")
  endif()
endforeach()
file(READ ${WORK}/src/qz/KindsModule.java module)
foreach(method "KindsModel create(Database db)" "void defaultOp()"
               "boolean scalars(boolean flag, long count, double ratio, Number amount, String label, Object anything, Object nothing, Long maybeCountOrNull, Double laterOrNull, Boolean lastOrNull)"
               "boolean scalars(boolean flag, long count, double ratio, Number amount, String label, Object anything, Object nothing, Long maybeCountOrNull)"
               "Tuple3<Long, String, java.util.List<Tuple2<Double, Object>>> indexToPairOrNull(long index)"
               "Item itemOrNull(KindsModel model, long index)" "Object itemPath(KindsModel model, long index, Object... key)"
               "java.util.List<Effect> store(KindsModel model, String... words)"
               "Object callback(KindsModel model, Effect.Callback effect)")
  string(FIND "${module}" "public ${method} {" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "KindsModule.java lacks ${method}")
  endif()
endforeach()
file(READ ${WORK}/src/qz/Item.java items)
# Two records of one item kind make one class, with the fields of both.
foreach(text "class UnknownKind extends Item" "class Unknown extends Item" "class Puzzle extends Item"
             "class Button extends Item" "public String getTextOrNull()" "public String getTitleOrNull()"
             "public Object getColor()")
  string(FIND "${items}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Item.java lacks ${text}")
  endif()
endforeach()

file(GLOB bad ${BAD}/*.json)
foreach(schema IN LISTS bad)
  execute_process(COMMAND ${PYTHON} ${GENERATOR} ${schema} ${WORK}/bad RESULT_VARIABLE status ERROR_VARIABLE err)
  if(status EQUAL 0 OR NOT err MATCHES "generate.py: .*: ")
    message(FATAL_ERROR "generate.py accepted ${schema} (${status}): ${err}")
  endif()
  if(EXISTS ${WORK}/bad)
    message(FATAL_ERROR "generate.py wrote files for ${schema}")
  endif()
  message(STATUS "refused as it should: ${err}")
endforeach()
file(REMOVE_RECURSE ${WORK})
