#pragma once
// The name `Json` without the parser: enough for a header that passes documents by
// reference or declares functions that return one. The full library (platform/Json.h)
// costs every file that includes it several seconds of compile time, so only the files
// that build, read or hold a document by value include it.
#include <nlohmann/json_fwd.hpp>

namespace pl {

using Json = nlohmann::ordered_json;

}  // namespace pl
