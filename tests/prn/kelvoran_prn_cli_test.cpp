// Runs the built kelvoran-prn program on small streams.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "virtual_printer/prn_test_support.h"

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind: its exit code and the text it sent down the pipe.
struct Outcome {
  // Stays -1 when there was no normal exit, which no expected status equals.
  int status = -1;
  std::string output;  // standard output and standard error
};

// Gives each test a scratch folder that is also the working directory of the runs, so that tests
// can use short relative names and compare messages that contain them.
class KelvoranPrn : public ::testing::Test {
 protected:
  void SetUp() override {
    // KELVORAN_BINARY_DIR comes from the build as a string literal; the program must have been
    // built there before the tests run.
    program_ = fs::path(KELVORAN_BINARY_DIR) / "kelvoran-prn";
    ASSERT_TRUE(fs::exists(program_)) << "build the kelvoran-prn target first";
    folder_ = fs::temp_directory_path() /
              ("kelvoran_prn_cli_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was broken off may have left files behind, and tests that check for absent files
    // would then fail.
    fs::remove_all(folder_);
    // The name of a parameterized test contains a slash, as in "Test/Case", so there can be two
    // levels to create.
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the program with `arguments` after the shell commands `before`.
  Outcome Start(const std::string& arguments, const std::string& before = "") {
    // The command goes through the shell, so `arguments` may hold quotes and redirections.
    // `before` stands directly ahead of the program's name: "PAPERSIZE=a4" sets a variable for
    // that run, "setpriv ..." wraps the program, and "trap ...; ulimit ...;" runs as commands of
    // their own first.
    Outcome run;
    // Standard error joins the pipe first, so that `arguments` may send the output elsewhere.
    // The machine's own paper settings are not the test's: each test sets those it needs.
    const std::string command = "cd '" + folder_.string() +
                                "' && unset PAPERSIZE LC_ALL LC_PAPER && export LANG=C "
                                "KELVORAN_PAPERSIZE_FILE=no-papersize && " +
                                before + " '" + program_.string() + "' 2>&1 " + arguments;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    // Reading to the end comes before pclose, which waits for the shell: a program blocked on a
    // full pipe would never finish.
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so it has to be decoded.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a run starts. Binary mode keeps the printer bytes as they are.
  void Write(const std::string& name, const prn_test::Bytes& bytes) {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }

  // A missing file reads as an empty string, the same as an empty one.
  std::string Read(const std::string& name) {
    std::ifstream file(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  fs::path program_;
  fs::path folder_;
};

// One print job of a single band, and a two-page capture of two such jobs.
prn_test::Bytes OneJob() { return prn_test::EpsonDumpStream({"#.#.#", ".#.#."}, -1); }
prn_test::Bytes TwoJobs() {
  prn_test::Bytes stream = OneJob();
  const prn_test::Bytes again = OneJob();
  stream.insert(stream.end(), again.begin(), again.end());
  return stream;
}

// Ways an output can go wrong: each gives one line with the reason, status 1, claims no page
// that was not written and leaves no partial file (nor harms the input).
struct FileCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::string input_name;  // written with TwoJobs() before the run
  std::string arguments;
  // Looked for anywhere in the output, so a case may give just the part that matters.
  std::string message;
  std::vector<std::string> absent;  // files that must not be there after the run
  std::string before;               // shell commands run before the program
};

// KelvoranPrn already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class KelvoranPrnFiles : public KelvoranPrn, public ::testing::WithParamInterface<FileCase> {};

TEST_P(KelvoranPrnFiles, RefuseWithOneLineAndLeaveNoPartialFile) {
  const FileCase& test = GetParam();
  Write(test.input_name, TwoJobs());
  // Made for every case, though only those that name "folder" as input or output use it.
  fs::create_directories(folder_ / "folder");
  const Outcome run = Start(test.arguments, test.before);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(test.message), std::string::npos) << run.output;
  // The input holds two jobs, so a summary of 2 pages would claim output that was refused or
  // failed.
  EXPECT_EQ(run.output.find(" 2 pages"), std::string::npos) << run.output;
  // Reading the input back shows that a refusal came before the file was opened for writing, which
  // would have emptied it.
  const std::string input = Read(test.input_name);
  EXPECT_EQ(prn_test::Bytes(input.begin(), input.end()), TwoJobs()) << "the input was changed";
  for (const std::string& name : test.absent) {
    EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, KelvoranPrnFiles,
    ::testing::Values(
        FileCase{"Directory",
                 "plot.prn",
                 "-v folder",
                 "kelvoran-prn: cannot read folder: it is a directory\n",
                 {},
                 ""},
        FileCase{"DefaultOutputIsTheInput",
                 "cap.png",
                 "-v cap.png",
                 "kelvoran-prn: cap.png is the input; not writing over it (name another with -o)\n",
                 {},
                 ""},
        FileCase{"NamedOutputIsTheInput", "a.prn", "-o a.prn a.prn", "a.prn is the input", {}, ""},
        FileCase{"StandardInputIsTheOutput",
                 "x.png",
                 "-o x.png - < x.png",
                 "x.png is the input",
                 {},
                 ""},
        FileCase{
            "SecondPageIsTheInput", "a-2.png", "-o a.png a-2.png", "a-2.png is the input", {}, ""},
        FileCase{"MissingFolder",
                 "plot.prn",
                 "-v -o missing/x.pdf plot.prn",
                 "kelvoran-prn: cannot write missing/x.pdf: No such file or directory\n",
                 {},
                 ""},
        FileCase{"OutputIsAFolder",
                 "plot.prn",
                 "-o folder plot.prn",
                 "kelvoran-prn: cannot write folder: Is a directory\n",
                 {},
                 ""},
        // A file size limit fails a write as a full disk does (the full disk itself is
        // tried below where a tmpfs can be mounted).
        FileCase{"PngWriteFails",
                 "plot.prn",
                 "-v -o x.png plot.prn",
                 "kelvoran-prn: cannot write x.png: File too large\n",
                 {"x.png", "x-2.png"},
                 "trap '' XFSZ; ulimit -f 1;"},
        FileCase{"PdfWriteFails",
                 "plot.prn",
                 "-v -o x.pdf plot.prn",
                 "kelvoran-prn: cannot write x.pdf: File too large\n",
                 {"x.pdf"},
                 "trap '' XFSZ; ulimit -f 1;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KelvoranPrn, BrokenStreamKeepsThePagesBeforeAndFailsWithTheOffset) {
  // Two sheets of one band each, then a bit image cut short at byte 34.
  prn_test::Bytes stream = prn_test::EpsonDumpStream({"#.#.#", ".#.#."}, -1);
  stream.insert(stream.end(), stream.begin(), stream.end());
  // The two bytes after K are the count, low byte first: 9 + 256 * 0 = 9 columns, of which a
  // single one follows.
  const prn_test::Bytes broken = {0x1B, 'K', 9, 0, 0xFF};
  // One job is 3 bytes for the line spacing, 4 for the ESC K header, 5 columns, CR LF, and FF CR
  // LF: 17 bytes, so two make 34. The message expected below depends on this offset.
  ASSERT_EQ(stream.size(), 34u);
  stream.insert(stream.end(), broken.begin(), broken.end());
  Write("plot.prn", stream);
  const Outcome run = Start("plot.prn");
  EXPECT_EQ(run.status, 1);
  // The offset is that of the ESC that starts the faulty command, not of the place where the data
  // ran out.
  EXPECT_NE(run.output.find("plot.prn: byte 34: ESC K announces 9 data bytes but only 1 remain"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::exists(folder_ / "plot.png"));
  EXPECT_TRUE(fs::exists(folder_ / "plot-2.png"));
  // The broken command put no finished page after the two good ones, so no third file may appear.
  EXPECT_FALSE(fs::exists(folder_ / "plot-3.png"));
}

TEST_F(KelvoranPrn, ReadsTheStandardInputIntoTheNamedFile) {
  Write("job.pcl", prn_test::PclDumpStream({"########"}, 150));
  const Outcome run = Start("-v -o out.png - < job.pcl");
  EXPECT_EQ(run.status, 0) << run.output;
  // 8.5 x 11 inches at the default 300 dots per inch give 2550 x 3300. The 150 in the stream is
  // the resolution of the raster, which does not change the size of the page.
  EXPECT_NE(run.output.find("wrote out.png (2550 x 3300 pixels"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("PCL: 1 page"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(folder_ / "out.png"));
}

// Without --paper the paper is the machine's: PAPERSIZE, the papersize file, the locale's
// country, else Letter; --paper wins over them all.
struct PaperCase {
  const char* name;
  // An environment assignment for this run; it overrides what Start unset or exported.
  std::string before;
  std::string arguments;
  std::string page;  // "W x H" pixels at 300 dpi
};

class KelvoranPrnPaper : public KelvoranPrn, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(KelvoranPrnPaper, ComesFromTheFirstSourceThatNamesOne) {
  Write("job.pcl", prn_test::PclDumpStream({"########"}, 150));
  // Written for every case, but read only where KELVORAN_PAPERSIZE_FILE points to it, since Start
  // otherwise names a file that does not exist. The first line is a remark that has to be skipped
  // to reach "a4".
  Write("papersize", prn_test::ToBytes("# the machine's paper\na4\n"));
  const Outcome run =
      Start("-v " + GetParam().arguments + " -o out.png job.pcl", GetParam().before);
  EXPECT_EQ(run.status, 0) << run.output;
  // The bracket before the size and the word after it pin the whole number: "12550 x 3300" would
  // not match.
  EXPECT_NE(run.output.find("wrote out.png (" + GetParam().page + " pixels"), std::string::npos)
      << run.output;
}

// A4 is 210 x 297 mm, so 210 / 25.4 * 300 = 2480.3 and 297 / 25.4 * 300 = 3507.9 round to 2480 x
// 3508; Legal is 14 inches long, 4200 pixels. An unknown PAPERSIZE such as a3 is no error but
// leaves the choice to the next source. LC_ALL goes before LC_PAPER, so Mexico's Letter beats
// Germany's A4. The option takes its name in any case of letters.
INSTANTIATE_TEST_SUITE_P(
    Sources, KelvoranPrnPaper,
    ::testing::Values(
        PaperCase{"NothingIsLetter", "", "", "2550 x 3300"},
        PaperCase{"PapersizeVariable", "PAPERSIZE=a4", "", "2480 x 3508"},
        PaperCase{"PapersizeFile", "KELVORAN_PAPERSIZE_FILE=papersize", "", "2480 x 3508"},
        PaperCase{"VariableBeforeFile", "PAPERSIZE=letter KELVORAN_PAPERSIZE_FILE=papersize", "",
                  "2550 x 3300"},
        PaperCase{"UnknownVariablePassedOver", "PAPERSIZE=a3 KELVORAN_PAPERSIZE_FILE=papersize", "",
                  "2480 x 3508"},
        PaperCase{"LocaleOfAnA4Country", "LC_PAPER=en_GB.UTF-8", "", "2480 x 3508"},
        PaperCase{"LocaleOfALetterCountry", "LC_ALL=es_MX.UTF-8 LC_PAPER=de_DE", "", "2550 x 3300"},
        PaperCase{"OptionWins", "PAPERSIZE=a4", "--paper letter", "2550 x 3300"},
        PaperCase{"LegalByOption", "", "--paper Legal", "2550 x 4200"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KelvoranPrn, CaptureOfAnEpsonAndAPclJobWritesAPagePerJob) {
  prn_test::Bytes capture = prn_test::EpsonDumpStream({"#.#.#", ".#.#."}, 5);
  const prn_test::Bytes pcl = prn_test::PclDumpStream({"########"}, 100);
  // The jobs follow each other with no marker between them, so the program has to notice the
  // change of printer language by itself.
  capture.insert(capture.end(), pcl.begin(), pcl.end());
  Write("plot.prn", capture);
  const Outcome run = Start("-v plot.prn");
  EXPECT_EQ(run.status, 0) << run.output;
  // The summary names both languages in the order they came and counts the pages together.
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
  // H and i are the two characters counted; the form feed ends the page. The line appears without
  // -v because something was left out, yet the status stays 0.
  EXPECT_EQ(run.output, "kelvoran-prn: ESC/P: 1 page; not drawn: 2 x text characters\n");
}

TEST_F(KelvoranPrn, UsageFaultsAndEmptyStreams) {
  const Outcome help = Start("--help");
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this checks how the text begins.
  EXPECT_EQ(help.output.rfind("Usage: kelvoran-prn", 0), 0u) << help.output;
  const Outcome bad_value = Start("--dpi 0 plot.prn");
  // Status 2 stands for a fault in the command line, 1 for a run that started and failed.
  EXPECT_EQ(bad_value.status, 2);
  // A bad option is one line and where to look, not the whole usage.
  EXPECT_EQ(bad_value.output,
            "kelvoran-prn: --dpi takes a whole number from 10 to 1200, not '0'\n"
            "Try 'kelvoran-prn --help' for more information.\n");
  const Outcome version = Start("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("kelvoran-prn 1.1.0\nCopyright (C) 2026 ", 0), 0u)
      << version.output;
  EXPECT_NE(version.output.find("License: MIT"), std::string::npos) << version.output;
  const Outcome missing = Start("missing.prn");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "kelvoran-prn: cannot read missing.prn: No such file or directory\n");
  // The standard input is read although no "-" is given, as it is not a terminal here. A stream
  // without a page counts as a failure.
  const Outcome empty = Start("< /dev/null");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.output, "kelvoran-prn: standard input: nothing was printed\n");
}

// A page is written as soon as its job has arrived, while the stream is still open.
TEST_F(KelvoranPrn, WritesEachPageWhileTheStreamGoesOn) {
  const std::string command =
      "cd '" + folder_.string() + "' && '" + program_.string() + "' -o page.png - 2>/dev/null";
  // Start can only read from the program; here the test has to feed it and decide when the stream
  // ends.
  std::FILE* pipe = popen(command.c_str(), "w");
  ASSERT_NE(pipe, nullptr);
  const prn_test::Bytes job = OneJob();
  std::fwrite(job.data(), 1, job.size(), pipe);
  // Without the flush the job would sit in this process's buffer and the program would have
  // nothing to print.
  std::fflush(pipe);
  bool written = false;
  // Waits at most 100 * 50 ms = 5 s and stops as soon as the page is there. The size check passes
  // over a file that has just been created but not yet filled.
  for (int tries = 0; tries < 100 && !written; ++tries) {
    usleep(50000);
    written = fs::exists(folder_ / "page.png") && fs::file_size(folder_ / "page.png") > 100;
  }
  EXPECT_TRUE(written) << "no page while the stream is open";
  std::fwrite(job.data(), 1, job.size(), pipe);
  // Closing the pipe ends the program's input, which lets it finish; pclose then waits for it.
  const int status = pclose(pipe);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_TRUE(fs::exists(folder_ / "page-2.png"));
}

TEST_F(KelvoranPrn, AFullDiskRemovesThePageAndSaysWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  fs::create_directories(folder_ / "disk");
  // A file system of 8 KiB is too small for the output, so the writes run into a real "No space
  // left on device".
  if (std::system(
          ("mount -t tmpfs -o size=8k tmpfs '" + (folder_ / "disk").string() + "' 2>/dev/null")
              .c_str()) != 0) {
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  Write("plot.prn", TwoJobs());
  const Outcome png = Start("-v -o disk/x.png plot.prn");
  const Outcome pdf = Start("-v -o disk/x.pdf plot.prn");
  // Looked up before the unmount, which makes the files vanish whether or not the program removed
  // them. The checks come after it, so that a failure cannot leave the mount in TearDown's way.
  const bool left = fs::exists(folder_ / "disk/x.png") || fs::exists(folder_ / "disk/x-2.png") ||
                    fs::exists(folder_ / "disk/x.pdf");
  EXPECT_EQ(std::system(("umount '" + (folder_ / "disk").string() + "'").c_str()), 0);
  EXPECT_EQ(png.status, 1);
  EXPECT_NE(png.output.find("cannot write disk/x.png: No space left on device\n"),
            std::string::npos)
      << png.output;
  EXPECT_EQ(pdf.status, 1);
  EXPECT_NE(pdf.output.find("cannot write disk/x.pdf: No space left on device\n"),
            std::string::npos)
      << pdf.output;
  EXPECT_EQ(pdf.output.find("wrote"), std::string::npos) << pdf.output;
  EXPECT_FALSE(left) << "a partial file was left";
}

// -v names a page once it is safely written: never one of a document that could not be.
TEST_F(KelvoranPrn, VerboseNamesNoPageOfAFailedDocument) {
  Write("plot.prn", TwoJobs());
  // On Linux each write to /dev/full fails as on a full disk. The name has no extension, so --to
  // has to ask for the PDF.
  const Outcome failed = Start("-v --to pdf -o /dev/full plot.prn");
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.output.find("cannot write /dev/full: No space left on device"),
            std::string::npos)
      << failed.output;
  EXPECT_EQ(failed.output.find("wrote"), std::string::npos) << failed.output;
  // The counterpart: the same input with a writable output does name its pages, so the missing
  // "wrote" above is due to the failure.
  const Outcome written = Start("-v -o x.pdf plot.prn");
  EXPECT_EQ(written.status, 0);
  EXPECT_NE(written.output.find("wrote a page of x.pdf"), std::string::npos) << written.output;
}

TEST_F(KelvoranPrn, UnreadableInputGivesTheReason) {
  Write("locked.prn", OneJob());
  fs::permissions(folder_ / "locked.prn", fs::perms::none);
  // Root reads any file; a run as nobody is refused as a user's would be.
  const std::string as_user =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  if (geteuid() == 0 && std::system("command -v setpriv >/dev/null") != 0) {
    GTEST_SKIP() << "no setpriv to run as another user";
  }
  // Only the program runs as the other user; the shell has already changed into the folder by
  // then.
  const Outcome run = Start("locked.prn", as_user);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "kelvoran-prn: cannot read locked.prn: Permission denied\n");
}

TEST_F(KelvoranPrn, DashWritesToTheStandardOutput) {
  Write("plot.prn", OneJob());
  // Makes the file that the piped document is compared with, so a failure here ends the test.
  ASSERT_EQ(Start("-o file.pdf plot.prn").status, 0);
  // The redirection takes the standard output away from the pipe, while messages still reach
  // `run.output`.
  ASSERT_EQ(Start("--to pdf -o - plot.prn > out.pdf").status, 0);
  // Equal bytes mean that nothing but the document went to the standard output, and that it does
  // not depend on the name of the output.
  EXPECT_EQ(Read("out.pdf"), Read("file.pdf"));
  EXPECT_FALSE(fs::exists(folder_ / "-"));
  Write("two.prn", TwoJobs());
  const Outcome png = Start("-o - two.prn > out.png");
  // PNG files cannot be strung together as pages, so the second page fails the run after the first
  // has gone out.
  EXPECT_EQ(png.status, 1);
  EXPECT_NE(png.output.find("the standard output takes one PNG page; page 2 needs --to pdf or a "
                            "file name"),
            std::string::npos)
      << png.output;
  // A PNG file starts with one byte above ASCII and then these three letters.
  EXPECT_EQ(Read("out.png").substr(1, 3), "PNG") << "the first page is there";
}

TEST_F(KelvoranPrn, ACounterKeepsEveryRunInAFileOfItsOwn) {
  Write("job.prn", OneJob());
  // An empty file takes number 2 before the first run.
  Write("print-002.pdf", {});
  for (int run = 0; run < 3; ++run) {
    // The 3 in %3n is the least number of digits, padded with zeros. The three runs take 001, 003
    // and 004, going round the file that is there.
    const Outcome outcome = Start("-v -o print-%3n.pdf - < job.prn");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
  }
  EXPECT_TRUE(fs::exists(folder_ / "print-001.pdf"));
  EXPECT_EQ(fs::file_size(folder_ / "print-002.pdf"), 0u) << "a taken number is skipped";
  EXPECT_TRUE(fs::exists(folder_ / "print-003.pdf"));
  EXPECT_TRUE(fs::exists(folder_ / "print-004.pdf"));
  // The quotes are for the shell, as the name holds a space. A plain %n is not padded, and -v
  // reports the name with the number filled in.
  const Outcome png = Start("-v -o 'job %n.png' job.prn");
  EXPECT_NE(png.output.find("wrote job 1.png"), std::string::npos) << png.output;
}

}  // namespace
