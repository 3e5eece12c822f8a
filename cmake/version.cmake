# The core's version, from project(VERSION), as the generated public header
# qz/version.h. qz_version() (src/host/version.cc) answers the same text at
# run time, and so do `qz --version` and the boundary's session.version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/include/qz/version.h @ONLY)
