#include "host/terminal/cursor_shift.h"

#include <charconv>
#include <initializer_list>
#include <vector>

namespace host {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';

bool IsParameterByte(char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediateByte(char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsFinalByte(char byte) { return byte >= 0x40 && byte <= 0x7E; }

// A control sequence longer than this is no cursor move: it goes on as it came.
constexpr std::size_t kLongestSequence = 64;

// The numbers of "n;n;...", each left out as 0; nothing when other bytes are among them (a
// private marker such as "?", an intermediate byte).
bool ParseNumbers(std::string_view parameters, std::vector<int>& numbers) {
  numbers.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(parameters.find(';', start), parameters.size());
    int value = 0;
    if (end > start) {
      const auto [stop, error] =
          std::from_chars(parameters.data() + start, parameters.data() + end, value);
      if (error != std::errc{} || stop != parameters.data() + end) return false;
    }
    numbers.push_back(value);
    if (end == parameters.size()) return true;
    start = end + 1;
  }
}

// A 1-based position as a terminal reads it: 0 and a left-out number mean 1.
int Position(int number) { return number < 1 ? 1 : number; }

// A capability with its padding ("$<5>") taken out, as the library sends it.
std::string WithoutPadding(std::string_view capability) {
  std::string out;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      const std::size_t end = capability.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

bool OneOf(const std::string& capability, std::initializer_list<std::string_view> forms) {
  const std::string sent = WithoutPadding(capability);
  for (const std::string_view form : forms) {
    if (sent == form) return true;
  }
  return false;
}

}  // namespace

void CursorShift::SetOrigin(int top_row, int left_column) {
  top_row_ = top_row;
  left_column_ = left_column;
}

void CursorShift::AppendToLeftColumn(std::string& out) const {
  if (left_column_ > 0) out += "\x1b[" + std::to_string(left_column_) + "C";
}

void CursorShift::EndControlSequence(char final_byte, std::string& out) {
  std::vector<int> numbers;
  const bool moves = final_byte == 'H' || final_byte == 'f' || final_byte == 'd' ||
                     final_byte == 'G' || final_byte == '`' || final_byte == 'r';
  if ((top_row_ == 0 && left_column_ == 0) || !moves || !ParseNumbers(sequence_, numbers)) {
    out += "\x1b[" + sequence_ + final_byte;
    return;
  }
  std::string moved;
  switch (final_byte) {
    case 'H':
    case 'f':
      if (numbers.size() > 2) break;
      numbers.resize(2, 0);
      moved = std::to_string(Position(numbers[0]) + top_row_) + ";" +
              std::to_string(Position(numbers[1]) + left_column_);
      break;
    case 'd':
      if (numbers.size() == 1) moved = std::to_string(Position(numbers[0]) + top_row_);
      break;
    case 'G':
    case '`':
      if (numbers.size() == 1) moved = std::to_string(Position(numbers[0]) + left_column_);
      break;
    default:  // 'r': only both rows named; a bottom left out is the terminal's, not ours
      if (numbers.size() == 2 && numbers[1] > 0) {
        moved = std::to_string(Position(numbers[0]) + top_row_) + ";" +
                std::to_string(numbers[1] + top_row_);
      }
      break;
  }
  out += "\x1b[" + (moved.empty() ? sequence_ : moved) + final_byte;
}

void CursorShift::Shift(std::string_view bytes, std::string& out) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char byte = bytes[i];
    switch (state_) {
      case State::kText: {
        // Text runs to the next escape or carriage return, in one piece.
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != kEscape && bytes[end] != '\r') ++end;
        out.append(bytes.substr(i, end - i));
        if (end == bytes.size()) return;
        i = end;
        if (bytes[i] == '\r') {
          out += '\r';
          AppendToLeftColumn(out);
        } else {
          state_ = State::kEscape;
        }
        break;
      }
      case State::kEscape:
        if (byte == '[') {
          sequence_.clear();
          state_ = State::kControlSequence;
        } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
          out += kEscape;
          out += byte;
          state_ = State::kString;
        } else if (byte == kEscape) {
          out += kEscape;
        } else {
          out += kEscape;
          out += byte;
          if (byte == 'E') AppendToLeftColumn(out);
          state_ = State::kText;
        }
        break;
      case State::kControlSequence:
        if ((IsParameterByte(byte) || IsIntermediateByte(byte)) &&
            sequence_.size() < kLongestSequence) {
          sequence_ += byte;
        } else if (IsFinalByte(byte)) {
          EndControlSequence(byte, out);
          state_ = State::kText;
        } else {
          // Not a control sequence after all: what came goes on, and the byte is read again.
          out += "\x1b[" + sequence_;
          state_ = State::kText;
          --i;
        }
        break;
      case State::kString:
        out += byte;
        if (byte == kBell) {
          state_ = State::kText;
        } else if (byte == kEscape) {
          out.pop_back();
          state_ = State::kStringEscape;
        }
        break;
      case State::kStringEscape:
        if (byte == '\\') {
          out += "\x1b\\";
          state_ = State::kText;
        } else {
          // The string ended without its terminator: the escape begins what comes next.
          state_ = State::kEscape;
          --i;
        }
        break;
    }
  }
}

bool CursorShiftMoves(const CursorMoves& moves) {
  return OneOf(moves.cursor_address, {"\x1b[%i%p1%d;%p2%dH"}) &&
         OneOf(moves.cursor_home, {"", "\x1b[H"}) && OneOf(moves.carriage_return, {"", "\r"}) &&
         OneOf(moves.column_address, {"", "\x1b[%i%p1%dG", "\x1b[%i%p1%d`"}) &&
         OneOf(moves.row_address, {"", "\x1b[%i%p1%dd"}) &&
         OneOf(moves.scroll_region, {"", "\x1b[%i%p1%d;%p2%dr"}) &&
         OneOf(moves.newline, {"",
                               "\x1b"
                               "E",
                               "\r\n", "\r\x1b[S"}) &&
         moves.lower_left.empty() && moves.memory_address.empty();
}

}  // namespace host
