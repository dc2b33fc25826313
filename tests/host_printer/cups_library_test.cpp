#include "host/printer/cups_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ::testing::HasSubstr;

// The reason a library that is not there gives names it, the package to install and what the
// dynamic loader said.
TEST(CupsLibraryTest, ALibraryThatIsNotThereIsNamedWithItsPackageAndTheLoadersWords) {
  const host::CupsLibrary library = host::LoadCupsLibrary("libkelvoran-no-such-cups.so.9");
  EXPECT_FALSE(library.loaded());
  EXPECT_THAT(library.failure,
              HasSubstr("cannot load libkelvoran-no-such-cups.so.9, the CUPS client library "
                        "(Debian package libcups2)"));
  EXPECT_THAT(library.failure,
              HasSubstr("libkelvoran-no-such-cups.so.9: cannot open shared object file"));
  EXPECT_EQ(library.calls.cupsServer, nullptr);
}

// A library that loads but is not libcups (zlib) lacks the first call looked up, which is named.
TEST(CupsLibraryTest, ALibraryWithoutTheCallsIsRefusedNamingTheCallItLacks) {
  const host::CupsLibrary library = host::LoadCupsLibrary("libz.so.1");
  EXPECT_FALSE(library.loaded());
  EXPECT_THAT(library.failure, HasSubstr("libz.so.1, the CUPS client library (Debian package "
                                         "libcups2), lacks a call this program makes: cupsServer"));
  EXPECT_THAT(library.failure, HasSubstr("undefined symbol: cupsServer"));
  EXPECT_EQ(library.calls.cupsServer, nullptr) << "a refused library's calls must not be kept";
}

// The real library: every call is resolved (the last one looked up too), and a call through
// the table is the library's own, which reads the server from the environment.
TEST(CupsLibraryTest, TheRealLibraryResolvesEveryCallToTheLibrarysOwn) {
  const host::CupsLibrary& library = host::ProcessCups();
  ASSERT_TRUE(library.loaded()) << library.failure;
  EXPECT_EQ(&host::ProcessCups(), &library) << "loaded once for the process";
  EXPECT_NE(library.calls.cupsCancelJob2, nullptr);
  const char* saved = std::getenv("CUPS_SERVER");
  const std::string before = saved != nullptr ? saved : "";
  ::setenv("CUPS_SERVER", "/kelvoran/test/cups.sock", 1);
  EXPECT_STREQ(library.calls.cupsServer(), "/kelvoran/test/cups.sock");
  EXPECT_EQ(library.calls.cupsGetOption("media", 0, nullptr), nullptr);
  if (saved != nullptr) {
    ::setenv("CUPS_SERVER", before.c_str(), 1);
  } else {
    ::unsetenv("CUPS_SERVER");
  }
}

}  // namespace
