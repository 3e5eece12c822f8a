# Sources and tests of the catalog, details and puzzle-state queries, and the
# qz_testing library of test fixtures that every test binary may link.
target_sources(qzcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/catalog.cc
  ${CMAKE_CURRENT_LIST_DIR}/catalog_lists.cc
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_states.cc
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_states_changes.cc
)
set(QZ_STORAGE_QUERY_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/catalog_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/catalog_lists_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_states_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_states_host_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/testing/fixture_test.cc
)

if(QZ_BUILD_TESTS)
  # Test fixtures: temporary app installs with catalog, details and state
  # files (src/storage/testing/fixture.h).
  add_library(qz_testing STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/fixture.cc)
  target_include_directories(qz_testing PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(qz_testing PUBLIC qzcore SQLite::SQLite3)
  target_compile_definitions(qz_testing PRIVATE QZ_TESTDATA="${CMAKE_SOURCE_DIR}/testdata")
  # storage_test is defined after this file is read; link it once it exists.
  cmake_language(DEFER CALL target_link_libraries storage_test PRIVATE qz_testing)
endif()
