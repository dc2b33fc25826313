/*
 * Gives the sinks their shared way of waiting, writing and reporting errors. HandOnAll loops over
 * the write call a sink passes in and, when that takes nothing, calls the sink's wait function
 * with the running time-out, which Await can then measure against. Failures found here go through
 * Failed, so the text for failure() is set together with the returned result.
 */
#include "host/printer/printer_sink.h"

#include <cerrno>
#include <cstring>

namespace host {

SinkResult PrinterSink::FailedWithErrno(int error_number, const std::string& what) {
  return Failed(error_number == ENOSPC ? SinkResult::kNoSpace : SinkResult::kFault,
                what + ": " + std::strerror(error_number));
}

SinkResult PrinterSink::Await(std::span<pollfd> fds, const PrinterTimeOut& time_out,
                              const std::string& name, std::optional<std::uint64_t> wake_ms) {
  // On a tie the deadline wins, so a wake time equal to it still ends in kTimedOut.
  const bool wakes_first = wake_ms && *wake_ms < time_out.deadline_ms();
  const std::uint64_t until_ms = wakes_first ? *wake_ms : time_out.deadline_ms();
  switch (waiter_->WaitForPrinter(fds, until_ms)) {
    case PrinterWaiter::Outcome::kReady:
      return SinkResult::kOk;
    case PrinterWaiter::Outcome::kGivenUp:
      return Failed(SinkResult::kGivenUp, "the print was given up (Ctrl-C)");
    case PrinterWaiter::Outcome::kDeadline:
      break;
  }
  // An early wake also answers kOk, so a caller passing `wake_ms` must look at revents to learn
  // whether a descriptor is ready.
  if (wakes_first && !time_out.Expired()) return SinkResult::kOk;
  // Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2, and 1 ms gives 1 instead of 0.
  const std::uint32_t seconds = (timeout_ms_ + 999) / 1000;
  return Failed(SinkResult::kTimedOut,
                "no answer for " + std::to_string(seconds) + " s from " + name);
}

SinkResult PrinterSink::HandOnAll(
    std::span<const std::uint8_t> bytes, const std::string& what,
    const std::function<ssize_t(std::span<const std::uint8_t>)>& write_some,
    const std::function<SinkResult(const PrinterTimeOut&)>& wait_for_room) {
  PrinterTimeOut time_out = StartTimeOut();
  while (!bytes.empty()) {
    const ssize_t written = write_some(bytes);
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      sent_ += static_cast<std::uint64_t>(written);
      time_out.Progress();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return FailedWithErrno(errno, what);
    // Reached on EAGAIN or a count of 0; the same bytes are tried again only after a kOk wait.
    if (const SinkResult waited = wait_for_room(time_out); waited != SinkResult::kOk) {
      return waited;
    }
  }
  return SinkResult::kOk;
}

std::string PrinterSink::SentWords(std::uint64_t sent) {
  if (sent == 0) return "nothing of the job was sent";
  return std::to_string(sent) + (sent == 1 ? " byte" : " bytes") +
         " of the job had been sent, which cannot be taken back";
}

}  // namespace host
