#pragma once

#include <cstdint>

namespace pc {

// Milliseconds since some fixed start, and a way to let time pass. The real clock sleeps; the
// virtual clock of the tests only moves its reading, so a two-second message costs nothing.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t NowMs() const = 0;
  virtual void SleepMs(std::uint32_t delay_ms) = 0;
};

class RealClock final : public Clock {
 public:
  std::uint64_t NowMs() const override;
  void SleepMs(std::uint32_t delay_ms) override;
};

class VirtualClock final : public Clock {
 public:
  std::uint64_t NowMs() const override { return now_ms_; }
  void SleepMs(std::uint32_t delay_ms) override { now_ms_ += delay_ms; }

 private:
  std::uint64_t now_ms_ = 0;
};

}  // namespace pc
