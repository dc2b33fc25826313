// kelvoran-plot in a web page: the same program on the same emulated PC, its screen on the
// page's canvas, its keys from the page, its prints kept by the page. Started by the page's
// script, with the bundled examples and the user's files in the current folder.

#include <unistd.h>

#include <exception>
#include <memory>
#include <string>

#include "app/program.h"
#include "host/host_settings.h"
#include "host/printer/printer_buffered_port.h"
#include "host/web/browser_page_js.h"
#include "host/web/job_pdf.h"
#include "host/web/kept_job_sink.h"
#include "host/web/web_host.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/program_end.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kInternalErrorStatus = 70;
// The page's files: the examples, and what the user adds.
constexpr const char* kCurrentFolder = "/data";
constexpr const char* kScratchPdf = "/tmp/print.pdf";

// Each job, as it ends, goes to the virtual printer and is offered with its PDF.
void OfferJob(host::BrowserPage& page, std::vector<std::uint8_t> job) {
  const host::JobPdf made = host::PrintJobAsPdf(job, page.Paper(), kScratchPdf);
  page.OfferPrint({job, made.pdf, made.pages, made.note});
}

int Run(host::BrowserPage& page, const host::HostSettings& settings) {
  host::PlainPrinterWaiter waiter;
  host::BufferedPrinterPort printer(host::MakeKeptJobSink([&page](std::vector<std::uint8_t> job) {
                                      OfferJob(page, std::move(job));
                                    }),
                                    waiter);
  pc::RealClock clock;
  host::WebHost web(page);
  pc::Machine machine(web, printer, clock, settings.display);
  int status = 0;
  std::string report;
  std::string last_message;
  try {
    app::RunProgram(machine);
  } catch (const pc::ProgramEnd& end) {
    status = end.status();
    report = end.report();
    last_message = end.last_message();
  } catch (const std::exception& failure) {
    status = kInternalErrorStatus;
    report = std::string("internal error: ") + failure.what();
  }
  try {
    machine.EndPrintJob();
  } catch (const pc::ProgramEnd&) {
    // The page's printer takes every job: nothing to report.
  }
  web.Show(machine);
  host::TellRunEnded(status, report, last_message);
  return status;
}

}  // namespace

int main() {
  host::BrowserPage& page = host::ThePage();
  std::string error;
  // KELVORAN_ADAPTER comes from the page's address (?adapter=herc) or its settings line.
  const auto settings = host::ReadHostSettings(host::PageSetting, error);
  if (!settings) {
    host::TellRunEnded(kUsageStatus, "", error);
    return kUsageStatus;
  }
  if (chdir(kCurrentFolder) != 0) {
    host::TellRunEnded(kInternalErrorStatus, "", std::string("no folder ") + kCurrentFolder);
    return kInternalErrorStatus;
  }
  return Run(page, *settings);
}
