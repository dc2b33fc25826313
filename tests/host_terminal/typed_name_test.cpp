#include "host/typed_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_decoder.h"

namespace host {
namespace {

// The keys of a name, decoded as a terminal's would be: the characters the prompt gets.
std::string CharactersTyped(const std::string& keys) {
  KeyDecoder decoder;
  std::string characters;
  for (const DecodedKey& key : decoder.Feed(keys, 0)) {
    characters += static_cast<char>(key.key & 0xFF);
  }
  return characters;
}

TEST(KeysTypingName, ANameTypesAsItsUtf8BytesAndEnter) {
  std::string error;
  const auto keys = KeysTypingName("data/\xC3\xA9t\xC3\xA9 1.dat", 126, error);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(*keys, "data/\xC3\xA9t\xC3\xA9 1.dat\r");
  // é is 82h on the PC: every character arrives, then Enter.
  EXPECT_EQ(CharactersTyped(*keys), "data/\x82t\x82 1.dat\r");
}

TEST(KeysTypingName, RefusesWhatTypingWouldNotGiveBack) {
  struct Row {
    const char* label;
    std::string name;
    const char* error;
  };
  const std::string long_name(127, 'x');
  const std::vector<Row> rows = {
      {"Enter inside", "a\rb", "holds a character that cannot be typed at the prompt"},
      {"Escape", "a\x1b[Ab", "holds a character that cannot be typed at the prompt"},
      {"DEL", "a\x7f", "holds a character that cannot be typed at the prompt"},
      // U+263A is the PC's character 01h, which the line editor takes as Ctrl-A.
      {"a picture of a control code", "\xE2\x98\xBA.dat",
       "holds a character that cannot be typed at the prompt"},
      {"a character the PC lacks", "\xE2\x82\xAC.dat",
       "holds a character that cannot be typed at the prompt"},
      {"Latin-1", "\xE9t\xE9.dat", "is not UTF-8, so it cannot be typed at the prompt"},
      {"cut short", "caf\xC3", "is not UTF-8, so it cannot be typed at the prompt"},
      // 'A' written in three bytes: the file's name is those bytes, typing gives "A".
      {"an overlong form", "\xE0\x81\x81.dat", "is not UTF-8, so it cannot be typed at the prompt"},
      {"too long", long_name, "is longer than the prompt takes (126 characters)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::string error;
    EXPECT_FALSE(KeysTypingName(row.name, 126, error));
    EXPECT_EQ(error, row.error);
  }
}

TEST(KeysTypingName, TheLimitCountsCharactersNotBytes) {
  std::string error;
  std::string name;
  for (int i = 0; i < 126; ++i) name += "\xC3\xA9";
  EXPECT_TRUE(KeysTypingName(name, 126, error)) << error;
  EXPECT_TRUE(KeysTypingName("", 126, error)) << "an empty name is Enter, as typed";
}

}  // namespace
}  // namespace host
