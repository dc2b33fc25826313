#include "host/printer/first_print_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A port that keeps what it was given.
class KeptPort final : public pc::ParallelPort {
 public:
  explicit KeptPort(std::string& log) : log_(log) {}
  std::uint8_t PrintByte(std::uint8_t, std::uint8_t byte) override {
    log_ += static_cast<char>(byte);
    return pc::printer_status::kReady;
  }
  void EndJob() override { log_ += "|end"; }
  void NameJob(const std::string& name) override { log_ += "[" + name + "]"; }
  std::string Notes() const override { return "noted"; }

 private:
  std::string& log_;
};

// With no printer device the default queue is asked for at the first print: a run that only
// plots never reaches the print server.
TEST(FirstPrintPortTest, MakesItsPortAtTheFirstByteWithTheJobsName) {
  std::string log;
  int made = 0;
  host::FirstPrintPort port([&] {
    ++made;
    return std::make_unique<KeptPort>(log);
  });
  port.NameJob("Iris");
  port.EndJob();
  EXPECT_EQ(made, 0) << "the port was made before anything was printed";
  EXPECT_EQ(port.Notes(), "");
  EXPECT_EQ(port.PrintByte(0, 'a'), pc::printer_status::kReady);
  EXPECT_EQ(port.PrintByte(0, 'b'), pc::printer_status::kReady);
  port.EndJob();
  port.NameJob("Second");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(log, "[Iris]ab|end[Second]");
  EXPECT_EQ(port.Notes(), "noted");
}

}  // namespace
