#pragma once

#include <memory>
#include <string>

#include "host/host_settings.h"
#include "host/printer/printer_waiter.h"
#include "pc/parallel_port.h"

namespace host {

// The emulated LPT1 for a KELVORAN_LPT1 setting: a file or device, a command, a network
// printer, a print queue or none. Nothing is opened or started until the first byte is
// printed. Every wait on the printer goes through `waiter`, which must outlive the port.
//
// A print queue (lp:QUEUE, lp:) is looked up now, before the first screen, waiting at most
// 5 s through `waiter`. Ctrl-C there ends the run as at the first prompt: pc::ProgramEnd with
// status 255 and, as its last message, what was being asked.
std::unique_ptr<pc::ParallelPort> MakePrinterPort(const PrinterSetting& setting,
                                                  PrinterWaiter& waiter);

// False, with the reason in `error`, for a path setting that can never be written: a file
// that is not writable, or one whose folder is missing or not writable. Checked at start-up,
// so that a mistyped path is told before the plot is set up rather than as a failed print.
// A device under /dev is left to the first print (the printer may be attached by then),
// unless it can never be there: its folder is a file, or it is a folder itself.
bool CheckPrinterPath(const PrinterSetting& setting, std::string& error);

// False, with the reason in `error`, for a path setting that is a print queue's name alone
// (no slash, and no file of that name here): it would print into a new file of that name.
// The print server is asked as MakePrinterPort asks it, Ctrl-C included.
bool CheckPathIsNoQueueName(const PrinterSetting& setting, PrinterWaiter& waiter,
                            std::string& error);

}  // namespace host
