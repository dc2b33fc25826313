#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu_text.h"
#include "pc/heap.h"
#include "screen/direct_screen.h"
#include "screen/text_screen.h"

namespace menu {

using FrameSet = screen::FrameSet;

// Attributes of the parts of a menu window.
struct ColourSet {
  std::uint8_t frame;
  std::uint8_t title;
  std::uint8_t item;
  std::uint8_t selected;
  std::uint8_t hot_letter;
  std::uint8_t help;
  friend bool operator==(const ColourSet&, const ColourSet&) = default;
};

// Yellow frame, yellow on green title, cyan items, yellow on blue bar, light cyan hot letters,
// yellow help line; all on black unless said.
constexpr ColourSet kStandardColours{0x0E, 0x2E, 0x03, 0x1E, 0x0B, 0x0E};
// Code page 437 double lines.
constexpr FrameSet kDoubleFrame{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
// Six FFh characters mark a menu drawn without a frame (and without a title).
constexpr FrameSet kFrameless{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The hardware cursor is switched off while a menu waits for keys.
constexpr bool kHideCursorWhileActive = true;

// Heap sizes of the records as the program lays them out in memory.
constexpr std::size_t kMenuSystemBytes = 49;
constexpr std::size_t kMenuBytes = 43;
constexpr std::size_t kMenuItemBytes = 27;
constexpr std::size_t kStackNodeBytes = 8;

enum class Orientation : std::uint8_t { kVertical = 0, kHorizontal = 1 };

// Key codes as RunMenu reads them: a character, or an extended key's scan code with bit 7 set.
using KeySet = std::bitset<256>;

// Turns an item's padded display text into the text shown; gets the item's code too.
using ItemTextFilter = std::function<std::string(std::string_view text, std::int32_t code)>;

struct Menu;

struct MenuItem {
  // Row offset from y1 in a vertical menu, column offset from x1 in a horizontal one.
  std::uint8_t position = 0;
  // 1-based index of the hot letter in the text; 0 for none.
  std::uint8_t hot_letter_position = 0;
  std::int32_t code = 0;
  HeapText text = nullptr;
  HeapText help = nullptr;
  MenuItem* next = nullptr;
  MenuItem* previous = nullptr;
  Menu* submenu = nullptr;
  bool added = false;
};

struct Menu {
  // The window, frame included; 1-based absolute columns and rows.
  std::uint8_t x1 = 0;
  std::uint8_t y1 = 0;
  std::uint8_t x2 = 0;
  std::uint8_t y2 = 0;
  // Screen row of the help line; 0 for none.
  std::uint8_t help_row = 0;
  Orientation orientation = Orientation::kVertical;
  FrameSet frame{};
  ColourSet colours{};
  bool frameless = false;
  HeapText title = nullptr;
  MenuItem* first_item = nullptr;
  MenuItem* last_item = nullptr;
  MenuItem* current_item = nullptr;
  // What the window and the help row covered while the menu is open.
  screen::RegionBuffer saved_screen;
  screen::RegionBuffer saved_help_line;

  // 1 for a framed menu, 0 for a frameless one.
  int frame_width() const { return frameless ? 0 : 1; }
};

struct MenuSystem {
  Menu* root_menu = nullptr;
  // The open-menu stack, innermost last; each node is accounted on the heap.
  std::vector<Menu*> open_menus;
  ItemTextFilter item_text_filter;
  KeySet exit_keys;
  bool displayed = false;

  // The menu on top of the open-menu stack; nullptr when the stack is empty.
  Menu* current_menu() const { return open_menus.empty() ? nullptr : open_menus.back(); }
};

// The menu unit's state: the services it draws and reads keys with, the heap its records are
// accounted on, the unit-wide error flag, and the storage of every record it has made. Records
// are never released, so pointers to them stay valid for the life of the unit.
struct MenuUnit {
  // The heap is the machine's.
  MenuUnit(screen::TextScreen& text_screen, screen::DirectScreen& direct_screen)
      : text_screen(text_screen), direct_screen(direct_screen), heap(text_screen.machine().heap) {}
  MenuUnit(const MenuUnit&) = delete;
  MenuUnit& operator=(const MenuUnit&) = delete;

  screen::TextScreen& text_screen;
  screen::DirectScreen& direct_screen;
  pc::Heap& heap;

  // Set by any lack of memory (records, texts, saved screens) and never cleared.
  bool error = false;
  MenuSystem* under_construction = nullptr;
  // The filter of the system being run, for redraws.
  const ItemTextFilter* filter_in_use = nullptr;

  std::deque<MenuSystem> systems;
  std::deque<Menu> menus;
  std::deque<MenuItem> items;
  std::deque<std::string> texts;
};

// A heap text of `text` (cut to 255 characters) when the largest free heap block holds
// length + 1 bytes, else nil. An empty text still takes one byte.
HeapText NewText(MenuUnit& unit, std::string_view text);

// A new system, which becomes the system under construction; nullptr once the unit has failed
// or when its record does not fit.
MenuSystem* NewMenuSystem(MenuUnit& unit, const KeySet& exit_keys, ItemTextFilter filter);
// Starts a menu in the system under construction: the top menu, or the submenu of the item
// added last when a menu is already being built.
void AddMenu(MenuUnit& unit, std::uint8_t x1, std::uint8_t y1, std::uint8_t help_row,
             Orientation orientation, const FrameSet& frame, const ColourSet& colours,
             std::string_view title);
// Appends an item to the menu being built and grows the window to hold it.
void AddItem(MenuUnit& unit, std::string_view text, std::uint8_t position,
             std::uint8_t hot_letter_position, std::int32_t code, std::string_view help);
// Ends the menu being built.
void EndMenu(MenuUnit& unit);
// Highlights the first item of every menu of the system.
void ResetSelection(MenuUnit& unit, MenuSystem* system);

}  // namespace menu
