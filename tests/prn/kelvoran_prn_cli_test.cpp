// Runs the built kelvoran-prn program on small streams.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "prn_test_support.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string output;  // standard output and standard error
};

class KelvoranPrn : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(KELVORAN_BINARY_DIR) / "kelvoran-prn";
    ASSERT_TRUE(fs::exists(program_)) << "build the kelvoran-prn target first";
    folder_ = fs::temp_directory_path() /
              ("kelvoran_prn_cli_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  Outcome Start(const std::string& arguments) {
    Outcome run;
    const std::string command =
        "cd '" + folder_.string() + "' && '" + program_.string() + "' " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  void Write(const std::string& name, const prn_test::Bytes& bytes) {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }

  fs::path program_;
  fs::path folder_;
};

TEST_F(KelvoranPrn, BrokenStreamKeepsThePagesBeforeAndFailsWithTheOffset) {
  // Two sheets of one band each, then a bit image cut short at byte 34.
  prn_test::Bytes stream = prn_test::EpsonDumpStream({"#.#.#", ".#.#."}, -1);
  stream.insert(stream.end(), stream.begin(), stream.end());
  const prn_test::Bytes broken = {0x1B, 'K', 9, 0, 0xFF};
  ASSERT_EQ(stream.size(), 34u);
  stream.insert(stream.end(), broken.begin(), broken.end());
  Write("plot.prn", stream);
  const Outcome run = Start("plot.prn");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("plot.prn: byte 34: ESC K announces 9 data bytes but only 1 remain"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::exists(folder_ / "plot.png"));
  EXPECT_TRUE(fs::exists(folder_ / "plot-2.png"));
  EXPECT_FALSE(fs::exists(folder_ / "plot-3.png"));
}

TEST_F(KelvoranPrn, ReadsTheStandardInputIntoTheNamedFile) {
  Write("job.pcl", prn_test::PclDumpStream({"########"}, 150));
  const Outcome run = Start("-v -o out.png - < job.pcl");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("wrote out.png (2550 x 3300 pixels"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("PCL: 1 page"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(folder_ / "out.png"));
}

TEST_F(KelvoranPrn, CaptureOfAnEpsonAndAPclJobWritesAPagePerJob) {
  prn_test::Bytes capture = prn_test::EpsonDumpStream({"#.#.#", ".#.#."}, 5);
  const prn_test::Bytes pcl = prn_test::PclDumpStream({"########"}, 100);
  capture.insert(capture.end(), pcl.begin(), pcl.end());
  Write("plot.prn", capture);
  const Outcome run = Start("-v plot.prn");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("kelvoran-prn: ESC/P and PCL: 2 pages\n"), std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::exists(folder_ / "plot.png"));
  EXPECT_TRUE(fs::exists(folder_ / "plot-2.png"));
  EXPECT_FALSE(fs::exists(folder_ / "plot-3.png"));
}

TEST_F(KelvoranPrn, SkippedCommandsAreSummedUpInOneLine) {
  Write("text.prn", prn_test::ToBytes("Hi\f"));
  const Outcome run = Start("text.prn");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "kelvoran-prn: ESC/P: 1 page; not drawn: 2 x text characters\n");
}

TEST_F(KelvoranPrn, UsageFaultsAndEmptyStreams) {
  const Outcome help = Start("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: kelvoran-prn", 0), 0u) << help.output;
  EXPECT_EQ(Start("--dpi 0 plot.prn").status, 2);
  const Outcome missing = Start("missing.prn");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "kelvoran-prn: cannot read missing.prn: No such file or directory\n");
  const Outcome empty = Start("< /dev/null");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.output, "kelvoran-prn: standard input: nothing was printed\n");
}

}  // namespace
