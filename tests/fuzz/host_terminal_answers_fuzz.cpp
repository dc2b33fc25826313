// A terminal's answers from arbitrary bytes, as the start-up reads them: whatever they report,
// the picture planned for each protocol has a sane cell and an image within the bound, over
// terminals of any size the program takes, and no arithmetic overflows (UBSan).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/key_decoder.h"
#include "host/terminal/terminal_capabilities.h"
#include "picture/picture.h"

namespace {

void CheckPlan(const picture::TerminalGeometry& terminal) {
  for (const auto protocol :
       {picture::GraphicsProtocol::kSixel, picture::GraphicsProtocol::kKitty,
        picture::GraphicsProtocol::kIterm, picture::GraphicsProtocol::kSymbols}) {
    const picture::PicturePlan plan = picture::PlanPicture(terminal, protocol);
    if (!picture::SaneCell(plan.cell.width_px, plan.cell.height_px)) std::abort();
    const picture::PicturePlacement& place = plan.placement;
    if (place.rows < 0 || place.columns < 0 || place.rows >= terminal.rows ||
        place.columns > terminal.columns) {
      std::abort();
    }
    if (plan.drawn_in == picture::GraphicsProtocol::kSymbols) continue;
    if (std::int64_t{place.columns} * plan.cell.width_px > picture::kMaxPictureSidePx) std::abort();
    if (std::int64_t{place.rows} * plan.cell.height_px > picture::kMaxPictureSidePx) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // The first four bytes give the terminal's size in cells, the rest is what it answered.
  const int columns = 1 + (data[0] | data[1] << 8) % 1000;
  const int rows = 1 + (data[2] | data[3] << 8) % 1000;
  host::KeyDecoder decoder;
  decoder.ExpectReplies(0, 250);
  decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4), 0);
  decoder.Expire(1'000'000);
  host::TerminalAnswers answers;
  for (const std::string& reply : decoder.TakeReplies()) host::ReadCapabilityReply(reply, answers);

  picture::TerminalGeometry terminal;
  terminal.columns = columns;
  terminal.rows = rows;
  const picture::CellSize cell = host::AnsweredCell(answers, columns, rows);
  terminal.cell_width_px = cell.width_px;
  terminal.cell_height_px = cell.height_px;
  terminal.max_image_width_px = answers.max_sixel_width_px;
  terminal.max_image_height_px = answers.max_sixel_height_px;
  CheckPlan(terminal);
  // The raw numbers too, as a terminal's pixel size could give them.
  terminal.cell_width_px = answers.cell_width_px;
  terminal.cell_height_px = answers.cell_height_px;
  CheckPlan(terminal);
  terminal.cell_width_px = answers.text_width_px;
  terminal.cell_height_px = answers.text_height_px;
  CheckPlan(terminal);
  return 0;
}
