/*
 * Answers by a trial open, in which a result of 0 means success.
 */
#include "app/file_exists.h"

#include "pc/text_file.h"

namespace app {

bool FileExists(const std::string& name) {
  pc::TextFile file;
  return file.Open(name) == 0;
}

}  // namespace app
