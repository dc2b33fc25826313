#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace pc {

// A BIOS key word: scan code in the high byte, character in the low byte. Extended keys
// (cursor keys, F-keys) have character 0 and only their scan code.
using KeyWord = std::uint16_t;

constexpr KeyWord MakeKeyWord(std::uint8_t scan_code, std::uint8_t character) {
  return static_cast<KeyWord>(scan_code << 8 | character);
}
constexpr std::uint8_t CharacterOf(KeyWord key) { return static_cast<std::uint8_t>(key & 0xFF); }
constexpr std::uint8_t ScanCodeOf(KeyWord key) { return static_cast<std::uint8_t>(key >> 8); }

// PC scan codes of the keys the hosts deliver by name; extended keys have only these.
namespace scan {
constexpr std::uint8_t kEscape = 0x01;
constexpr std::uint8_t kBackspace = 0x0E;
constexpr std::uint8_t kTab = 0x0F;  // Shift-Tab too, as an extended key
constexpr std::uint8_t kEnter = 0x1C;
constexpr std::uint8_t kSpace = 0x39;
constexpr std::uint8_t kF1 = 0x3B;  // F1 to F10 are 3Bh to 44h
constexpr std::uint8_t kF10 = 0x44;
constexpr std::uint8_t kHome = 0x47;
constexpr std::uint8_t kUp = 0x48;
constexpr std::uint8_t kPageUp = 0x49;
constexpr std::uint8_t kLeft = 0x4B;
constexpr std::uint8_t kRight = 0x4D;
constexpr std::uint8_t kEnd = 0x4F;
constexpr std::uint8_t kDown = 0x50;
constexpr std::uint8_t kPageDown = 0x51;
constexpr std::uint8_t kInsert = 0x52;
constexpr std::uint8_t kDelete = 0x53;
constexpr std::uint8_t kF11 = 0x85;
constexpr std::uint8_t kF12 = 0x86;
}  // namespace scan

// The characters of the control keys: the low byte of their key words.
namespace character {
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEscape = 0x1B;
}  // namespace character

constexpr KeyWord ExtendedKey(std::uint8_t scan_code) { return MakeKeyWord(scan_code, 0); }

// Whole key words of the keys the program acts on.
namespace key {
constexpr KeyWord kEnter = MakeKeyWord(scan::kEnter, character::kEnter);
constexpr KeyWord kEscape = MakeKeyWord(scan::kEscape, character::kEscape);
constexpr KeyWord kBackspace = MakeKeyWord(scan::kBackspace, character::kBackspace);
constexpr KeyWord kTab = MakeKeyWord(scan::kTab, character::kTab);
constexpr KeyWord kUp = ExtendedKey(scan::kUp);
constexpr KeyWord kDown = ExtendedKey(scan::kDown);
constexpr KeyWord kLeft = ExtendedKey(scan::kLeft);
constexpr KeyWord kRight = ExtendedKey(scan::kRight);
constexpr KeyWord kHome = ExtendedKey(scan::kHome);
constexpr KeyWord kEnd = ExtendedKey(scan::kEnd);
}  // namespace key

// The BIOS keyboard buffer, and the Ctrl-Break interrupt (1Bh) that a program may hook.
class KeyboardBuffer {
 public:
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void Push(KeyWord key) { keys_.push_back(key); }
  // Takes the oldest key word; the buffer must not be empty.
  KeyWord Pop();
  void Clear() { keys_.clear(); }

  // What the BIOS does on Ctrl-Break: the buffer is emptied, key word 0 is put in it, and
  // interrupt 1Bh is raised.
  void PressCtrlBreak();
  void HookCtrlBreak(std::function<void()> handler) { ctrl_break_handler_ = std::move(handler); }

 private:
  std::deque<KeyWord> keys_;
  std::function<void()> ctrl_break_handler_;
};

}  // namespace pc
