# The configure summary: what this build makes and what it found, a few
# lines at the end of `cmake`'s output, e.g.
#
#   -- qz 0.1.0 (RelWithDebInfo): shared library ON, static archive ON
#   -- qz: Java binding ON (JDK 17)
#   -- qz: tests ON, tools ON, benchmarks OFF, fuzzers OFF, sanitizers OFF
#   -- qz: install rules ON, install RPATH OFF
#
# It reads the targets that were made as well as the options, so it says
# what the build does, not only what was asked for.

# The Java binding: whether it is built, and why not.
function(qz_java_summary out)
  if(NOT QZ_BUILD_JAVA)
    set(text "OFF")
  elseif(qz_sanitized)
    set(text "OFF (sanitizer and fuzzer builds leave it out)")
  elseif(TARGET qz_java)
    find_package(Java QUIET COMPONENTS Development)
    set(text "ON (JDK ${Java_VERSION_MAJOR})")
  elseif(TARGET qzjni)
    set(text "ON, the JNI library alone (no javac and java, or a cross build)")
  else()
    set(text "OFF (no JDK found)")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# qz_on_NAME: ON or OFF, however the option was spelt (1, TRUE, YES, ...).
foreach(name QZ_BUILD_TESTS QZ_BUILD_BENCH QZ_FUZZ qz_sanitized QZ_INSTALL QZ_INSTALL_RPATH)
  if(${name})
    set(qz_on_${name} ON)
  else()
    set(qz_on_${name} OFF)
  endif()
endforeach()
set(qz_on_shared OFF)
if(TARGET qzcore_shared)
  set(qz_on_shared ON)
endif()
set(qz_on_tools OFF)
if(TARGET qz)
  set(qz_on_tools ON)
endif()
qz_java_summary(qz_java_text)
if(CMAKE_BUILD_TYPE)
  set(qz_build_type " (${CMAKE_BUILD_TYPE})")
endif()

message(STATUS "qz ${PROJECT_VERSION}${qz_build_type}: shared library ${qz_on_shared}, static archive ON")
message(STATUS "qz: Java binding ${qz_java_text}")
message(STATUS "qz: tests ${qz_on_QZ_BUILD_TESTS}, tools ${qz_on_tools}, benchmarks ${qz_on_QZ_BUILD_BENCH}, "
               "fuzzers ${qz_on_QZ_FUZZ}, sanitizers ${qz_on_qz_sanitized}")
message(STATUS "qz: install rules ${qz_on_QZ_INSTALL}, install RPATH ${qz_on_QZ_INSTALL_RPATH}")
