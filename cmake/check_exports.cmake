# cmake -DLIBRARY=FILE -DPATTERN=REGEX -DNM=nm -P check_exports.cmake
#
# Fails unless every symbol that the shared library FILE defines in its
# dynamic symbol table matches REGEX, and at least one does.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(matching 0)
set(others "")
foreach(line IN LISTS lines)
  # "ADDRESS TYPE NAME"
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  if(name MATCHES "${PATTERN}")
    math(EXPR matching "${matching} + 1")
  else()
    list(APPEND others "${name}")
  endif()
endforeach()
if(others)
  list(LENGTH others count)
  message(FATAL_ERROR "${LIBRARY} exports ${count} symbols outside ${PATTERN}: ${others}")
endif()
if(matching EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} exports nothing that matches ${PATTERN}")
endif()
message(STATUS "${LIBRARY}: ${matching} symbols, all matching ${PATTERN}")
