/*
 * Checks that the protocol table agrees with the lookups by name and by protocol, that unknown
 * names give no value, and that kAuto leads to the fallback row.
 */
#include "picture/picture_protocols.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace picture {
namespace {

TEST(PictureProtocolsTest, EachRowIsFoundByItsNameInAnyCaseAndByItsProtocol) {
  std::set<int> preferences;
  for (const PictureProtocol& row : ProtocolRows()) {
    std::string upper(row.name);
    // Works for names made of lowercase letters alone; a digit or hyphen would become another
    // character and the lookup of `upper` would fail.
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(ProtocolNamed(row.name), row.protocol) << row.name;
    EXPECT_EQ(ProtocolNamed(upper), row.protocol) << upper;
    EXPECT_EQ(&ProtocolRow(row.protocol), &row) << row.name;
    // Rows may share preference 0, but a nonzero preference must be unique.
    EXPECT_TRUE(row.preference == 0 || preferences.insert(row.preference).second)
        << row.name << " shares its preference";
  }
  EXPECT_EQ(ProtocolNamed("Auto"), GraphicsProtocol::kAuto);
  EXPECT_EQ(ProtocolNamed("sixels"), std::nullopt);
  EXPECT_EQ(ProtocolNamed(""), std::nullopt);
  EXPECT_EQ(&ProtocolRow(GraphicsProtocol::kAuto), &FallbackProtocolRow());
  EXPECT_EQ(FallbackProtocolRow().protocol, GraphicsProtocol::kSymbols);
}

}  // namespace
}  // namespace picture
