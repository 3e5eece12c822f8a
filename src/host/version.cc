// qz_version(): the version text that the build wrote into qz/version.h.

#include "qz/qz.h"
#include "qz/version.h"

extern "C" const char* qz_version(void) { return QZ_VERSION_STRING; }
