#pragma once

#include <poll.h>

#include <cstdint>
#include <span>

namespace host {

// What the printer sinks wait through. A host gives the printer port one of these, so that a
// busy printer never freezes the program: the host watches its keyboard (Ctrl-C gives up the
// print), shows that it is waiting, and keeps the time on its own clock (the real one, or the
// virtual clock of the tests).
class PrinterWaiter {
 public:
  enum class Outcome {
    kReady,     // one of the descriptors has an event it asked for (revents filled in)
    kDeadline,  // the deadline has come first
    kGivenUp,   // the user gave up the print (Ctrl-C)
  };
  // What the program waits on the printer for, so that the host's notice of the wait says so.
  enum class Task {
    kPrint,    // a print, the print server's questions at a print included
    kCancel,   // a print server cancelling a job that was given up or failed
    kStartUp,  // the print server's questions before the first screen: Ctrl-C ends the run
  };

  virtual ~PrinterWaiter() = default;
  // Milliseconds on the host's clock, for deadlines.
  virtual std::uint64_t NowMs() const = 0;
  // Waits until one of `fds` is ready, the clock reaches `deadline_ms`, or the user gives up.
  // With no descriptors (or only negative ones) it is a sleep the user can break.
  virtual Outcome WaitForPrinter(std::span<pollfd> fds, std::uint64_t deadline_ms) = 0;
  // The waits from now until PrinterIdle are for `task`; they are a print's unless told.
  virtual void PrinterTask(Task /*task*/) {}
  // The printer has stopped keeping the program waiting: any notice of the wait goes.
  virtual void PrinterIdle() {}
};

// Milliseconds on the system's steady clock.
std::uint64_t SteadyClockMs();

// Waits on the descriptors alone, on the real clock: for a host with no keyboard to watch.
class PlainPrinterWaiter final : public PrinterWaiter {
 public:
  std::uint64_t NowMs() const override;
  Outcome WaitForPrinter(std::span<pollfd> fds, std::uint64_t deadline_ms) override;
};

// The printer's time-out clock: a printer that makes no progress for `timeout_ms` has timed
// out. Every byte it takes (or any other sign of life) starts the time again.
class PrinterTimeOut {
 public:
  PrinterTimeOut(const PrinterWaiter& waiter, std::uint32_t timeout_ms)
      : waiter_(waiter), timeout_ms_(timeout_ms), deadline_ms_(waiter.NowMs() + timeout_ms) {}
  void Progress() { deadline_ms_ = waiter_.NowMs() + timeout_ms_; }
  std::uint64_t deadline_ms() const { return deadline_ms_; }
  bool Expired() const { return waiter_.NowMs() >= deadline_ms_; }

 private:
  const PrinterWaiter& waiter_;
  std::uint32_t timeout_ms_;
  std::uint64_t deadline_ms_;
};

}  // namespace host
