/*
 * Keeps time on the steady clock and waits in poll until a descriptor has an event or the deadline
 * comes.
 */
#include "host/printer/printer_waiter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace host {

std::uint64_t SteadyClockMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t PlainPrinterWaiter::NowMs() const { return SteadyClockMs(); }

PrinterWaiter::Outcome PlainPrinterWaiter::WaitForPrinter(std::span<pollfd> fds,
                                                          std::uint64_t deadline_ms) {
  for (;;) {
    const std::uint64_t now_ms = NowMs();
    if (now_ms >= deadline_ms) return Outcome::kDeadline;
    // The cap keeps the 64-bit remainder within poll's int; a 150,000 ms wait becomes polls of
    // 60,000, 60,000 and about 30,000.
    const int timeout_ms = static_cast<int>(std::min<std::uint64_t>(deadline_ms - now_ms, 60'000));
    const int ready = poll(fds.data(), fds.size(), timeout_ms);
    if (ready > 0) return Outcome::kReady;
    // After EINTR the loop works out the remaining time afresh.
    if (ready < 0 && errno != EINTR) return Outcome::kDeadline;
  }
}

}  // namespace host
