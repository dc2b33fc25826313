#include "virtual_printer/pcl_raster.h"

#include <algorithm>

namespace prn {
namespace {

void Append(std::vector<std::uint8_t>& row, std::uint8_t byte, std::size_t count) {
  count = std::min(count, kMaxRasterRowBytes - row.size());
  row.insert(row.end(), count, byte);
}

void DecodeRunLength(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& row) {
  // Pairs of (repeat count - 1, byte); an odd last byte has no partner and is ignored.
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    Append(row, data[i + 1], std::size_t{data[i]} + 1);
  }
}

void DecodePackBits(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& row) {
  std::size_t i = 0;
  while (i < data.size()) {
    const auto control = static_cast<std::int8_t>(data[i++]);
    if (control >= 0) {
      // control + 1 literal bytes follow.
      const std::size_t count = std::min<std::size_t>(std::size_t(control) + 1, data.size() - i);
      for (std::size_t k = 0; k < count; ++k) Append(row, data[i + k], 1);
      i += count;
    } else if (control != -128 && i < data.size()) {
      // The next byte 1 - control times; -128 is a no-op.
      Append(row, data[i++], static_cast<std::size_t>(1 - control));
    }
  }
}

void DecodeDeltaRow(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& row) {
  // Each command byte: bits 7-5 the count of replacement bytes less one, bits 4-0 the
  // offset from the byte after the last one replaced; offset 31 continues in the following
  // bytes, adding each until one is below 255.
  std::size_t column = 0;
  std::size_t i = 0;
  while (i < data.size()) {
    const std::uint8_t command = data[i++];
    const std::size_t count = static_cast<std::size_t>(command >> 5) + 1;
    std::size_t offset = command & 0x1F;
    if (offset == 31) {
      while (i < data.size()) {
        const std::uint8_t more = data[i++];
        offset += more;
        if (more != 255) break;
      }
    }
    column += offset;
    for (std::size_t k = 0; k < count && i < data.size(); ++k, ++column) {
      const std::uint8_t byte = data[i++];
      if (column >= kMaxRasterRowBytes) continue;
      if (column >= row.size()) row.resize(column + 1, 0);
      row[column] = byte;
    }
  }
}

}  // namespace

bool DecodeRasterRow(int method, std::span<const std::uint8_t> data,
                     std::vector<std::uint8_t>& row) {
  switch (method) {
    case 0:
      data = data.first(std::min(data.size(), kMaxRasterRowBytes));
      row.assign(data.begin(), data.end());
      return true;
    case 1:
      row.clear();
      DecodeRunLength(data, row);
      return true;
    case 2:
      row.clear();
      DecodePackBits(data, row);
      return true;
    case 3:
      DecodeDeltaRow(data, row);
      return true;
    default:
      row.clear();
      return false;
  }
}

}  // namespace prn
