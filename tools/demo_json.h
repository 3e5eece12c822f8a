// The JSON values of the demo host: records keep the core's field order.

#ifndef QZ_TOOLS_DEMO_JSON_H_
#define QZ_TOOLS_DEMO_JSON_H_

#include <nlohmann/json.hpp>

namespace qz::demo {

using Json = nlohmann::ordered_json;

}  // namespace qz::demo

#endif  // QZ_TOOLS_DEMO_JSON_H_
