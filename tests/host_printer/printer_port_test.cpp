#include "host/printer/printer_port.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "host/printer/printer_buffered_port.h"
#include "host/printer/printer_probe.h"
#include "host/printer/printer_sink.h"
#include "pc/program_end.h"
#include "printer_test_support.h"

namespace {

namespace fs = std::filesystem;
constexpr std::uint32_t kTimeOutMs = 5000;
using Bytes = std::vector<std::uint8_t>;

// Bytes that a text-mode path would mangle: line ends, Ctrl-Z, NUL, ESC.
const Bytes kFirstJob = {0x1B, 0x33, 0x18, 0x0D, 0x0A, 0x1A, 0x00, 0xFF};
const Bytes kSecondJob = {0x0C, 0x0D, 0x0A, 'o', 'k'};

std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Prints `bytes` and answers the status of each byte that was not "ready".
std::vector<std::uint8_t> Print(pc::ParallelPort& port, const Bytes& bytes) {
  std::vector<std::uint8_t> refused;
  for (const std::uint8_t byte : bytes) {
    const std::uint8_t status = port.PrintByte(0, byte);
    if (status != pc::printer_status::kReady) refused.push_back(status);
  }
  return refused;
}

using printer_test::EndStatusOf;
using printer_test::ReadAll;

struct PrinterPortTest : printer_test::FolderTest {
  host::PrinterSetting Path(const fs::path& path) {
    host::PrinterSetting setting;
    setting.kind = host::PrinterSetting::Kind::kPath;
    setting.path = path.string();
    return setting;
  }
  host::PrinterSetting Command(const std::string& command) {
    host::PrinterSetting setting;
    setting.kind = host::PrinterSetting::Kind::kCommand;
    setting.command = command;
    return setting;
  }

  host::PlainPrinterWaiter waiter;
};

TEST_F(PrinterPortTest, AFileGetsEveryJobAppendedAtItsEnd) {
  const fs::path file = directory / "lpt1.prn";
  { std::ofstream(file, std::ios::binary) << "old"; }
  auto port = host::MakePrinterPort(Path(file), waiter);
  EXPECT_TRUE(Print(*port, kFirstJob).empty());
  EXPECT_EQ(ReadAll(file), "old") << "the bytes are held until the job ends";
  port->EndJob();
  EXPECT_TRUE(Print(*port, kSecondJob).empty());
  port->EndJob();
  port->EndJob();  // a wait with nothing printed is no job
  EXPECT_EQ(ReadAll(file), "old" + AsText(kFirstJob) + AsText(kSecondJob));
}

TEST_F(PrinterPortTest, AFullBufferIsHandedOnWithoutWaitingForTheJobEnd) {
  const fs::path file = directory / "lpt1.prn";
  host::BufferedPrinterPort port(host::MakeFileSink(file.string()), waiter, kTimeOutMs, 4);
  Print(port, Bytes(kFirstJob.begin(), kFirstJob.begin() + 5));
  EXPECT_EQ(ReadAll(file), AsText(Bytes(kFirstJob.begin(), kFirstJob.begin() + 4)));
  port.EndJob();
  EXPECT_EQ(ReadAll(file), AsText(Bytes(kFirstJob.begin(), kFirstJob.begin() + 5)));
}

TEST_F(PrinterPortTest, ADeviceWithoutSpaceIsOutOfPaper) {
  auto port = host::MakePrinterPort(Path("/dev/full"), waiter);
  EXPECT_TRUE(Print(*port, kFirstJob).empty()) << "accepted into the buffer";
  EXPECT_EQ(EndStatusOf([&] { port->EndJob(); }), 159);

  host::BufferedPrinterPort small(host::MakeFileSink("/dev/full"), waiter, kTimeOutMs, 4);
  EXPECT_EQ(EndStatusOf([&] { Print(small, kFirstJob); }), 159)
      << "a failed hand-on ends the run at the byte that caused it";
}

TEST_F(PrinterPortTest, APathThatCannotBeOpenedRefusesTheFirstByte) {
  auto port = host::MakePrinterPort(Path(directory / "missing" / "lpt1.prn"), waiter);
  EXPECT_EQ(port->PrintByte(0, 'A'), pc::printer_status::kIoError);
}

TEST_F(PrinterPortTest, NoPrinterIsNeverSelected) {
  host::PrinterSetting none;
  none.kind = host::PrinterSetting::Kind::kNone;
  auto port = host::MakePrinterPort(none, waiter);
  // A run that never prints (one ended by Ctrl-C, say) has no printer failure to report.
  EXPECT_EQ(port->FailureReason(), "");
  // Neither selected nor out of paper: the channel turns this into run-time error 160.
  EXPECT_EQ(Print(*port, {'A'}), std::vector<std::uint8_t>{pc::printer_status::kIoError});
  port->EndJob();
  EXPECT_THAT(port->FailureReason(), testing::HasSubstr("there is no printer"));
}

TEST_F(PrinterPortTest, OnlyLpt1IsFitted) {
  auto port = host::MakePrinterPort(Path(directory / "lpt1.prn"), waiter);
  EXPECT_EQ(port->PrintByte(1, 'A'), pc::printer_status::kIoError);
  port->EndJob();
  EXPECT_FALSE(fs::exists(directory / "lpt1.prn"));
}

TEST_F(PrinterPortTest, ACommandGetsOneWholeJobPerRun) {
  // Each run of the command stores its standard input in a file numbered by the run.
  const std::string command =
      "cd '" + directory.string() + "' && n=$(ls | grep -c '^job'); cat > job$n";
  auto port = host::MakePrinterPort(Command(command), waiter);
  Print(*port, kFirstJob);
  // The command starts at the first byte (its shell may have made job0 already) but gets the
  // bytes only when the job ends.
  EXPECT_TRUE(!fs::exists(directory / "job0") || fs::file_size(directory / "job0") == 0)
      << "fed before the job ended";
  port->EndJob();
  Print(*port, kSecondJob);
  port->EndJob();
  EXPECT_EQ(ReadAll(directory / "job0"), AsText(kFirstJob));
  EXPECT_EQ(ReadAll(directory / "job1"), AsText(kSecondJob));
  EXPECT_FALSE(fs::exists(directory / "job2"));
}

TEST_F(PrinterPortTest, ACommandThatDoesNotTakeItsJobIsAWriteFault) {
  const struct {
    const char* name;
    const char* command;
  } cases[] = {
      {"exits at once", "exit 0"},
      {"fails", "cat > /dev/null; exit 3"},
      {"is not found", "no-such-printer-command-here"},
      {"dies of a signal", "kill -9 $$"},
  };
  for (const auto& c : cases) {
    auto port = host::MakePrinterPort(Command(c.command), waiter);
    Print(*port, kFirstJob);
    EXPECT_EQ(EndStatusOf([&] { port->EndJob(); }), 160) << c.name;
  }
}

TEST_F(PrinterPortTest, ACommandThatGoesAwayDuringALongJobIsAWriteFault) {
  host::BufferedPrinterPort port(host::MakeCommandSink("head -c 10 > /dev/null"), waiter,
                                 kTimeOutMs, 1 << 20);
  const Bytes big(4 << 20, 'x');  // far more than a pipe holds
  EXPECT_EQ(EndStatusOf([&] {
              Print(port, big);
              port.EndJob();
            }),
            160);
}

// A listener on 127.0.0.1 that keeps what each connection brought.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    // A test that fails before it connects must not hang in accept.
    timeval timeout{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { close(fd_); }

  // Takes `count` connections, each read to its end or until `read_limit` bytes have come.
  void Serve(int count, std::size_t read_limit = SIZE_MAX) {
    thread_ = std::thread([this, count, read_limit] {
      for (int i = 0; i < count; ++i) {
        const int connection = accept(fd_, nullptr, nullptr);
        if (connection < 0) return;
        std::string received;
        char chunk[4096];
        for (ssize_t n; received.size() < read_limit &&
                        (n = read(connection, chunk,
                                  std::min(sizeof chunk, read_limit - received.size()))) > 0;) {
          received.append(chunk, static_cast<std::size_t>(n));
        }
        close(connection);
        const std::lock_guard lock(mutex_);
        connections_.push_back(received);
      }
    });
  }
  std::vector<std::string> Wait() {
    thread_.join();
    return connections_;
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> connections_;
};

TEST_F(PrinterPortTest, ANetworkPrinterGetsOneConnectionPerJobWithTheFileBytes) {
  Listener listener;
  listener.Serve(2);
  host::PrinterSetting tcp;
  tcp.kind = host::PrinterSetting::Kind::kTcp;
  tcp.host = "127.0.0.1";
  tcp.port = listener.port();
  auto network = host::MakePrinterPort(tcp, waiter);
  auto file = host::MakePrinterPort(Path(directory / "lpt1.prn"), waiter);
  for (pc::ParallelPort* port : {network.get(), file.get()}) {
    Print(*port, kFirstJob);
    port->EndJob();
    Print(*port, kSecondJob);
    port->EndJob();
  }
  const std::vector<std::string> connections = listener.Wait();
  EXPECT_EQ(connections, (std::vector<std::string>{AsText(kFirstJob), AsText(kSecondJob)}));
  EXPECT_EQ(connections[0] + connections[1], ReadAll(directory / "lpt1.prn"));
}

// The whole job fits in the sockets' buffers, so every send succeeds: only the printer's
// reset at the end tells that it dropped the rest.
TEST_F(PrinterPortTest, ANetworkPrinterThatHangsUpWithinTheJobIsAWriteFault) {
  Listener listener;
  listener.Serve(1, 100);
  host::PrinterSetting tcp;
  tcp.kind = host::PrinterSetting::Kind::kTcp;
  tcp.host = "127.0.0.1";
  tcp.port = listener.port();
  auto port = host::MakePrinterPort(tcp, waiter);
  const Bytes job(40000, 'x');
  EXPECT_EQ(EndStatusOf([&] {
              Print(*port, job);
              port->EndJob();
            }),
            160);
  EXPECT_EQ(listener.Wait(), std::vector<std::string>{std::string(100, 'x')});
  EXPECT_TRUE(port->FailureReason().starts_with("127.0.0.1:" + std::to_string(listener.port())))
      << port->FailureReason();
}

// The PC only reports the run-time error; the port keeps the host's words for what happened,
// what became of the job, and the printer command's last words.
TEST_F(PrinterPortTest, AFailedPrinterSaysWhatHappened) {
  const struct {
    const char* label;
    host::PrinterSetting setting;
    int status;
    std::string reason;  // the first line, up to what became of the job
    std::string fate;    // what became of it, and any later lines
  } cases[] = {
      {"full device", Path("/dev/full"), 159, "/dev/full: No space left on device",
       "nothing of the job was sent"},
      {"command that fails", Command("cat > /dev/null; exit 3"), 160,
       "the printer command exited with status 3",
       "200000 bytes of the job had been sent, which cannot be taken back"},
      {"command killed", Command("kill -9 $$"), 160, "the printer command was killed by signal 9",
       "bytes of the job had been sent, which cannot be taken back"},
      {"command that stops reading", Command("head -c 10 > /dev/null"), 160,
       "the printer command ended before it had read its whole job",
       "bytes of the job had been sent, which cannot be taken back"},
      {"command that complains",
       Command("cat > /dev/null; printf 'one\\n\\033[2Jtwo\\nthree\\n\\n"
               "lp: The printer or class does not exist.\\n' >&2; exit 1"),
       160, "the printer command exited with status 1",
       "cannot be taken back\n [2Jtwo\nthree\nlp: The printer or class does not exist."},
  };
  const Bytes job(200000, 'x');  // more than a pipe holds
  for (const auto& c : cases) {
    auto port = host::MakePrinterPort(c.setting, waiter);
    EXPECT_EQ(EndStatusOf([&] {
                Print(*port, job);
                port->EndJob();
              }),
              c.status)
        << c.label;
    const std::string reason = port->FailureReason();
    EXPECT_TRUE(reason.starts_with(c.reason + "; ")) << c.label << ": " << reason;
    EXPECT_TRUE(reason.ends_with(c.fate)) << c.label << ": " << reason;
  }
  host::PrinterSetting none;
  none.kind = host::PrinterSetting::Kind::kNone;
  auto absent = host::MakePrinterPort(none, waiter);
  EXPECT_EQ(absent->PrintByte(0, 'A'), pc::printer_status::kIoError);
  EXPECT_NE(absent->FailureReason().find("KELVORAN_LPT1=none"), std::string::npos);
  auto missing = host::MakePrinterPort(Path((directory / "no" / "such.prn").string()), waiter);
  EXPECT_NE(missing->PrintByte(0, 'A'), pc::printer_status::kReady);
  EXPECT_EQ(missing->FailureReason(), "cannot open " + (directory / "no" / "such.prn").string() +
                                          ": No such file or directory");
}

// A path that can never be written is told at start-up; one that can, and every other kind of
// setting, is left to the first print.
TEST_F(PrinterPortTest, APathThatCannotBeWrittenIsToldAtStartUp) {
  { std::ofstream(directory / "old.prn") << "before"; }
  const struct {
    std::string path;
    bool accepted;
    const char* reason;  // part of the error text
  } cases[] = {
      {(directory / "new.prn").string(), true, ""},
      {(directory / "old.prn").string(), true, ""},
      {(directory / "missing" / "x.prn").string(), false, "No such file or directory"},
      {directory.string(), false, "is a folder"},
      {"/dev/usb/lp9", true, ""},  // a printer that may be attached by the first print
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(host::CheckPrinterPath(Path(c.path), error), c.accepted) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    if (c.accepted) {
      EXPECT_EQ(error, "") << c.path;
    }
  }
  host::PrinterSetting none;
  none.kind = host::PrinterSetting::Kind::kNone;
  std::string error;
  EXPECT_TRUE(host::CheckPrinterPath(none, error));
  EXPECT_FALSE(fs::exists(directory / "new.prn")) << "the check made the file";
}

TEST_F(PrinterPortTest, ARefusedConnectionRefusesTheFirstByte) {
  int port_number = 0;
  {
    Listener closed;  // a port that was free a moment ago and has no listener now
    port_number = closed.port();
  }
  host::PrinterSetting tcp;
  tcp.kind = host::PrinterSetting::Kind::kTcp;
  tcp.host = "127.0.0.1";
  tcp.port = port_number;
  auto port = host::MakePrinterPort(tcp, waiter);
  EXPECT_EQ(port->PrintByte(0, 'A'), pc::printer_status::kIoError);
  EXPECT_EQ(port->FailureReason(),
            "cannot connect to 127.0.0.1:" + std::to_string(port_number) + ": Connection refused");
}

TEST_F(PrinterPortTest, TheProbeTakesTheFirstDeviceThatOpensForWriting) {
  const std::string missing = (directory / "usb_lp0").string();
  const std::string present = (directory / "lp0").string();
  { std::ofstream(present) << ""; }
  const char* both[] = {missing.c_str(), present.c_str()};
  EXPECT_EQ(host::ProbePrinterDevice(both), present);
  const char* neither[] = {missing.c_str()};
  EXPECT_EQ(host::ProbePrinterDevice(neither), std::nullopt);
}

}  // namespace
