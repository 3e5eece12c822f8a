// The studio's page, embedded into the binary at build time
// (embed_page.cmake writes page_files.cc from the files under page/).
//
// Paths are URL paths ("/index.html", "/main.js", "/protocol.json"); the
// bytes are the files as they stood when the binary was built, and live as
// long as the program.

#ifndef QZ_STUDIO_PAGE_FILES_H_
#define QZ_STUDIO_PAGE_FILES_H_

#include <optional>
#include <string_view>

namespace qz::studio {

// The file served at `path`, or nullopt when the page has none.
std::optional<std::string_view> page_file(std::string_view path);

}  // namespace qz::studio

#endif  // QZ_STUDIO_PAGE_FILES_H_
