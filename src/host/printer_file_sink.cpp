/*
 * Appends print jobs to a file or printer device through one descriptor, fd_, which Begin() opens
 * and End() or the destructor closes. Begin() also sorts the target by its device major, and
 * Status() uses that to choose how the driver's status byte is translated.
 */
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "host/printer_device_status.h"
#include "host/printer_sink.h"

namespace host {
namespace {

// Character device majors of the two Linux printer drivers.
constexpr unsigned kParallelPrinterMajor = 6;  // lp: /dev/lp*
constexpr unsigned kUsbPrinterMajor = 180;     // usblp: /dev/usb/lp*

class FileSink final : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override { Close(); }

  SinkResult Begin() override {
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return FailedWithErrno(errno, "cannot open " + path_);
    // Set anew for each job: a regular file, or a target that fstat fails on, stays kNone and so
    // reports no status.
    device_ = Device::kNone;
    struct stat info {};
    if (fstat(fd_, &info) == 0 && S_ISCHR(info.st_mode)) {
      if (major(info.st_rdev) == kParallelPrinterMajor) device_ = Device::kParallel;
      if (major(info.st_rdev) == kUsbPrinterMajor) device_ = Device::kUsb;
    }
    return SinkResult::kOk;
  }

  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return FailedWithErrno(errno, path_);
      }
      // write may take only part: if 60 of 100 bytes went, the last 40 go round again.
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return SinkResult::kOk;
  }

  SinkResult End() override { return Close(); }

  std::optional<std::uint8_t> Status() override {
    // Between jobs there is no descriptor to ask, so a printer device answers nullopt then too.
    if (fd_ < 0 || device_ == Device::kNone) return std::nullopt;
    int raw = 0;
    if (ioctl(fd_, LPGETSTATUS, &raw) != 0) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(raw & 0xFF);
    return device_ == Device::kParallel ? BiosStatusFromPortRegister(byte)
                                        : BiosStatusFromUsbPortStatus(byte);
  }

 private:
  enum class Device { kNone, kParallel, kUsb };

  SinkResult Close() {
    if (fd_ < 0) return SinkResult::kOk;
    const int closed = close(fd_);
    // Cleared even when close failed, so the destructor's Close() after End() does nothing and
    // cannot close a descriptor number that has since been reused.
    fd_ = -1;
    // A close interrupted by a signal has still released the descriptor on Linux.
    if (closed != 0 && errno != EINTR) return FailedWithErrno(errno, path_);
    return SinkResult::kOk;
  }

  std::string path_;
  int fd_ = -1;
  Device device_ = Device::kNone;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeFileSink(std::string path) {
  return std::make_unique<FileSink>(std::move(path));
}

}  // namespace host
