# The process environment the core reads, for the tests of programs that
# must start without it and set it themselves: qz_core_variables names the
# variables, and qz_unset_core_variables is the ENVIRONMENT_MODIFICATION
# that removes them all.
set(qz_core_variables QZ_APP QZ_APP_VARIANT QZ_LOCALE QZ_LIB QZ_HOME QZ_STATE QZ_CATALOG QZ_STORE
                      QZ_APP_VERSION QZ_REVIEW_THRESHOLD ANDROID_ROOT)
set(qz_unset_core_variables "")
foreach(variable IN LISTS qz_core_variables)
  list(APPEND qz_unset_core_variables "${variable}=unset:")
endforeach()
