#pragma once

#include <memory>

#include "host/host_settings.h"
#include "pc/parallel_port.h"

namespace host {

// The emulated LPT1 for a KELVORAN_LPT1 setting: a file or device, a command, a network
// printer or none. Nothing is opened or started until the first byte is printed.
std::unique_ptr<pc::ParallelPort> MakePrinterPort(const PrinterSetting& setting);

}  // namespace host
