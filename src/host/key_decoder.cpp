#include "host/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "pc/cp437.h"

namespace host {
namespace {

using pc::MakeKeyWord;
namespace scan = pc::scan;

// Escape sequences of the keys that have no character. Columns: the bytes after ESC, with
// xterm's modifier parameters taken out ("[1;5A" is looked up as "[A", "[3;2~" as "[3~"),
// and the PC key word. Several terminals' forms of the same key are listed, so a TERM that
// does not quite match the terminal still gives the right keys.
struct SequenceRow {
  std::string_view sequence;
  pc::KeyWord key;
};
constexpr pc::KeyWord Extended(std::uint8_t scan_code) { return MakeKeyWord(scan_code, 0); }
constexpr std::array<SequenceRow, 50> kSequences{{
    {"[A", Extended(scan::kUp)},
    {"[B", Extended(scan::kDown)},
    {"[C", Extended(scan::kRight)},
    {"[D", Extended(scan::kLeft)},
    {"[H", Extended(scan::kHome)},
    {"[F", Extended(scan::kEnd)},
    {"OA", Extended(scan::kUp)},
    {"OB", Extended(scan::kDown)},
    {"OC", Extended(scan::kRight)},
    {"OD", Extended(scan::kLeft)},
    {"OH", Extended(scan::kHome)},
    {"OF", Extended(scan::kEnd)},
    {"[1~", Extended(scan::kHome)},
    {"[2~", Extended(scan::kInsert)},
    {"[3~", Extended(scan::kDelete)},
    {"[4~", Extended(scan::kEnd)},
    {"[5~", Extended(scan::kPageUp)},
    {"[6~", Extended(scan::kPageDown)},
    {"[7~", Extended(scan::kHome)},
    {"[8~", Extended(scan::kEnd)},
    {"OP", Extended(scan::kF1)},
    {"OQ", Extended(scan::kF1 + 1)},
    {"OR", Extended(scan::kF1 + 2)},
    {"OS", Extended(scan::kF1 + 3)},
    {"[P", Extended(scan::kF1)},
    {"[Q", Extended(scan::kF1 + 1)},
    {"[R", Extended(scan::kF1 + 2)},
    {"[S", Extended(scan::kF1 + 3)},
    {"[11~", Extended(scan::kF1)},
    {"[12~", Extended(scan::kF1 + 1)},
    {"[13~", Extended(scan::kF1 + 2)},
    {"[14~", Extended(scan::kF1 + 3)},
    {"[15~", Extended(scan::kF1 + 4)},
    {"[17~", Extended(scan::kF1 + 5)},
    {"[18~", Extended(scan::kF1 + 6)},
    {"[19~", Extended(scan::kF1 + 7)},
    {"[20~", Extended(scan::kF1 + 8)},
    {"[21~", Extended(scan::kF10)},
    {"[23~", Extended(scan::kF11)},
    {"[24~", Extended(scan::kF12)},
    {"[[A", Extended(scan::kF1)},
    {"[[B", Extended(scan::kF1 + 1)},
    {"[[C", Extended(scan::kF1 + 2)},
    {"[[D", Extended(scan::kF1 + 3)},
    {"[[E", Extended(scan::kF1 + 4)},
    {"[Z", Extended(scan::kTab)},  // Shift-Tab
    {"OM", pc::key::kEnter},
    {"[E", Extended(0x4C)},  // keypad Enter, keypad 5
    {"Ou", Extended(0x4C)},
    {"[G", Extended(0x4C)},
}};

// Scan codes of the US keyboard, for the characters that have a key of their own. Each row
// is the characters of consecutive scan codes, unshifted and shifted, from `first_scan`.
struct ScanRow {
  std::uint8_t first_scan;
  std::string_view plain;
  std::string_view shifted;
};
constexpr std::array<ScanRow, 7> kScanRows{{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {scan::kSpace, " ", " "},
    {scan::kBackspace, "\b", "\b"},
    {scan::kTab, "\t", "\t"},
}};

std::uint8_t ScanCodeOfCharacter(char character) {
  for (const ScanRow& row : kScanRows) {
    for (const std::string_view keys : {row.plain, row.shifted}) {
      const auto at = keys.find(character);
      if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + at);
    }
  }
  return 0;
}

// The key word of a byte that stands alone: a printable ASCII character or a control key.
std::optional<DecodedKey> SingleByteKey(std::uint8_t byte) {
  if (byte == 0x03) return DecodedKey{DecodedKey::Kind::kCtrlBreak, 0};
  // Enter sends CR; a terminal still in cooked mode when it was typed made it LF, and Ctrl-J
  // is LF too. No PC key gives a lone LF the program would read otherwise, so both are Enter.
  // The Backspace key sends BS or DEL depending on the terminal.
  if (byte == '\r' || byte == '\n') {
    return DecodedKey{DecodedKey::Kind::kKey, pc::key::kEnter};
  }
  if (byte == 0x08 || byte == 0x7F) {
    return DecodedKey{DecodedKey::Kind::kKey, pc::key::kBackspace};
  }
  if (byte == '\t') return DecodedKey{DecodedKey::Kind::kKey, pc::key::kTab};
  if (byte >= 0x01 && byte <= 0x1A) {
    // Ctrl and a letter: the letter's key, the letter's place in the alphabet as character.
    const auto scan_code = ScanCodeOfCharacter(static_cast<char>('a' + byte - 1));
    return DecodedKey{DecodedKey::Kind::kKey, MakeKeyWord(scan_code, byte)};
  }
  if (byte >= 0x1C && byte <= 0x1F) return DecodedKey{DecodedKey::Kind::kKey, byte};
  if (byte >= 0x20 && byte < 0x7F) {
    return DecodedKey{DecodedKey::Kind::kKey,
                      MakeKeyWord(ScanCodeOfCharacter(static_cast<char>(byte)), byte)};
  }
  return std::nullopt;  // NUL (Ctrl-Space) has no PC character of its own
}

// Alt and a key: terminals send ESC and the key's character at once. On a PC that is an
// extended key word, the key's scan code with no character (the digit row's from 78h on),
// which the prompts and menus ignore. Alt and a key the PC keyboard has no Alt code for gives
// nothing.
std::optional<pc::KeyWord> AltKey(std::uint8_t byte) {
  if (byte == ' ') return MakeKeyWord(scan::kSpace, ' ');
  if (byte == '\r') return Extended(scan::kEnter);
  if (byte == 0x08 || byte == 0x7F) return Extended(scan::kBackspace);
  if (byte < 0x20 || byte > 0x7E) return std::nullopt;
  const std::uint8_t scan_code = ScanCodeOfCharacter(static_cast<char>(byte));
  constexpr std::uint8_t kDigitRowFirst = 0x02;
  constexpr std::uint8_t kDigitRowLast = 0x0D;
  constexpr std::uint8_t kAltDigitRowOffset = 0x76;
  if (scan_code >= kDigitRowFirst && scan_code <= kDigitRowLast) {
    return Extended(static_cast<std::uint8_t>(scan_code + kAltDigitRowOffset));
  }
  if (scan_code == 0) return std::nullopt;
  return Extended(scan_code);
}

std::optional<pc::KeyWord> LookUpSequence(std::string_view sequence) {
  for (const SequenceRow& row : kSequences) {
    if (row.sequence == sequence) return row.key;
  }
  return std::nullopt;
}

// "[1;5A" -> "[A", "[3;5~" -> "[3~", "O5P" -> "OP": the key without its modifiers. A
// modifier comes as the second parameter after a first of 1, or alone after SS3; other
// parameters belong to a report (a cursor position "[12;5R" is no Shift-F3), which gives
// an empty string.
std::string WithoutModifiers(std::string_view sequence) {
  const char introducer = sequence.front();
  const char final_byte = sequence.back();
  std::string_view parameters = sequence.substr(1, sequence.size() - 2);
  if (introducer == '[' && parameters.starts_with('[')) return std::string(sequence);
  std::string out(1, introducer);
  if (final_byte == '~') {
    out += parameters.substr(0, parameters.find(';'));
  } else if (introducer == '[' && !parameters.empty() && !parameters.starts_with("1;")) {
    return {};
  }
  out += final_byte;
  return out;
}

enum class Scan { kComplete, kIncomplete };

// What an escape sequence is.
enum class SequenceKind {
  kKey,    // a key's sequence, the Escape key or Alt and a key
  kReply,  // the terminal's own: a control string, a report, a mouse event
};

struct Sequence {
  std::size_t length = 0;
  SequenceKind kind = SequenceKind::kKey;
  // Broken (a CSI with bytes no sequence has, a string cut off by the next ESC): dropped
  // whole, neither a key nor a reply.
  bool malformed = false;
  // Unfinished: where its scan resumes once more bytes have come.
  std::size_t scanned = 0;
};

// ESC P (DCS), ESC ] (OSC), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a control string
// that runs to ST (ESC \); an OSC may end with BEL instead, as xterm's answers do.
bool OpensControlString(char byte) {
  return byte == 'P' || byte == ']' || byte == '_' || byte == '^' || byte == 'X';
}

// A CSI whose parameters begin with one of these is a report (device attributes "?62;c",
// SGR mouse "<0;3;4M", graphics attributes "?2;0;480;325S"): no key sends one.
bool IsPrivateMarker(char byte) { return byte >= '<' && byte <= '?'; }

bool IsFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

// The X10 mouse report is CSI M and three raw bytes: button, column and row.
constexpr std::size_t kX10MouseLength = 6;

// A string runs to its ST; any other ESC ends it unfinished (a terminal never sends one
// inside a string), and starts what comes next.
Scan ScanControlString(std::string_view bytes, std::size_t from, Sequence& sequence) {
  sequence.kind = SequenceKind::kReply;
  const bool bell_ends = bytes[1] == ']';
  for (std::size_t i = std::max<std::size_t>(from, 2); i < bytes.size(); ++i) {
    if (bell_ends && bytes[i] == '\a') {
      sequence.length = i + 1;
      return Scan::kComplete;
    }
    if (bytes[i] != '\x1b') continue;
    if (i + 1 == bytes.size()) {
      sequence.scanned = i;  // the byte after it decides
      return Scan::kIncomplete;
    }
    sequence.length = bytes[i + 1] == '\\' ? i + 2 : i;
    sequence.malformed = bytes[i + 1] != '\\';
    return Scan::kComplete;
  }
  sequence.scanned = bytes.size();
  return Scan::kIncomplete;
}

// A CSI ends at its final byte (40h-7Eh). A control byte breaks it off (ESC starts the next
// sequence, Ctrl-C is still Ctrl-Break); DEL and bytes of 80h and up make it malformed, and it
// is skipped to its final byte.
Scan ScanCsi(std::string_view bytes, std::size_t from, Sequence& sequence) {
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) return Scan::kIncomplete;
    const bool letter = IsFinalByte(static_cast<std::uint8_t>(bytes[3]));
    sequence.length = letter ? 4 : 3;
    sequence.malformed = !letter;
    return Scan::kComplete;
  }
  if (bytes.size() >= 3 && bytes[2] == 'M') {
    sequence.kind = SequenceKind::kReply;
    if (bytes.size() < kX10MouseLength) return Scan::kIncomplete;
    sequence.length = kX10MouseLength;
    return Scan::kComplete;
  }
  if (bytes.size() >= 3 && IsPrivateMarker(bytes[2])) sequence.kind = SequenceKind::kReply;
  for (std::size_t i = std::max<std::size_t>(from, 2); i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (IsFinalByte(byte) || byte < 0x20) {
      sequence.length = byte < 0x20 ? i : i + 1;
      // Once, at its end: whether a byte of the sequence is one no sequence has.
      for (std::size_t j = 2; j < i; ++j) {
        if (!IsParameterOrIntermediate(static_cast<std::uint8_t>(bytes[j]))) {
          sequence.malformed = true;
        }
      }
      if (byte < 0x20) sequence.malformed = true;
      return Scan::kComplete;
    }
  }
  sequence.scanned = bytes.size();
  return Scan::kIncomplete;
}

// The escape sequence at the start of `bytes` (which starts with ESC), or kIncomplete when
// more bytes are needed to know; `sequence.kind` is already known for an unfinished one
// once its first bytes tell. `from` is where an earlier scan of the same unfinished sequence
// stopped, so that a long one is scanned once. The Linux console's F1-F5 are ESC [ [ and one
// letter; SS3 takes digits of a modifier and one final byte.
Scan ScanSequence(std::string_view bytes, std::size_t from, Sequence& sequence) {
  sequence = {};
  if (bytes.size() < 2) return Scan::kIncomplete;
  if (bytes[1] == '[') return ScanCsi(bytes, from, sequence);
  // ESC and the string's introducer alone is Alt and that key until more bytes come.
  if (OpensControlString(bytes[1])) {
    if (bytes.size() < 3) return Scan::kIncomplete;
    return ScanControlString(bytes, from, sequence);
  }
  if (bytes[1] == 'O') {
    std::size_t i = std::max<std::size_t>(from, 2);
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
    if (i >= bytes.size()) {
      sequence.scanned = i;
      return Scan::kIncomplete;
    }
    sequence.length = i + 1;
    return Scan::kComplete;
  }
  // ESC ESC is the Escape key, then whatever the second one starts; ESC and any other byte
  // is Alt and that key.
  sequence.length = bytes[1] == '\x1b' ? 1 : 2;
  return Scan::kComplete;
}

// Length of the UTF-8 character whose lead byte is `byte`; 0 for a byte that cannot lead.
std::size_t Utf8Length(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return 2;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::vector<DecodedKey> KeyDecoder::Feed(std::string_view bytes, std::uint64_t now_ms) {
  std::vector<DecodedKey> keys;
  // What waited past its time is decided before these bytes join it: they came later.
  if (const auto deadline = deadline_ms(); deadline && now_ms >= *deadline) Decode(true, keys);
  if (pending_.empty()) pending_since_ms_ = now_ms;
  last_fed_ms_ = now_ms;
  pending_ += bytes;
  const std::size_t fed = pending_.size();
  Decode(false, keys);
  // What is left began in these bytes: its time starts now.
  if (pending_.size() < fed) pending_since_ms_ = now_ms;
  return keys;
}

void KeyDecoder::ExpectReplies(std::uint64_t now_ms, std::uint64_t escape_wait_ms) {
  replies_expected_until_ms_ = now_ms + kLongestReplyMs;
  reply_wait_ms_ = escape_wait_ms;
}

bool KeyDecoder::AwaitingReplies() const {
  return !pending_.empty() && pending_since_ms_ < replies_expected_until_ms_;
}

std::vector<DecodedKey> KeyDecoder::Expire(std::uint64_t now_ms) {
  std::vector<DecodedKey> keys;
  const auto deadline = deadline_ms();
  if (deadline && now_ms >= *deadline) Decode(true, keys);
  return keys;
}

std::optional<std::uint64_t> KeyDecoder::deadline_ms() const {
  if (pending_.empty()) return std::nullopt;
  if (pending_is_reply_) {
    return std::min(last_fed_ms_ + kReplyTimeoutMs, pending_since_ms_ + kLongestReplyMs);
  }
  // While answers are awaited, an Escape may be the first byte of one that comes slowly.
  return pending_since_ms_ +
         (AwaitingReplies() ? std::max(kEscapeTimeoutMs, reply_wait_ms_) : kEscapeTimeoutMs);
}

std::vector<std::string> KeyDecoder::TakeReplies() { return std::exchange(replies_, {}); }

void KeyDecoder::KeepReply(std::string_view reply) {
  // Device attributes answer last of all queries: nothing more is awaited after them.
  if (reply.starts_with("\x1b[?") && reply.ends_with('c')) replies_expected_until_ms_ = 0;
  if (replies_.size() >= kMaxKeptReplies) replies_.erase(replies_.begin());
  replies_.emplace_back(reply);
}

void KeyDecoder::Decode(bool force, std::vector<DecodedKey>& keys) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    const auto byte = static_cast<std::uint8_t>(rest.front());
    if (byte == pc::character::kEscape) {
      // Only the unfinished sequence held from the last call has been scanned before.
      const std::size_t from = at == 0 ? scanned_ : 0;
      Sequence sequence;
      if (ScanSequence(rest, from, sequence) == Scan::kIncomplete) {
        if (!force) {
          // While answers are awaited, a report that has begun may be one coming slowly.
          const bool awaited_report = AwaitingReplies() && rest[1] == '[' && rest.size() > 2;
          pending_is_reply_ = sequence.kind == SequenceKind::kReply || awaited_report;
          pending_.erase(0, at);
          scanned_ = sequence.scanned;
          TrimHeldSequence();
          return;
        }
        if (sequence.kind == SequenceKind::kReply || (rest[1] == '[' && rest.size() > 2)) {
          // A string or a report that never ended, a key's sequence that stopped short:
          // dropped whole, and nothing of it typed.
          at = pending_.size();
          break;
        }
        // The time is up: ESC and a string's introducer alone was Alt and that key; anything
        // else was the Escape key, and what follows is typed.
        sequence.length = rest.size() == 2 && OpensControlString(rest[1]) ? 2 : 1;
      }
      const std::size_t length = sequence.length;
      const bool trimmed = at == 0 && held_trimmed_;
      held_trimmed_ = false;
      scanned_ = 0;
      // A reply by its marker is kept here; one without a marker (the last branch) only once
      // it is no key.
      if (sequence.malformed || trimmed) {
        // dropped: no key, and no answer to read
      } else if (sequence.kind == SequenceKind::kReply) {  // NOLINT(bugprone-branch-clone)
        KeepReply(rest.substr(0, length));
      } else if (length == 1) {
        keys.push_back({DecodedKey::Kind::kKey, pc::key::kEscape});
      } else if (length == 2 && rest[1] != '[' && rest[1] != 'O') {
        if (const auto key = AltKey(static_cast<std::uint8_t>(rest[1]))) {
          keys.push_back({DecodedKey::Kind::kKey, *key});
        }
      } else if (const auto key = LookUpSequence(WithoutModifiers(rest.substr(1, length - 1)))) {
        keys.push_back({DecodedKey::Kind::kKey, *key});
      } else if (rest[1] == '[') {
        KeepReply(rest.substr(0, length));  // a report without a marker, as "8;25;80t"
      }
      at += length;
      force = false;
      continue;
    }
    if (byte < 0x80) {
      if (const auto key = SingleByteKey(byte)) keys.push_back(*key);
      ++at;
      continue;
    }
    const std::size_t length = Utf8Length(byte);
    if (length == 0) {
      ++at;
      continue;
    }
    if (rest.size() < length) {
      if (!force) break;
      at = pending_.size();  // an unfinished character that will not be finished
      break;
    }
    char32_t code_point = byte & (0xFFu >> (length + 1));
    bool valid = true;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<std::uint8_t>(rest[i]);
      if ((next & 0xC0) != 0x80) valid = false;
      code_point = code_point << 6 | (next & 0x3Fu);
    }
    if (!valid) {
      ++at;
      continue;
    }
    if (const auto code = pc::UnicodeToCp437(code_point)) {
      keys.push_back({DecodedKey::Kind::kKey, MakeKeyWord(0, *code)});
    }
    at += length;
  }
  pending_.erase(0, at);
  scanned_ = 0;
  held_trimmed_ = false;
  if (pending_.empty()) pending_is_reply_ = false;
}

void KeyDecoder::TrimHeldSequence() {
  // A sequence is held whole only up to a bound: past it, the bytes already scanned are
  // dropped (its start kept, which tells what it is), and so is the sequence at its end.
  if (scanned_ <= kMaxHeldSequenceBytes) return;
  pending_.erase(kKeptStartBytes, scanned_ - kKeptStartBytes);
  scanned_ = kKeptStartBytes;
  held_trimmed_ = true;
}

}  // namespace host
