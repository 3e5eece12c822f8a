// The sample library the studio serves, written by the `qz sample` command.
//
// This is the one place that knows how the sample is made: the studio asks
// for a set-up's library before it starts a child for it, and the library
// folder then holds that app's (and edition's) catalog and details.

#ifndef QZ_STUDIO_SAMPLE_LIBRARY_H_
#define QZ_STUDIO_SAMPLE_LIBRARY_H_

#include <filesystem>
#include <string>

#include "studio/setup.h"

namespace qz::studio {

// Makes sure `lib` holds the sample library of `setup`'s app and edition,
// writing it with `qz` (the path of the qz command) when it is missing.
// Throws std::runtime_error with the reason when it cannot.
void prepare_library(const std::string& qz, const std::filesystem::path& lib, const Setup& setup);

}  // namespace qz::studio

#endif  // QZ_STUDIO_SAMPLE_LIBRARY_H_
