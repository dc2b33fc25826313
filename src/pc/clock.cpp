/*
 * Reads monotonic time and sleeps on through signals.
 */
#include "pc/clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace pc {

std::uint64_t RealClock::NowMs() const {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::SleepMs(std::uint32_t delay_ms) {
  // 1500 ms splits into 1 s and 500000000 ns.
  timespec left{static_cast<time_t>(delay_ms / 1000),
                static_cast<long>(delay_ms % 1000) * 1000000L};
  // An interrupted nanosleep writes the remaining time to left, so retrying does not restart the
  // delay.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace pc
