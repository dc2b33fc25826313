#pragma once

namespace app {

// Where the prompts sit on the 80 x 25 text screen (where that screen sits on a terminal is
// host/terminal/terminal_layout.h). Every row is counted from the title row, at row 3.
inline constexpr int kTopRow = 3;

inline constexpr int kTitleRow = kTopRow;
inline constexpr int kTitleColumn = 10;
inline constexpr int kFileNameRow = kTopRow + 2;
inline constexpr int kCountsRow = kTopRow + 4;
inline constexpr int kCountsColumn = 5;
inline constexpr int kYVariablesRow = kTopRow + 8;
inline constexpr int kXVariableRow = kTopRow + 9;
inline constexpr int kVerticalLabelRow = kTopRow + 11;
inline constexpr int kHorizontalLabelRow = kTopRow + 12;
inline constexpr int kTitleEntryRow = kTopRow + 13;
inline constexpr int kVerticalRangeRow = kTopRow + 15;
inline constexpr int kHorizontalRangeRow = kTopRow + 16;
inline constexpr int kSeparatorRow = kTopRow + 18;
inline constexpr int kMessageRow = kTopRow + 19;
inline constexpr int kMessageColumn = 5;
// The data file report shows the faulty line here, below its message.
inline constexpr int kDataLineRow = kTopRow + 20;

}  // namespace app
