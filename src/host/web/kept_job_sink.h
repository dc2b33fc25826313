#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/printer/printer_sink.h"

namespace host {

// The page's printer: each job is kept whole in memory and handed on at its end, so nothing
// is lost and nothing waits. A job given up (the run ended inside it) is handed on as far as
// it came, for the user to see what the printer had.
using JobTaker = std::function<void(std::vector<std::uint8_t> job)>;
std::unique_ptr<PrinterSink> MakeKeptJobSink(JobTaker take_job);

}  // namespace host
