#pragma once

#include <optional>
#include <span>
#include <string>

namespace host {

// The printer devices looked for when KELVORAN_LPT1 is not set, in this order.
inline constexpr const char* kPrinterDevices[] = {"/dev/usb/lp0", "/dev/lp0"};

// The first of `candidates` that opens for writing, or nullopt.
std::optional<std::string> ProbePrinterDevice(std::span<const char* const> candidates);

}  // namespace host
