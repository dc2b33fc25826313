#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "files/planted_link.h"
#include "host/printer/printer_device_status.h"
#include "host/printer/printer_sink.h"

namespace host {
namespace {

// Character device majors of the two Linux printer drivers.
constexpr unsigned kParallelPrinterMajor = 6;  // lp: /dev/lp*
constexpr unsigned kUsbPrinterMajor = 180;     // usblp: /dev/usb/lp*

// How often a busy device, or a pipe that has no reader yet, is tried again. Devices are
// tried rather than polled: the parallel port driver answers every poll with "ready".
constexpr std::uint64_t kRetryMs = 100;

// The descriptor is non-blocking throughout, so that a printer that does not answer (a device
// switched off, a named pipe nobody reads) is a wait with a time-out, never a freeze. A
// regular file's length at the start of the job is kept, so that a failed job can be cut off
// again and the jobs before and after it stay whole.
class FileSink final : public PrinterSink {
 public:
  explicit FileSink(std::string path)
      : path_(std::move(path)), under_dev_(path_.starts_with("/dev/")) {}
  ~FileSink() override { Close(); }

  SinkResult Begin() override {
    StartCount();
    // A missing device is not made: a regular file in /dev would swallow every job.
    const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | (under_dev_ ? 0 : O_CREAT);
    PrinterTimeOut time_out = StartTimeOut();
    for (;;) {
      bool planted = false;
      fd_ = files::OpenForWriting(path_, flags, 0666, &planted);
      if (fd_ >= 0) break;
      if (planted) return Failed(SinkResult::kFault, path_ + " " + files::kPlantedLinkWords);
      if (errno == ENOENT && under_dev_) {
        return Failed(SinkResult::kFault, path_ + ": no such device");
      }
      // ENXIO: a named pipe with no reader yet. EINTR: try again at once.
      if (errno != ENXIO && errno != EINTR) return FailedWithErrno(errno, "cannot open " + path_);
      if (errno == ENXIO) {
        const SinkResult waited =
            Await({}, time_out, path_ + " (nothing reads it)", waiter().NowMs() + kRetryMs);
        if (waited != SinkResult::kOk) return waited;
      }
    }
    kind_ = Kind::kOther;
    start_length_ = 0;
    struct stat info {};
    if (fstat(fd_, &info) == 0) {
      if (S_ISREG(info.st_mode)) {
        kind_ = Kind::kRegular;
        start_length_ = info.st_size;
      } else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        kind_ = Kind::kPollable;
      } else if (S_ISCHR(info.st_mode) && major(info.st_rdev) == kParallelPrinterMajor) {
        kind_ = Kind::kParallel;
      } else if (S_ISCHR(info.st_mode) && major(info.st_rdev) == kUsbPrinterMajor) {
        kind_ = Kind::kUsb;
      }
    }
    return SinkResult::kOk;
  }

  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    return HandOnAll(
        bytes, path_, [this](auto rest) { return write(fd_, rest.data(), rest.size()); },
        [this](const PrinterTimeOut& time_out) {
          // The printer is busy, or the pipe is full.
          if (kind_ != Kind::kPollable) {
            return Await({}, time_out, path_, waiter().NowMs() + kRetryMs);
          }
          pollfd room{fd_, POLLOUT, 0};
          return Await({&room, 1}, time_out, path_);
        });
  }

  SinkResult End() override { return Close(); }

  std::string Abandon() override {
    std::string fate = SentWords(sent());
    if (kind_ == Kind::kRegular && fd_ >= 0 && sent() > 0) {
      fate = ftruncate(fd_, start_length_) == 0
                 ? path_ + " was cut back to its length before the job"
                 : std::to_string(sent()) + " bytes of the job are left in " + path_;
    }
    Close();
    return fate;
  }

  std::optional<std::uint8_t> Status() override {
    if (fd_ < 0 || (kind_ != Kind::kParallel && kind_ != Kind::kUsb)) return std::nullopt;
    int raw = 0;
    if (ioctl(fd_, LPGETSTATUS, &raw) != 0) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(raw & 0xFF);
    return kind_ == Kind::kParallel ? BiosStatusFromPortRegister(byte)
                                    : BiosStatusFromUsbPortStatus(byte);
  }

 private:
  enum class Kind { kRegular, kPollable, kParallel, kUsb, kOther };

  SinkResult Close() {
    if (fd_ < 0) return SinkResult::kOk;
    const int closed = close(fd_);
    fd_ = -1;
    // A close interrupted by a signal has still released the descriptor on Linux.
    if (closed != 0 && errno != EINTR) return FailedWithErrno(errno, path_);
    return SinkResult::kOk;
  }

  std::string path_;
  bool under_dev_;
  int fd_ = -1;
  Kind kind_ = Kind::kOther;
  off_t start_length_ = 0;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeFileSink(std::string path) {
  return std::make_unique<FileSink>(std::move(path));
}

}  // namespace host
