#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "host/printer/printer_sink.h"

namespace host {
namespace {

// How long the end of a job waits for the printer to close its side once it has the last
// byte. A printer that keeps the connection open longer has taken the bytes as far as TCP can
// tell; one that resets it has dropped some.
constexpr std::uint64_t kCloseWaitMs = 10000;
// How often that wait looks how much of the job the printer has taken.
constexpr std::uint64_t kQueueCheckMs = 200;

// The socket is non-blocking from the start, so that connecting to a printer that is switched
// off, and sending to one that has stopped reading, are waits with the printer's time-out.
class TcpSink final : public PrinterSink {
 public:
  TcpSink(std::string host, int port) : host_(std::move(host)), port_(port) {}
  ~TcpSink() override { Close(); }

  SinkResult Begin() override {
    StartCount();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int looked_up =
            getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found);
        looked_up != 0) {
      return Failed(SinkResult::kFault,
                    "cannot find the printer " + host_ + ": " + gai_strerror(looked_up));
    }
    SinkResult result = FailedWithErrno(EHOSTUNREACH, "cannot connect to " + Name());
    // One time-out for all of the printer's addresses: it has not answered on any of them.
    const PrinterTimeOut time_out = StartTimeOut();
    for (const addrinfo* address = found; address != nullptr && fd_ < 0;
         address = address->ai_next) {
      result = Connect(*address, time_out);
      if (result == SinkResult::kTimedOut || result == SinkResult::kGivenUp) break;
    }
    freeaddrinfo(found);
    return result;
  }

  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    return HandOnAll(
        bytes, Name(),
        // MSG_NOSIGNAL: a printer that hung up gives EPIPE here instead of killing the program.
        [this](auto rest) { return send(fd_, rest.data(), rest.size(), MSG_NOSIGNAL); },
        [this](const PrinterTimeOut& time_out) {
          pollfd room{fd_, POLLOUT, 0};
          return Await({&room, 1}, time_out, Name());
        });
  }

  // The end of the connection is the end of the job for a raw network printer. Sent bytes
  // may still sit in the socket's buffers, so the job is whole only when the printer has
  // read to the end and closed its side; a printer that hung up early resets instead.
  SinkResult End() override {
    if (fd_ < 0) return SinkResult::kOk;
    const SinkResult result =
        shutdown(fd_, SHUT_WR) == 0 ? AwaitPrinterClose() : FailedWithErrno(errno, Name());
    if (result == SinkResult::kOk) Close();
    return result;
  }

  std::string Abandon() override {
    Close();
    return SentWords(sent());
  }

 private:
  std::string Name() const { return host_ + ":" + std::to_string(port_); }

  SinkResult Connect(const addrinfo& address, const PrinterTimeOut& time_out) {
    fd_ = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                 address.ai_protocol);
    if (fd_ < 0) return FailedWithErrno(errno, "cannot connect to " + Name());
    if (connect(fd_, address.ai_addr, address.ai_addrlen) != 0) {
      if (errno != EINPROGRESS && errno != EINTR) {
        const int error = errno;
        Close();
        return FailedWithErrno(error, "cannot connect to " + Name());
      }
      pollfd connected{fd_, POLLOUT, 0};
      if (const SinkResult waited = Await({&connected, 1}, time_out, Name());
          waited != SinkResult::kOk) {
        Close();
        return waited;
      }
      int error = 0;
      socklen_t size = sizeof error;
      if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
      if (error != 0) {
        Close();
        return FailedWithErrno(error, "cannot connect to " + Name());
      }
    }
    return SinkResult::kOk;
  }

  // Waits for the printer to close its side. Bytes the printer's end has not acknowledged yet
  // (the socket's send queue) are bytes it has not taken: while they stay, the time-out runs,
  // and a printer that takes none of them for the whole time-out has not answered.
  SinkResult AwaitPrinterClose() {
    PrinterTimeOut time_out = StartTimeOut();
    const std::uint64_t enough_ms = waiter().NowMs() + kCloseWaitMs;
    int queued = Queued();
    char discarded[512];  // what the printer reports back on the connection
    for (;;) {
      pollfd readable{fd_, POLLIN, 0};
      const std::uint64_t wake_ms = waiter().NowMs() + kQueueCheckMs;
      const SinkResult waited = Await({&readable, 1}, time_out, Name(), wake_ms);
      if (waited == SinkResult::kGivenUp) return waited;
      if (readable.revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t got = recv(fd_, discarded, sizeof discarded, 0);
        if (got == 0) return SinkResult::kOk;
        if (got < 0 && errno != EINTR && errno != EAGAIN) {
          return FailedWithErrno(errno, Name() + " did not take the whole job");
        }
      }
      const int now_queued = Queued();
      const bool taken = now_queued < queued || now_queued <= 0;
      queued = now_queued;
      if (taken) {
        time_out.Progress();
      } else if (waited == SinkResult::kTimedOut) {
        return waited;
      }
      if (queued <= 0 && waiter().NowMs() >= enough_ms) return SinkResult::kOk;
    }
  }

  int Queued() const {
    int queued = 0;
    if (ioctl(fd_, SIOCOUTQ, &queued) != 0) return 0;
    return queued;
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  std::string host_;
  int port_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeTcpSink(std::string host, int port) {
  return std::make_unique<TcpSink>(std::move(host), port);
}

}  // namespace host
