#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/host_settings.h"
#include "host/printer/print_queues.h"
#include "host/printer/printer_sink.h"
#include "virtual_printer/paper_choice.h"
#include "virtual_printer/pdf_job.h"

namespace host {
namespace {

// The resolution the jobs are played at: finer than any of the program's printers.
constexpr int kDotsPerInch = 300;

// Each job is played by the virtual printer into a PDF at its physical size on the queue's
// paper, in a memory file, and printed by the queue as one job. The server is spoken to by a
// child process, so that a server that does not answer is a wait with the time-out and
// Ctrl-C, as for every printer; the child tells its progress in lines on a pipe ("job N"
// once the server has made the job, then "ok" or "fail REASON").
class QueueSink final : public PrinterSink {
 public:
  QueueSink(std::string queue, QueueFacts facts, prn::Paper paper, std::string unusable)
      : queue_(std::move(queue)), facts_(std::move(facts)), unusable_(std::move(unusable)) {
    options_.paper = paper;
    options_.dots_per_inch = kDotsPerInch;
  }
  ~QueueSink() override {
    if (pid_ > 0) Abandon();
  }

  void NameJob(const std::string& name) override { title_ = "kelvoran-plot: " + name; }

  SinkResult Begin() override {
    StartCount();
    job_.clear();
    if (!unusable_.empty()) return Failed(SinkResult::kFault, Name() + ": " + unusable_);
    // A server that did not answer at start-up is asked again by the job.
    if (facts_.answered && !facts_.exists) {
      const std::string missing = Name() + ": the queue does not exist";
      const std::optional<std::string> queues = QueueList(waiter(), timeout_ms());
      if (!queues) {
        return Failed(SinkResult::kGivenUp,
                      missing +
                          ", and the print was given up (Ctrl-C) while the print server "
                          "was asked for its queues");
      }
      return Failed(SinkResult::kFault, missing + "; printers here: " + *queues);
    }
    return SinkResult::kOk;
  }

  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    job_.insert(job_.end(), bytes.begin(), bytes.end());
    return SinkResult::kOk;
  }

  SinkResult End() override {
    const int pdf = memfd_create("kelvoran-plot-job.pdf", MFD_CLOEXEC);
    if (pdf < 0) return FailedWithErrno(errno, Name() + ": cannot make the PDF");
    const SinkResult result = PrintAsPdf(pdf);
    close(pdf);
    job_.clear();
    return result;
  }

  std::string Abandon() override {
    Stop();
    job_.clear();
    if (job_number_ == 0) return "nothing of it reached the print queue";
    const int job = std::exchange(job_number_, 0);
    const std::string named = "job " + std::to_string(job);
    waiter().PrinterTask(PrinterWaiter::Task::kCancel);
    switch (CancelJob(queue_, job, waiter(), timeout_ms())) {
      case Cancelled::kYes:
        return named + " was cancelled";
      case Cancelled::kNo:
        break;
      case Cancelled::kGivenUp:
        return named + " was left on the queue: its cancelling was given up (Ctrl-C)";
    }
    return named + " could not be cancelled";
  }

  std::string Notes() const override { return notes_; }

 private:
  std::string Name() const { return "lp:" + queue_; }

  SinkResult PrintAsPdf(int pdf) {
    std::string error;
    std::optional<prn::OutputFile> file = prn::OutputFile::Adopt(pdf, Name(), error);
    if (!file) return Failed(SinkResult::kFault, error);
    const prn::PdfJob made = prn::WriteJobAsPdf(job_, options_, *file);
    if (!made.error.empty()) return Failed(SinkResult::kFault, Name() + ": " + made.error);
    Note(made);
    if (const SinkResult started = StartChild(pdf); started != SinkResult::kOk) return started;
    return AwaitChild();
  }

  // What the user should hear of a job once the run is over: a cut.
  void Note(const prn::PdfJob& made) {
    const auto cut = made.skipped.find("bit-image columns past the right margin");
    if (cut == made.skipped.end()) return;
    if (!notes_.empty()) notes_ += '\n';
    notes_ += Name() + ": " + std::to_string(cut->second) +
              " bit-image columns past the right margin were cut off: the print is wider "
              "than the paper, even turned";
  }

  SinkResult StartChild(int pdf) {
    int lines[2];
    if (pipe2(lines, O_CLOEXEC) != 0) return FailedWithErrno(errno, Name() + ": cannot start");
    const pid_t pid = fork();
    if (pid < 0) {
      const int error = errno;
      close(lines[0]);
      close(lines[1]);
      return FailedWithErrno(error, Name() + ": cannot start");
    }
    if (pid == 0) RunChild(lines[1], pdf);
    close(lines[1]);
    pid_ = pid;
    lines_fd_ = lines[0];
    said_.clear();
    return SinkResult::kOk;
  }

  // In the child: prints the job and says how it went. Only _exit leaves it, so that nothing
  // of the program's (the terminal, buffered output) is undone or flushed twice.
  [[noreturn]] void RunChild(int lines, int pdf) {
    // Its own process group, and the default signals: the program's handlers are not its own.
    setpgid(0, 0);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP}) {
      std::signal(signal_number, SIG_DFL);
    }
    std::signal(SIGPIPE, SIG_IGN);
    QuietStandardFiles();
    const auto say = [lines](const std::string& line) {
      const std::string text = line + "\n";
      [[maybe_unused]] const ssize_t written = write(lines, text.data(), text.size());
    };
    const std::string failure = PrintPdf(queue_, title_, pdf, timeout_ms(),
                                         [&](int job) { say("job " + std::to_string(job)); });
    say(failure.empty() ? "ok" : "fail " + EscapedForMessage(failure));
    _exit(0);
  }

  SinkResult AwaitChild() {
    PrinterTimeOut time_out = StartTimeOut();
    for (;;) {
      pollfd said{lines_fd_, POLLIN, 0};
      if (const SinkResult waited = Await({&said, 1}, time_out, Name());
          waited != SinkResult::kOk) {
        return waited;
      }
      char chunk[512];
      const ssize_t got = read(lines_fd_, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        said_.append(chunk, static_cast<std::size_t>(got));
        time_out.Progress();
        TakeJobNumber();
        continue;
      }
      // The child has said all it will.
      const std::string last = LastLine();
      Reap();
      if (last == "ok") {
        job_number_ = 0;
        return SinkResult::kOk;
      }
      const std::string why = last.starts_with("fail ") ? last.substr(5) : "the print failed";
      return Failed(SinkResult::kFault, Name() + ": " + why);
    }
  }

  void TakeJobNumber() {
    const std::size_t at = said_.find("job ");
    if (at == std::string::npos || said_.find('\n', at) == std::string::npos) return;
    job_number_ = std::atoi(said_.c_str() + at + 4);
  }

  std::string LastLine() const {
    std::string text = said_;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
  }

  void Reap() {
    if (lines_fd_ >= 0) close(lines_fd_);
    lines_fd_ = -1;
    if (pid_ <= 0) return;
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  // Ends a child that is still speaking to the server.
  void Stop() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    Reap();
  }

  std::string queue_;
  QueueFacts facts_;
  // Why no job can be printed at all (libcups could not be loaded); empty when one can.
  std::string unusable_;
  prn::RenderOptions options_;
  std::string title_ = "kelvoran-plot";
  std::vector<std::uint8_t> job_;
  std::string notes_;
  pid_t pid_ = -1;
  int lines_fd_ = -1;
  std::string said_;
  int job_number_ = 0;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeQueueSink(std::string queue, const QueueFacts& facts,
                                           std::string unusable) {
  std::optional<prn::Paper> paper = prn::PaperNamed(facts.media);
  if (!paper) paper = prn::MachinePaper(ReadProcessEnvironment).paper;
  return std::make_unique<QueueSink>(std::move(queue), facts, *paper, std::move(unusable));
}

}  // namespace host
