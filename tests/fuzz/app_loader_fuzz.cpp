// Feeds arbitrary bytes to the data file loader as the file's contents.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/data_loader.h"
#include "app/number_syntax.h"
#include "pc/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // The loader is handed a descriptor, so the input goes into an anonymous memory file.
  const int fd = ::memfd_create("data", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  // A short write counts as a failure, and the write leaves the offset at the end, hence the
  // rewind below.
  if (size > 0 && ::write(fd, bytes, size) != static_cast<ssize_t>(size)) std::abort();
  ::lseek(fd, 0, SEEK_SET);
  pc::TextFile file;
  file.Adopt(fd);

  // Static, so a scan starts with what the previous input left in the matrix.
  static records::DataMatrix data;
  std::string line;
  const app::LoadOutcome outcome = app::ScanDataFile(file, data, line);
  if (outcome.io_error != 0) std::abort();
  // One past the maximum is allowed here because faulted scans are checked too; the stricter
  // variable limit below applies only without a fault.
  if (data.CaseCount < 0 || data.CaseCount > records::kMaxCases + 1) std::abort();
  if (data.VariableCount < 0 || data.VariableCount > records::kMaxVariables + 1) std::abort();
  if (outcome.fault == app::DataFault::kNone) {
    if (data.CaseCount > 0 &&
        (data.VariableCount < 1 || data.VariableCount > records::kMaxVariables))
      std::abort();
    for (int c = 1; c <= data.CaseCount; ++c) {
      for (int v = 1; v <= data.VariableCount; ++v) {
        const double value = data.at(c, v);
        if (!std::isfinite(value) || std::fabs(value) > app::kLargestReal) std::abort();
      }
    }
  }
  return 0;
}
