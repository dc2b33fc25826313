#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

using pc::MakeKeyWord;

constexpr DecodedKey Key(pc::KeyWord key) { return {DecodedKey::Kind::kKey, key}; }
constexpr DecodedKey Ext(std::uint8_t scan_code) { return Key(MakeKeyWord(scan_code, 0)); }
constexpr DecodedKey kCtrlBreak{DecodedKey::Kind::kCtrlBreak, 0};
constexpr DecodedKey kEscape = Key(MakeKeyWord(0x01, 0x1B));

struct Row {
  const char* label;
  std::string bytes;
  std::vector<DecodedKey> keys;
};

// Bytes fed in one read, with no time passing: what they give at once.
const std::vector<Row> kRows = {
    {"letter", "a", {Key(MakeKeyWord(0x1E, 'a'))}},
    {"shifted letter", "A", {Key(MakeKeyWord(0x1E, 'A'))}},
    {"digit and sign", "1!", {Key(MakeKeyWord(0x02, '1')), Key(MakeKeyWord(0x02, '!'))}},
    {"space", " ", {Key(MakeKeyWord(0x39, ' '))}},
    {"Enter is CR", "\r", {Key(MakeKeyWord(0x1C, '\r'))}},
    {"LF (typed ahead in cooked mode, or Ctrl-J) is Enter", "\n", {Key(MakeKeyWord(0x1C, '\r'))}},
    {"Backspace as BS", "\b", {Key(MakeKeyWord(0x0E, 0x08))}},
    {"Backspace as DEL", "\x7f", {Key(MakeKeyWord(0x0E, 0x08))}},
    {"Tab", "\t", {Key(MakeKeyWord(0x0F, '\t'))}},
    {"Ctrl-A", "\x01", {Key(MakeKeyWord(0x1E, 0x01))}},
    {"Ctrl-Z is a key, not a stop", "\x1a", {Key(MakeKeyWord(0x2C, 0x1A))}},
    {"Ctrl-C is Ctrl-Break", "\x03", {kCtrlBreak}},
    {"NUL is dropped", std::string(1, '\0'), {}},
    {"CSI Up", "\x1b[A", {Ext(0x48)}},
    {"CSI Down", "\x1b[B", {Ext(0x50)}},
    {"CSI Right", "\x1b[C", {Ext(0x4D)}},
    {"CSI Left", "\x1b[D", {Ext(0x4B)}},
    {"SS3 Up (application cursor keys)", "\x1bOA", {Ext(0x48)}},
    {"CSI Home", "\x1b[H", {Ext(0x47)}},
    {"CSI End", "\x1b[F", {Ext(0x4F)}},
    {"SS3 Home", "\x1bOH", {Ext(0x47)}},
    {"SS3 End", "\x1bOF", {Ext(0x4F)}},
    {"VT Home", "\x1b[1~", {Ext(0x47)}},
    {"VT End", "\x1b[4~", {Ext(0x4F)}},
    {"rxvt Home", "\x1b[7~", {Ext(0x47)}},
    {"Insert", "\x1b[2~", {Ext(0x52)}},
    {"Delete", "\x1b[3~", {Ext(0x53)}},
    {"PgUp", "\x1b[5~", {Ext(0x49)}},
    {"PgDn", "\x1b[6~", {Ext(0x51)}},
    {"F1 SS3", "\x1bOP", {Ext(0x3B)}},
    {"F4 SS3", "\x1bOS", {Ext(0x3E)}},
    {"F1 VT", "\x1b[11~", {Ext(0x3B)}},
    {"F5 VT", "\x1b[15~", {Ext(0x3F)}},
    {"F6 skips 16", "\x1b[17~", {Ext(0x40)}},
    {"F10", "\x1b[21~", {Ext(0x44)}},
    {"F11", "\x1b[23~", {Ext(0x85)}},
    {"F12", "\x1b[24~", {Ext(0x86)}},
    {"Linux console F1", "\x1b[[A", {Ext(0x3B)}},
    {"Linux console F5", "\x1b[[E", {Ext(0x3F)}},
    {"Ctrl-Up drops the modifier", "\x1b[1;5A", {Ext(0x48)}},
    {"Shift-Delete drops the modifier", "\x1b[3;2~", {Ext(0x53)}},
    {"Shift-F1 xterm", "\x1b[1;2P", {Ext(0x3B)}},
    {"unknown sequence is dropped", "\x1b[99~x", {Key(MakeKeyWord(0x2D, 'x'))}},
    {"bracketed paste marker dropped", "\x1b[200~", {}},
    {"two keys in one read", "\x1b[A\x1b[B", {Ext(0x48), Ext(0x50)}},
    {"Escape then Escape: the first is a key", "\x1b\x1b[A", {kEscape, Ext(0x48)}},
    // Alt and a key, sent as ESC and the key at once: the PC's extended key word, which no
    // prompt or menu takes for Escape and a letter.
    {"Alt and a letter", "\x1bx", {Ext(0x2D)}},
    {"Alt and a shifted letter", "\x1bZ", {Ext(0x2C)}},
    {"Alt and a digit", "\0331", {Ext(0x78)}},
    {"Alt and =", "\x1b=", {Ext(0x83)}},
    {"Alt and Enter", "\x1b\r", {Ext(0x1C)}},
    {"Alt and a key without an Alt code", "\033\001a", {Key(MakeKeyWord(0x1E, 'a'))}},
    {"UTF-8 e acute", "\xc3\xa9", {Key(MakeKeyWord(0, 0x82))}},
    {"UTF-8 box drawing", "\xe2\x95\x94", {Key(MakeKeyWord(0, 0xC9))}},
    {"UTF-8 outside code page 437 dropped",
     "\xe2\x82\xac"
     "a",
     {Key(MakeKeyWord(0x1E, 'a'))}},
    {"stray continuation byte dropped",
     "\x80"
     "a",
     {Key(MakeKeyWord(0x1E, 'a'))}},
    // A hostile or broken terminal's bytes: never typed, and what follows them still is.
    {"bytes that cannot start a key are dropped",
     "\xff\xfe\xc0\x80\xf8"
     "x",
     {Key(MakeKeyWord(0x2D, 'x'))}},
    {"a CSI with bytes no sequence has is skipped to its final byte",
     "\x1b[?62;\xff\xfe"
     "4cx",
     {Key(MakeKeyWord(0x2D, 'x'))}},
    {"DEL inside a CSI", "\x1b[1\x7f;5Ax", {Key(MakeKeyWord(0x2D, 'x'))}},
    {"an ESC cuts a CSI off and starts the next key", "\x1b[12;\x1b[A", {Ext(0x48)}},
    {"Ctrl-C inside a CSI is still Ctrl-Break", "\x1b[1;\x03", {kCtrlBreak}},
    {"a broken Linux console key", "\x1b[[\x1b[B", {Ext(0x50)}},
    {"an ESC ends a DCS without its ST", "\x1bP1;2q#0\x1b[A", {Ext(0x48)}},
    {"an ESC ends an APC without its ST", "\x1b_Gi=31;O\x1b[B", {Ext(0x50)}},
    {"an ESC ends an OSC without its BEL", "\x1b]11;rgb:0\x1b[C", {Ext(0x4D)}},
};

TEST(KeyDecoderTest, TableOfTerminalKeys) {
  for (const Row& row : kRows) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed(row.bytes, 1000), row.keys) << row.label;
    EXPECT_FALSE(decoder.deadline_ms()) << row.label << ": bytes held back";
    // The same bytes a read each, at the same time: the same keys.
    KeyDecoder split;
    std::vector<DecodedKey> keys;
    for (const char byte : row.bytes) {
      for (const DecodedKey& key : split.Feed(std::string(1, byte), 1000)) keys.push_back(key);
    }
    EXPECT_EQ(keys, row.keys) << row.label << ", a byte a read";
  }
}

TEST(KeyDecoderTest, LoneEscapeWaitsForItsTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b", 1000).empty());
  ASSERT_TRUE(decoder.deadline_ms());
  EXPECT_EQ(*decoder.deadline_ms(), 1000 + KeyDecoder::kEscapeTimeoutMs);
  EXPECT_TRUE(decoder.Expire(1000 + KeyDecoder::kEscapeTimeoutMs - 1).empty());
  EXPECT_EQ(decoder.Expire(1000 + KeyDecoder::kEscapeTimeoutMs), std::vector{kEscape});
  EXPECT_FALSE(decoder.deadline_ms());
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsWithinTimeoutIsOneKey) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b[", 1000).empty());
  EXPECT_TRUE(decoder.Feed("1", 1005).empty());
  EXPECT_EQ(decoder.Feed("5~", 1010), std::vector{Ext(0x3F)});
}

TEST(KeyDecoderTest, UnfinishedSequenceAfterTimeoutIsEscapeThenTypedKeys) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b[", 1000).empty());
  EXPECT_EQ(decoder.Expire(1000 + KeyDecoder::kEscapeTimeoutMs),
            (std::vector{kEscape, Key(MakeKeyWord(0x1A, '['))}));
}

TEST(KeyDecoderTest, UnfinishedUtf8WaitsThenIsDropped) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\xc3", 1000).empty());
  EXPECT_EQ(decoder.Feed("\xbc", 1001), std::vector{Key(MakeKeyWord(0, 0x81))});  // u umlaut
  EXPECT_TRUE(decoder.Feed("\xe2\x95", 2000).empty());
  EXPECT_TRUE(decoder.Expire(2000 + KeyDecoder::kEscapeTimeoutMs).empty());
  EXPECT_EQ(decoder.Feed("b", 3000), std::vector{Key(MakeKeyWord(0x30, 'b'))});
}

// What terminals send of their own: never a key, taken out whole, with the keys around it
// kept in order. Each row is typed as "a" + bytes + "b".
struct ReplyRow {
  const char* label;
  std::string bytes;
};
const std::vector<ReplyRow> kReplyRows = {
    {"sixel DCS whose q would be a hot letter", "\x1bP1;2q#0\x1b\\"},
    {"XTVERSION DCS", "\x1bP>|XTerm(379)\x1b\\"},
    {"OSC colour answer ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
    {"OSC title answer ended by BEL", "\x1b]l title\a"},
    {"kitty graphics APC", "\x1b_Gi=31;OK\x1b\\"},
    {"PM string", "\x1b^private q\x1b\\"},
    {"SOS string", "\x1bXstart of string q\x1b\\"},
    {"DA1 of kitty with an empty parameter", "\x1b[?62;c"},
    {"DA2", "\x1b[>1;4000;26c"},
    {"XTSMGRAPHICS geometry is no F4", "\x1b[?2;0;480;325S"},
    {"cell size report", "\x1b[6;20;9t"},
    {"text area report", "\x1b[4;500;720t"},
    {"cursor position report is no Shift-F3", "\x1b[12;5R"},
    {"SGR mouse press", "\x1b[<0;10;5M"},
    {"SGR mouse release", "\x1b[<0;10;5m"},
    {"X10 mouse report with raw bytes", "\x1b[M !!"},
    {"X10 mouse report with letters", "\x1b[M#qq"},
    {"urxvt mouse report", "\x1b[32;10;5M"},
    {"focus in", "\x1b[I"},
};

TEST(KeyDecoderTest, TerminalStringsAreNeverTyped) {
  const std::vector<DecodedKey> around = {Key(MakeKeyWord(0x1E, 'a')), Key(MakeKeyWord(0x30, 'b'))};
  for (const ReplyRow& row : kReplyRows) {
    KeyDecoder whole;
    EXPECT_EQ(whole.Feed("a" + row.bytes + "b", 1000), around) << row.label;
    EXPECT_EQ(whole.TakeReplies(), std::vector{row.bytes}) << row.label;
    // The same bytes one read per byte, a millisecond apart.
    KeyDecoder split;
    std::vector<DecodedKey> keys;
    const std::string typed = "a" + row.bytes + "b";
    for (std::size_t i = 0; i < typed.size(); ++i) {
      for (const DecodedKey& key : split.Feed(typed.substr(i, 1), 1000 + i)) keys.push_back(key);
    }
    EXPECT_EQ(keys, around) << row.label << ", split";
    EXPECT_EQ(split.TakeReplies(), std::vector{row.bytes}) << row.label << ", split";
    EXPECT_FALSE(split.deadline_ms()) << row.label << ": bytes held back";
  }
}

// A DCS answer split across two reads further apart than a lone Escape waits: the string has
// begun, so its bytes wait for its end instead of being typed.
TEST(KeyDecoderTest, StringSplitAcrossSlowReadsIsStillTakenOut) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1bP1;2", 1000).empty());
  EXPECT_TRUE(decoder.Expire(1000 + KeyDecoder::kEscapeTimeoutMs).empty());
  EXPECT_EQ(decoder.Feed("q#0\x1b", 1100), std::vector<DecodedKey>{});
  EXPECT_EQ(decoder.Feed("\\x", 1150), std::vector{Key(MakeKeyWord(0x2D, 'x'))});
  EXPECT_EQ(decoder.TakeReplies(), std::vector<std::string>{"\x1bP1;2q#0\x1b\\"});
  EXPECT_TRUE(decoder.TakeReplies().empty());
}

TEST(KeyDecoderTest, StringThatNeverEndsIsDroppedUntyped) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b_Gi=31;O", 1000).empty());
  ASSERT_TRUE(decoder.deadline_ms());
  EXPECT_EQ(*decoder.deadline_ms(), 1000 + KeyDecoder::kReplyTimeoutMs);
  EXPECT_TRUE(decoder.Expire(1000 + KeyDecoder::kReplyTimeoutMs).empty());
  EXPECT_FALSE(decoder.deadline_ms());
  EXPECT_EQ(decoder.Feed("q", 3000), std::vector{Key(MakeKeyWord(0x10, 'q'))});
}

// Alt and the letters that open a string, typed alone, are still keys once the Escape wait
// is over.
TEST(KeyDecoderTest, AltAndAStringIntroducerAloneIsAKey) {
  for (const char introducer : {'P', ']', '_', 'X'}) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.Feed(std::string("\x1b") + introducer, 1000).empty()) << introducer;
    EXPECT_EQ(decoder.Expire(1000 + KeyDecoder::kEscapeTimeoutMs).size(), 1u) << introducer;
    EXPECT_TRUE(decoder.TakeReplies().empty()) << introducer;
  }
}

// Answers awaited at start-up may come a byte at a time: an Escape then waits as long as the
// query does, and none of the answer is typed.
TEST(KeyDecoderTest, AwaitedAnswerThatComesSlowlyIsNotTyped) {
  const std::vector<std::string> answers = {"\x1b[6;20;10t", "\x1bP>|XTerm(379)\x1b\\",
                                            "\x1b[?63;1;2;4;6;9;15;16;22;28c"};
  std::string answer;
  for (const std::string& one : answers) answer += one;
  KeyDecoder decoder;
  decoder.ExpectReplies(1000, 250);
  std::vector<DecodedKey> keys;
  std::uint64_t now = 1000;
  for (const char byte : answer) {
    for (const DecodedKey& key : decoder.Feed(std::string(1, byte), now)) keys.push_back(key);
    now += 100;
    for (const DecodedKey& key : decoder.Expire(now - 1)) keys.push_back(key);
  }
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(decoder.TakeReplies(), answers);
  // After the device attributes nothing is awaited: a lone Escape is the key after its usual
  // wait, and a report cut short by a letter typed later is no longer held for it.
  EXPECT_TRUE(decoder.Feed("\x1b", now).empty());
  EXPECT_EQ(decoder.Expire(now + KeyDecoder::kEscapeTimeoutMs), std::vector{kEscape});
  EXPECT_TRUE(decoder.Feed("\x1b[12", now + 100).empty());
  EXPECT_EQ(decoder.Feed("a", now + 200), std::vector{Key(MakeKeyWord(0x1E, 'a'))});
}

// A string that keeps coming a byte at a time is still dropped in the end, untyped.
TEST(KeyDecoderTest, TricklingStringEndsAfterItsLongestTime) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1bP", 1000).empty());
  std::uint64_t now = 1000;
  for (; now < 1000 + KeyDecoder::kLongestReplyMs; now += 500) {
    EXPECT_TRUE(decoder.Feed("q", now).empty()) << now;
  }
  EXPECT_EQ(decoder.Feed("a", now), std::vector{Key(MakeKeyWord(0x1E, 'a'))});
  EXPECT_TRUE(decoder.TakeReplies().empty());
}

// Bytes that come after an unfinished sequence's time has passed are decided on their own,
// whether or not the host asked for the expiry in time.
TEST(KeyDecoderTest, LateBytesAreNotEatenByAnUnfinishedSequence) {
  KeyDecoder csi;
  EXPECT_TRUE(csi.Feed("\x1b[12", 1000).empty());
  EXPECT_EQ(csi.Feed("a", 1100), std::vector{Key(MakeKeyWord(0x1E, 'a'))});
  // An unfinished DCS holds letters for its time, but an Escape key ends it at once.
  KeyDecoder dcs;
  EXPECT_TRUE(dcs.Feed("\x1bP1;2q", 1000).empty());
  EXPECT_EQ(dcs.Feed("\x1b[A", 1200), std::vector{Ext(0x48)});
  EXPECT_EQ(dcs.Feed("b", 1300), std::vector{Key(MakeKeyWord(0x30, 'b'))});
  // And past its time, the letters after it are typed.
  KeyDecoder apc;
  EXPECT_TRUE(apc.Feed("\x1b_Gi=3", 1000).empty());
  EXPECT_EQ(apc.Feed("c", 1000 + KeyDecoder::kReplyTimeoutMs),
            std::vector{Key(MakeKeyWord(0x2E, 'c'))});
}

// A string of megabytes, in reads as a terminal gives them: held within a bound, dropped at
// its end, and the key after it typed.
TEST(KeyDecoderTest, HugeStringIsDroppedWithinABound) {
  for (const bool terminated : {true, false}) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.Feed("\x1bPq", 1000).empty());
    const std::string chunk(4096, '#');
    for (int i = 0; i < 256; ++i) EXPECT_TRUE(decoder.Feed(chunk, 1000).empty());
    // After its ST, a letter; cut off by an ESC, that ESC and the letter are Alt and it.
    const std::string end = terminated ? "\x1b\\x" : "\x1bx";
    const DecodedKey after = terminated ? Key(MakeKeyWord(0x2D, 'x')) : Ext(0x2D);
    EXPECT_EQ(decoder.Feed(end, 1000), std::vector{after}) << terminated;
    EXPECT_TRUE(decoder.TakeReplies().empty()) << terminated;
    EXPECT_FALSE(decoder.deadline_ms()) << terminated;
  }
}

}  // namespace
}  // namespace host
