# libqzcore.so: the whole of qzcore behind the C ABI of include/qz/qz.h.
#
# Everything in qzcore is compiled with hidden visibility, and a linker
# export list keeps even template instances of the standard library out of
# the dynamic symbol table, so the library exports qz_* and nothing else
# (checked by the test qzcore_exports). SQLite is linked, not embedded.
if(NOT QZ_SHARED)
  add_library(qz::qzcore ALIAS qzcore)
  return()
endif()

add_library(qzcore_shared SHARED ${CMAKE_CURRENT_LIST_DIR}/shared_library.cc)
target_link_libraries(qzcore_shared PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,qzcore>)
target_include_directories(qzcore_shared INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(qz_soversion 0.${PROJECT_VERSION_MINOR})  # before 1.0 a minor version may break
else()
  set(qz_soversion ${PROJECT_VERSION_MAJOR})
endif()
set_target_properties(qzcore_shared PROPERTIES
  OUTPUT_NAME qzcore
  EXPORT_NAME qzcore
  VERSION ${PROJECT_VERSION}
  SOVERSION ${qz_soversion})
if(APPLE)
  target_link_options(qzcore_shared PRIVATE
    "LINKER:-exported_symbols_list,${CMAKE_CURRENT_LIST_DIR}/qzcore.exp")
else()
  target_link_options(qzcore_shared PRIVATE "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/qzcore.map")
  if(NOT qz_sanitized)  # the sanitizer runtimes come with the executable
    target_link_options(qzcore_shared PRIVATE "LINKER:--no-undefined")
  endif()
endif()
set_property(TARGET qzcore_shared APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/qzcore.map)
add_library(qz::qzcore ALIAS qzcore_shared)

# The export test: `nm -D --defined-only` of the library lists qz_* alone.
if(QZ_BUILD_TESTS AND NOT APPLE)
  add_test(NAME qzcore_exports
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:qzcore_shared> -DPATTERN=^qz_
            -DNM=${CMAKE_NM} -P ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
endif()
