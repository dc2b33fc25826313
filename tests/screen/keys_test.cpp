/*
 * Checks how keys given to the emulated machine come back from GetKey and KeyWaiting. A plain key
 * takes one read and an extended key two, with the second half counted as waiting. When no key is
 * buffered the read goes to the host, which also delivers Ctrl-Break; that ends the run as an
 * exception.
 */
#include <gtest/gtest.h>

#include "pc/program_end.h"
#include "screen/screen_fixture.h"

namespace {

using screen_test::ScreenFixture;

TEST_F(ScreenFixture, AnExtendedKeyReadsAsZeroThenItsScanCode) {
  const std::uint8_t scan_codes[] = {pc::scan::kUp, pc::scan::kDown, pc::scan::kHome, pc::scan::kF1,
                                     pc::scan::kDelete};
  for (const std::uint8_t scan_code : scan_codes) {
    host.Extended(scan_code);
    EXPECT_EQ(screen.GetKey(), 0) << int{scan_code};
    EXPECT_TRUE(screen.KeyWaiting()) << "the scan code is pending";
    EXPECT_EQ(screen.GetKey(), scan_code);
  }
}

TEST_F(ScreenFixture, KeyWaitingSeesTheBiosBufferWithoutTakingTheKey) {
  EXPECT_FALSE(screen.KeyWaiting());
  machine.keyboard.Push(pc::MakeKeyWord(0x1E, 'a'));
  EXPECT_TRUE(screen.KeyWaiting());
  EXPECT_EQ(screen.GetKey(), 'a');
  EXPECT_FALSE(screen.KeyWaiting());
}

TEST_F(ScreenFixture, GetKeyWaitsThroughTheHost) {
  host.Type("q");
  EXPECT_EQ(screen.GetKey(), 'q');
  EXPECT_EQ(host.snapshots().size(), 1u) << "the user saw the screen while it waited";
}

TEST_F(ScreenFixture, CtrlBreakEndsTheRunAtTheNextKeyRead) {
  screen.Write("Press a key");
  // The key typed before the break is still delivered; the break takes effect on the read after
  // it.
  host.Type("a").CtrlBreak();
  EXPECT_EQ(screen.GetKey(), 'a');
  try {
    screen.GetKey();
    FAIL() << "the run went on after Ctrl-Break";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.status(), 255);
  }
  EXPECT_EQ(host::TextAt(machine.text, 1, 1, 14), "Press a key^C ");
  EXPECT_EQ(Cursor(), (std::pair{1, 0}));
}

}  // namespace
