// dictionary: the translations of the core's English terms.
//
// One language has a dictionary, Spanish ("es"). Its entries are the fixed
// table of dictionary.cc plus the Spanish forms that the app table supplies
// for the quib app's title and subtitle. Keys are whole English texts,
// compared exactly.

#ifndef QZ_ASSETS_DICTIONARY_H_
#define QZ_ASSETS_DICTIONARY_H_

#include <optional>
#include <string_view>

namespace qz::assets::detail {

// The translation of `term` into `language`, or nullopt when the language
// has no dictionary or the dictionary no such term. The view stays valid
// for the life of the process.
std::optional<std::string_view> lookup(std::string_view language, std::string_view term);

}  // namespace qz::assets::detail

#endif  // QZ_ASSETS_DICTIONARY_H_
