# Build settings of the core: every value that a build of the apps supplies
# rather than the code. Each one is a cache variable, so a build overrides it
# at configure time (-DQZ_DETAILS_SECRET=...). The values end up in the
# generated header qz/build_settings.h and nowhere else; secrets are never
# logged or printed by the core.

# Details database: the file's URI gets this secret appended as a query
# parameter when it is not empty ("&key=SECRET"). Empty by default.
set(QZ_DETAILS_SECRET "" CACHE STRING "Access secret of the details database")
set(QZ_DETAILS_SECRET_PARAM "key" CACHE STRING "URI parameter that carries the details secret")

# Key of the volume that the unlimited perspective lists (edition mirl).
set(QZ_UNLIMITED_KEY "mirl-unlimited" CACHE STRING "Unlimited key of the mirl edition")

# The maker: support page and slogan.
set(QZ_SUPPORT_URL "https://puzzles.example.com/support" CACHE STRING "Maker's support page")
set(QZ_SLOGAN "Puzzles made with care" CACHE STRING "Maker's slogan")

# Store links.
set(QZ_STORE_APPLE_HOST "apps.apple.example" CACHE STRING "Host of Apple store links")
set(QZ_STORE_GOOGLE_HOST "play.google.example" CACHE STRING "Host of Google store links")
set(QZ_STORE_AMAZON_HOST "www.amazon.example" CACHE STRING "Host of Amazon store links")
set(QZ_STORE_PROVIDER_TOKEN "0000000" CACHE STRING "Provider token of Apple store links")

# The app table and the other-games table, as JSON (see cmake/apps.json).
set(QZ_APPS_FILE "${CMAKE_CURRENT_LIST_DIR}/apps.json" CACHE FILEPATH "App and other-games tables")

file(READ "${QZ_APPS_FILE}" QZ_APPS_JSON)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QZ_APPS_FILE}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${PROJECT_BINARY_DIR}/include/qz/build_settings.h @ONLY)
