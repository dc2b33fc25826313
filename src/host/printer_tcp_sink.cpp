#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "host/printer_sink.h"

namespace host {
namespace {

class TcpSink final : public PrinterSink {
 public:
  TcpSink(std::string host, int port) : host_(std::move(host)), port_(port) {}
  ~TcpSink() override { Close(); }

  SinkResult Begin() override {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0) {
      return SinkResult::kFault;
    }
    for (const addrinfo* address = found; address != nullptr && fd_ < 0;
         address = address->ai_next) {
      fd_ = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
      if (fd_ < 0) continue;
      if (connect(fd_, address->ai_addr, address->ai_addrlen) != 0) Close();
    }
    freeaddrinfo(found);
    return fd_ < 0 ? SinkResult::kFault : SinkResult::kOk;
  }

  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL: a printer that hung up gives EPIPE here instead of killing the program.
      const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        return errno == ENOSPC ? SinkResult::kNoSpace : SinkResult::kFault;
      }
      bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return SinkResult::kOk;
  }

  // The end of the connection is the end of the job for a raw network printer.
  SinkResult End() override {
    if (fd_ < 0) return SinkResult::kOk;
    const bool shut = shutdown(fd_, SHUT_WR) == 0;
    Close();
    return shut ? SinkResult::kOk : SinkResult::kFault;
  }

 private:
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
