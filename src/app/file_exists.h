#pragma once

#include <string>

namespace app {

// True if `name` can be opened for reading as a text file; a directory cannot. The file is
// closed again at once and nothing is shown.
bool FileExists(const std::string& name);

}  // namespace app
