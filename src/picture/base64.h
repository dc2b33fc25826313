#pragma once

#include <string>
#include <string_view>

namespace picture {

// Appends `bytes` to `out` in base64 (RFC 4648, with '=' padding), as the terminals' image
// protocols carry files.
void AppendBase64(std::string_view bytes, std::string& out);

}  // namespace picture
