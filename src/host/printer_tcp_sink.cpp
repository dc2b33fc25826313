#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "host/printer_sink.h"

namespace host {
namespace {

// How long the end of a job waits for the printer to close its side once it has the last
// byte. A printer that keeps the connection open longer has taken the bytes as far as TCP can
// tell; one that resets it has dropped some.
constexpr std::chrono::milliseconds kCloseWait{10000};

class TcpSink final : public PrinterSink {
 public:
  TcpSink(std::string host, int port) : host_(std::move(host)), port_(port) {}
  ~TcpSink() override { Close(); }

  SinkResult Begin() override {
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
    int connect_error = EHOSTUNREACH;  // when no address gives a socket at all
    for (const addrinfo* address = found; address != nullptr && fd_ < 0;
         address = address->ai_next) {
      fd_ = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
      if (fd_ < 0) {
        connect_error = errno;
        continue;
      }
      if (connect(fd_, address->ai_addr, address->ai_addrlen) != 0) {
        connect_error = errno;
        Close();
      }
    }
    freeaddrinfo(found);
    if (fd_ < 0) return FailedWithErrno(connect_error, "cannot connect to " + Name());
    return SinkResult::kOk;
  }

  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL: a printer that hung up gives EPIPE here instead of killing the program.
      const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        return FailedWithErrno(errno, Name());
      }
      bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return SinkResult::kOk;
  }

  // The end of the connection is the end of the job for a raw network printer. Sent bytes
  // may still sit in the socket's buffers, so the job is whole only when the printer has
  // read to the end and closed its side; a printer that hung up early resets instead.
  SinkResult End() override {
    if (fd_ < 0) return SinkResult::kOk;
    const SinkResult result =
        shutdown(fd_, SHUT_WR) == 0 ? AwaitPrinterClose() : FailedWithErrno(errno, Name());
    Close();
    return result;
  }

 private:
  std::string Name() const { return host_ + ":" + std::to_string(port_); }

  SinkResult AwaitPrinterClose() {
    const auto deadline = std::chrono::steady_clock::now() + kCloseWait;
    char discarded[512];  // what the printer reports back on the connection
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return SinkResult::kOk;
      pollfd readable{fd_, POLLIN, 0};
      const int ready = poll(&readable, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno != EINTR) return FailedWithErrno(errno, Name());
      if (ready <= 0) continue;
      const ssize_t got = recv(fd_, discarded, sizeof discarded, 0);
      if (got == 0) return SinkResult::kOk;
      if (got < 0 && errno != EINTR) {
        return FailedWithErrno(errno, Name() + " did not take the whole job");
      }
    }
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
