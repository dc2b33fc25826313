#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "host/printer/print_queues.h"
#include "host/printer/printer_waiter.h"

namespace host {

// How handing bytes on to the real printer went.
enum class SinkResult {
  kOk,
  kNoSpace,   // ENOSPC: the emulated printer is out of paper
  kFault,     // anything else: a device write fault
  kTimedOut,  // the printer took nothing for the whole time-out
  kGivenUp,   // the user gave the print up (Ctrl-C) while the printer was busy
};

// Where the emulated LPT1's bytes really go. A job runs from Begin() to End(); the port calls
// Begin() at the first byte printed after a wait and End() at the next wait, or Abandon() when
// the job has failed. Every wait goes through the attached waiter and ends at the time-out.
class PrinterSink {
 public:
  static constexpr std::uint32_t kDefaultTimeOutMs = 30'000;

  virtual ~PrinterSink() = default;
  void Attach(PrinterWaiter& waiter, std::uint32_t timeout_ms) {
    waiter_ = &waiter;
    timeout_ms_ = timeout_ms;
  }

  virtual SinkResult Begin() = 0;
  virtual SinkResult Write(std::span<const std::uint8_t> bytes) = 0;
  virtual SinkResult End() = 0;
  // Ends a job that failed or was given up, leaving as little of it behind as can be, and
  // says in words for the user what became of it.
  virtual std::string Abandon() = 0;
  // The BIOS printer status of a printer device, read from the device; nullopt for sinks that
  // cannot tell.
  virtual std::optional<std::uint8_t> Status() { return std::nullopt; }
  // The name the next job is given where a printer shows one (a print queue); others have
  // none to show.
  virtual void NameJob(const std::string& /*name*/) {}
  // What the user should hear of the jobs once the run is over, a line each; empty if nothing.
  virtual std::string Notes() const { return {}; }
  // Why the last call that did not answer kOk failed, in words for the user.
  const std::string& failure() const { return failure_; }

 protected:
  SinkResult Failed(SinkResult result, std::string why) {
    failure_ = std::move(why);
    return result;
  }
  // A failed system call: ENOSPC is out of paper, anything else a fault; `what` and the
  // system's words for `error_number`.
  SinkResult FailedWithErrno(int error_number, const std::string& what);

  // Hands all of `bytes` on through `write_some` (a non-blocking write(2) or send(2)), waiting
  // through `wait_for_room` whenever it takes nothing: every byte taken starts the time-out
  // again. A failed call is told as `what` and the system's words.
  SinkResult HandOnAll(std::span<const std::uint8_t> bytes, const std::string& what,
                       const std::function<ssize_t(std::span<const std::uint8_t>)>& write_some,
                       const std::function<SinkResult(const PrinterTimeOut&)>& wait_for_room);
  // The bytes of this job handed on so far; Begin() starts the count again.
  std::uint64_t sent() const { return sent_; }
  void StartCount() { sent_ = 0; }

  PrinterWaiter& waiter() const { return *waiter_; }
  std::uint32_t timeout_ms() const { return timeout_ms_; }
  PrinterTimeOut StartTimeOut() const { return PrinterTimeOut(*waiter_, timeout_ms_); }
  // Waits for one of `fds` until the time-out's deadline, or until `wake_ms` if that comes
  // first. kOk when a descriptor is ready or it is `wake_ms`; kTimedOut (with "no answer for
  // N s from `name`") or kGivenUp otherwise.
  SinkResult Await(std::span<pollfd> fds, const PrinterTimeOut& time_out, const std::string& name,
                   std::optional<std::uint64_t> wake_ms = std::nullopt);
  // What became of `sent` bytes of a job that cannot be taken back.
  static std::string SentWords(std::uint64_t sent);

 private:
  PlainPrinterWaiter plain_waiter_;
  PrinterWaiter* waiter_ = &plain_waiter_;
  std::uint32_t timeout_ms_ = kDefaultTimeOutMs;
  std::string failure_;
  std::uint64_t sent_ = 0;
};

// A file or device, opened at the start of each job and bytes appended. A path under /dev is
// never made: it must be a device (or a pipe) that is there.
std::unique_ptr<PrinterSink> MakeFileSink(std::string path);
// A command run through sh -c for each job, the job on its standard input.
std::unique_ptr<PrinterSink> MakeCommandSink(std::string command);
// A raw TCP connection for each job, as network printers take on port 9100.
std::unique_ptr<PrinterSink> MakeTcpSink(std::string host, int port);
// A print queue of CUPS, as `facts` found it: each job is played by the virtual printer into a
// PDF at true size on the queue's paper and printed there as one job. A queue that does not
// exist fails the first job that starts, and so does every job when `unusable` is not empty:
// why none can be printed (libcups cannot be loaded).
std::unique_ptr<PrinterSink> MakeQueueSink(std::string queue, const QueueFacts& facts,
                                           std::string unusable = {});

}  // namespace host
