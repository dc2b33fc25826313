/*
 * Sorts errno values into sink results and keeps the failure's text for failure() to return.
 */
#include "host/printer_sink.h"

#include <cerrno>
#include <cstring>

namespace host {

SinkResult PrinterSink::FailedWithErrno(int error_number, const std::string& what) {
  return Failed(error_number == ENOSPC ? SinkResult::kNoSpace : SinkResult::kFault,
                what + ": " + std::strerror(error_number));
}

}  // namespace host
