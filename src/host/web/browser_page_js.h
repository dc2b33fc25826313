#pragma once

#include <optional>
#include <string>

#include "host/web/browser_page.h"

namespace host {

// The page of web/kelvoran-plot.html, reached through the calls its script puts in the
// module (Module.page): the one BrowserPage there is, for the program built for the browser.
BrowserPage& ThePage();

// A setting the page was opened with (KELVORAN_ADAPTER from its address), in the form the
// environment variable takes; nullopt when it has none.
std::optional<std::string> PageSetting(const char* name);

// Tells the page that the run has ended: its exit status, the run-time error report and the
// message the program showed last (either may be empty).
void TellRunEnded(int status, const std::string& report, const std::string& last_message);

}  // namespace host
