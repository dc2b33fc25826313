/*
 * Checks the example data files, both through whole sessions and by loading them directly. The
 * session test answers the prompts in order and compares the counts shown on screen; the others
 * use Load to scan a file into a matrix and compare its contents. Cases and variables in the
 * matrix count from 1.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/data_loader.h"
#include "app/temp_folder.h"
#include "sessions/session_support.h"

namespace session {
namespace {

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps each CR LF as two bytes, which the line-end test relies on.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

records::DataMatrix Load(const std::string& path) {
  pc::TextFile file;
  EXPECT_EQ(file.Open(path), 0) << path;
  records::DataMatrix data;
  std::string line;
  // A failed check here is only recorded, so the matrix is returned even when the scan reports a
  // fault.
  EXPECT_EQ(app::ScanDataFile(file, data, line).fault, app::DataFault::kNone) << path;
  return data;
}

TEST(ExamplesSession, ShowTheirCounts) {
  const struct {
    const char* file;
    const char* variables;
    const char* cases;
  } examples[] = {
      {"iris.dat", "5", "150"},
      {"anscombe.dat", "8", "11"},
      {"wine.dat", "10", "178"},
  };
  for (const auto& example : examples) {
    SCOPED_TRACE(example.file);
    Session session;
    session.Line(ExamplePath(example.file)).Line("1 2").Line("3");
    // Five empty answers take the prompts between the choice of variables and the plot.
    session.Line("").Line("").Line("").Line("").Line("").ThenQuitAfterThePlot();
    EXPECT_EQ(session.Run(), 0);
    EXPECT_EQ(session.EntryRow(8), std::string("       No. vars :  ") + example.variables);
    EXPECT_EQ(session.EntryRow(9), std::string("       No. cases:  ") + example.cases);
    EXPECT_TRUE(session.Messages().empty());
  }
}

TEST(ExamplesSession, IrisHoldsThePublishedMeasurements) {
  const records::DataMatrix iris = Load(ExamplePath("iris.dat"));
  const double first[] = {5.1, 3.5, 1.4, 0.2, 0};
  const double last[] = {5.9, 3.0, 5.1, 1.8, 2};
  for (int v = 1; v <= 5; ++v) {
    // The comparison is exact, so the loader must give the same double as the compiler does for
    // the same decimal.
    EXPECT_EQ(iris.at(1, v), first[v - 1]);
    EXPECT_EQ(iris.at(150, v), last[v - 1]);
  }
  double petal_length_sum = 0;
  for (int c = 1; c <= 150; ++c) petal_length_sum += iris.at(c, 3);
  EXPECT_NEAR(petal_length_sum / 150, 3.758, 0.0005);
}

TEST(ExamplesSession, LfAndCrLfLineEndsLoadTheSameMatrix) {
  app_test::TempFolder folder;
  for (const char* name : {"iris.dat", "anscombe.dat", "wine.dat"}) {
    SCOPED_TRACE(name);
    const std::string crlf = ReadBytes(ExamplePath(name));
    // Without CR LF in the example the two copies would be the same and the comparison would show
    // nothing.
    ASSERT_NE(crlf.find("\r\n"), std::string::npos);
    std::string lf;
    for (const char c : crlf) {
      if (c != '\r') lf.push_back(c);
    }
    const records::DataMatrix from_crlf = Load(folder.Write("crlf.dat", crlf));
    const records::DataMatrix from_lf = Load(folder.Write("lf.dat", lf));
    EXPECT_EQ(from_lf.VariableCount, from_crlf.VariableCount);
    EXPECT_EQ(from_lf.CaseCount, from_crlf.CaseCount);
    EXPECT_EQ(from_lf.values, from_crlf.values);
  }
}

}  // namespace
}  // namespace session
