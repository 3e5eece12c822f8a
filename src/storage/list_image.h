// list_image: the bytes of a list index (list_index.h), which its file
// holds and an index built in memory holds alike; see list_image.cc for
// the layout. Internal to the list index.

#ifndef QZ_STORAGE_LIST_IMAGE_H_
#define QZ_STORAGE_LIST_IMAGE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/derived_files.h"
#include "storage/list_index.h"

namespace qz::list_index {

// The format's number; a file of another format is another index.
inline constexpr uint32_t kFormat = 1;

// A list's catalog order as read: the ids by rank and the groups.
struct Built {
  bool indexable = true;
  std::vector<int64_t> ids;
  std::vector<Group> groups;
};

// The image of a built index, for `stamp` (its text) and the list `name`;
// nothing when two ids are equal (the list is then not indexable).
std::optional<std::vector<unsigned char>> encode(Built& b, const std::string& stamp, const std::string& name);
// An index over an image built here, which needs no checking.
std::shared_ptr<Index> index_built(std::vector<unsigned char> bytes, const std::string& stamp, const std::string& name);
// An index over the image in a file, its pieces read and checked as they
// are used; nothing when the file's header or meta region does not check out
// or belongs to another stamp or list.
std::shared_ptr<Index> index_in_file(std::shared_ptr<const derived::ReadOnlyFile> file, const std::string& stamp,
                                     const std::string& name);

}  // namespace qz::list_index

#endif  // QZ_STORAGE_LIST_IMAGE_H_
