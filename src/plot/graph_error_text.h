#pragma once

#include <string>
#include <string_view>

namespace plot {

// The graphics library's message for a graphics result. The messages about a missing or bad
// file name it, `file_name`, in parentheses; an unknown code gives its number instead.
std::string GraphErrorText(int code, std::string_view file_name);

}  // namespace plot
