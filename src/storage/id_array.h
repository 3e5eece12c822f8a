// id_array: a list of puzzle ids as the JSON array that statements bind as
// one parameter and read back with json_each ("... IN (SELECT value FROM
// json_each(?1))"), so that a change or a read over many puzzles is one
// statement whatever their number.

#ifndef QZ_STORAGE_ID_ARRAY_H_
#define QZ_STORAGE_ID_ARRAY_H_

#include <cstdint>
#include <span>
#include <string>

namespace qz::db::detail {

// The ids as a JSON array, in their order: "[3,17,42]"; "[]" for none.
inline std::string id_array(std::span<const int64_t> ids) {
  std::string out = "[";
  for (size_t k = 0; k < ids.size(); ++k) out += (k ? "," : "") + std::to_string(ids[k]);
  return out + "]";
}

}  // namespace qz::db::detail

#endif  // QZ_STORAGE_ID_ARRAY_H_
