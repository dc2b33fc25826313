/*
 * Checks the table of printer models and the lookup by code against each other. Listed rows must
 * carry consecutive menu letters and unique codes that the lookup resolves to the same data. Codes
 * without a row are probed at both ends of the range, where the answer depends on the side of
 * seven they fall on.
 */
#include "hardcopy/printer_models.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PrinterModels, TheMenuRowsComeFirstLetteredAToHWhereTheTextShowsTheLetter) {
  std::string letters;
  bool menu_ended = false;
  for (const hardcopy::PrinterModel& model : hardcopy::PrinterModels()) {
    if (model.letter == 0) {
      menu_ended = true;
      EXPECT_TRUE(model.menu_text.empty()) << model.code;
      continue;
    }
    EXPECT_FALSE(menu_ended) << "code " << model.code << " is on the menu after an unlisted row";
    // Guarantees that positions 7 and 8, the letter and its dot, exist before they are cut out.
    ASSERT_GT(model.menu_text.size(), 8u) << model.code;
    EXPECT_EQ(model.menu_text.substr(7, 2), (std::string{model.letter, '.'})) << model.menu_text;
    letters += model.letter;
  }
  EXPECT_EQ(letters, "abcdefgh");
}

TEST(PrinterModels, EachCodeIsOneRowAndFindsItself) {
  std::set<int> codes;
  for (const hardcopy::PrinterModel& model : hardcopy::PrinterModels()) {
    // Insertion reports false for a code already in the set, which is how a duplicate row shows.
    EXPECT_TRUE(codes.insert(model.code).second) << "code " << model.code << " twice";
    const auto found = hardcopy::PrinterModelFor(model.code);
    ASSERT_TRUE(found.has_value()) << model.code;
    EXPECT_EQ(found->parameter, model.parameter) << model.code;
    EXPECT_EQ(found->language, model.language) << model.code;
  }
}

TEST(PrinterModels, AnUnlistedCodeBelowSevenIsAnEpsonWithoutABitImageAndSevenUpIsNone) {
  // A listed Epson code serves as the reference, so the language is compared without being named
  // here.
  const auto epson = hardcopy::PrinterModelFor(-1);
  ASSERT_TRUE(epson.has_value());
  for (const std::int16_t code : std::initializer_list<std::int16_t>{-5, -32768}) {
    const auto model = hardcopy::PrinterModelFor(code);
    ASSERT_TRUE(model.has_value()) << code;
    EXPECT_EQ(model->language, epson->language) << code;
    EXPECT_EQ(model->letter, 0) << code;
  }
  for (const std::int16_t code : std::initializer_list<std::int16_t>{7, 8, 13, 32767}) {
    EXPECT_FALSE(hardcopy::PrinterModelFor(code).has_value()) << code;
  }
}

}  // namespace
