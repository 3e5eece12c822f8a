# Installation: the library, the public headers and the CMake package qz.
#
#   find_package(qz 0.1 CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE qz::qzcore)
#
# qz::qzcore is the shared library when it was built (the C ABI only), else
# the static archive; qz::qzcore_static is always the static archive, which
# also carries the C++ API of the other headers. pkg-config finds the same
# two as "qz" and "qz-static". The generated build_settings.h holds secrets
# and is never installed. With QZ_INSTALL_RPATH the installed programs and
# libraries carry a relative RPATH.
include(CMakePackageConfigHelpers)

set(qz_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/qz)
set(qz_targets qzcore)
if(TARGET qzcore_shared)
  list(APPEND qz_targets qzcore_shared)
endif()

install(TARGETS ${qz_targets} EXPORT qz-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qz
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h" PATTERN "module.modulemap")
install(FILES ${PROJECT_BINARY_DIR}/include/qz/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qz)
if(TARGET qz)
  install(TARGETS qz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET qz-studio)
  install(TARGETS qz-studio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT qz-targets NAMESPACE qz:: DESTINATION ${qz_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/qz-config.cmake.in
  ${PROJECT_BINARY_DIR}/qz-config.cmake INSTALL_DESTINATION ${qz_cmake_dir})
# Before 1.0 only the same minor version is compatible; from 1.0 on, the
# same major version.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(qz_compatibility SameMinorVersion)
else()
  set(qz_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qz-config-version.cmake
  COMPATIBILITY ${qz_compatibility})
install(FILES ${PROJECT_BINARY_DIR}/qz-config.cmake ${PROJECT_BINARY_DIR}/qz-config-version.cmake
  DESTINATION ${qz_cmake_dir})

# pkg-config: in qz.pc, -lqzcore is the shared library where there is one,
# and --static adds what the archive needs; without a shared library
# -lqzcore is the archive, which always needs them. The linker takes a
# shared library over an archive of the same name, so qz-static.pc names
# the archive by its path: it links the archive and its dependencies
# whether or not a shared library lies beside it. Both files name their
# prefix relative to themselves, so that they stay right wherever
# `cmake --install --prefix` puts the tree.
file(RELATIVE_PATH qz_pc_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" qz_pc_prefix "${qz_pc_prefix}")
if(APPLE)  # the C++ standard library of the compiler that built the archive
  set(qz_pc_cxx_library -lc++)
else()
  set(qz_pc_cxx_library -lstdc++)
endif()
if(TARGET qzcore_shared)
  set(qz_pc_links "Requires.private: sqlite3 zlib\nLibs: -L\${libdir} -lqzcore\nLibs.private: ${qz_pc_cxx_library}")
else()
  set(qz_pc_links "Requires: sqlite3 zlib\nLibs: -L\${libdir} -lqzcore ${qz_pc_cxx_library}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/qz.pc.in ${PROJECT_BINARY_DIR}/qz.pc @ONLY)
set(qz_archive_name ${CMAKE_STATIC_LIBRARY_PREFIX}qzcore${CMAKE_STATIC_LIBRARY_SUFFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/qz-static.pc.in ${PROJECT_BINARY_DIR}/qz-static.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qz.pc ${PROJECT_BINARY_DIR}/qz-static.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# QZ_INSTALL_RPATH, for an install to a private prefix: each installed
# program and library finds the libraries of the prefix's lib directory
# (relative to itself, so the tree may move) and those it was linked
# against outside the system's directories (a SQLite of its own). Without
# it, installed files carry no RPATH.
if(QZ_INSTALL_RPATH)
  if(APPLE)
    set(qz_origin @loader_path)
  else()
    set(qz_origin $ORIGIN)
  endif()
  file(RELATIVE_PATH qz_bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  foreach(target qzcore_shared qzjni qz qz-studio)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(qz_type ${target} TYPE)
    if(qz_type STREQUAL "EXECUTABLE")
      set(qz_rpath ${qz_origin}/${qz_bin_to_lib})
    else()
      set(qz_rpath ${qz_origin})
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${qz_rpath}" INSTALL_RPATH_USE_LINK_PATH ON)
  endforeach()
endif()
