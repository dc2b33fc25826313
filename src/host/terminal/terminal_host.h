#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/host_settings.h"
#include "host/key_decoder.h"
#include "host/printer/printer_waiter.h"
#include "host/terminal/last_screen.h"
#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/terminal_layout.h"
#include "pc/framebuffer.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "picture/colours.h"
#include "picture/picture_geometry.h"

namespace picture {
class PicturePainter;
}  // namespace picture

namespace host {

class SignalGuard;

// Which terminal to use and how to show graphics on it.
struct TerminalOptions {
  int input_fd = 0;
  int output_fd = 1;
  // The terminal type; nullptr takes TERM from the environment.
  const char* terminal_type = nullptr;
  picture::GraphicsProtocol graphics = picture::GraphicsProtocol::kAuto;
  ColourSetting colour = ColourSetting::kColour;
};

// The emulated PC shown in a real terminal: the text screen drawn cell by cell through
// ncurses, graphics modes through the picture painter, keys read from the terminal in raw
// mode and decoded into PC key words. The terminal is given back exactly as it was found on
// every way out: Shutdown, the destructor, and terminating signals. While the printer keeps
// the program waiting, the keyboard is still read: Ctrl-C gives the print up, other keys wait
// for the program in the keyboard buffer, and the last row says what the wait is.
class TerminalHost final : public pc::Host, public PrinterWaiter {
 public:
  // Takes over the terminal (alternate screen, raw keys). Nothing is drawn and nullptr comes
  // back, with the reason in `error`, when the descriptors are no terminal or the terminal
  // type is unknown.
  static std::unique_ptr<TerminalHost> Open(const TerminalOptions& options, std::string& error);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void WaitForKey(pc::Machine& machine) override;
  void PollKeys(pc::Machine& machine) override;
  void Delay(pc::Machine& machine, std::uint32_t delay_ms) override;
  void WaitForFile(pc::Machine& machine, int fd) override;
  // Typed names come in as code page 437; in a UTF-8 locale the files' names are UTF-8.
  std::string HostFileName(const std::string& pc_name) const override;
  // Keys, as a terminal sends them, typed before any the terminal sends (the FILE argument).
  void TypeFirst(std::string_view bytes);

  std::uint64_t NowMs() const override;
  Outcome WaitForPrinter(std::span<pollfd> fds, std::uint64_t deadline_ms) override;
  void PrinterTask(Task task) override;
  void PrinterIdle() override;

  // Brings the terminal up to date with the machine's screen.
  void Refresh(const pc::Machine& machine);
  // Gives the terminal back and leaves `last_screen` on it, so that what the user saw last
  // stays readable. Later calls do nothing.
  void Shutdown(const pc::TextVideo& last_screen);
  // What the user should know of how the terminal was taken, for after the run (empty when
  // nothing): the terminal type stood in for one without an entry.
  const std::string& StartNote() const { return start_note_; }

 private:
  struct Curses;

  explicit TerminalHost(const TerminalOptions& options);
  bool Start(std::string& error);
  // Asks the terminal which pictures it shows and its sizes, and picks the protocol.
  void AskTerminalWhatItShows();
  // Asks a terminal smaller than the PC's screen to grow to it, before the user is asked.
  void AskTerminalToGrowIfSmall();
  void Close(const pc::TextVideo* last_screen);

  void HandleEvents();
  // Waits at most `timeout_ms` (-1: no limit) for keys or an event; false on a timeout.
  bool WaitForInput(pc::Machine& machine, int timeout_ms, int file_fd = -1);
  void ReadKeys(pc::Machine& machine);
  void ExpireKeys(pc::Machine& machine);
  void Deliver(const std::vector<DecodedKey>& keys, pc::Machine& machine);
  // Keys read when no machine was at hand (while the terminal answered its queries at start,
  // during a printer wait); false if Ctrl-C was one.
  bool HoldKeys(const std::vector<DecodedKey>& keys);
  void DeliverHeldKeys(pc::Machine& machine);
  void ShowPrinterNotice();
  void WriteLastRow(const std::string& text);
  // `timeout_ms` shortened to the moment a held-back Escape becomes a key.
  int TimeoutUntilKeyDeadline(std::uint64_t now_ms, int timeout_ms) const;

  // Opens ncurses on the terminal of `size`, its output shifted where the entry allows.
  void OpenCurses(const char* type, TerminalSize size);
  // Whatever ncurses has written, sent on to the terminal.
  void PassCursesOutput();
  // The terminal is `size`: ncurses is told of the part of it the screen is drawn on.
  void FitCurses(TerminalSize size);
  // The terminfo sequence that makes every row of the terminal the scrolling region, where
  // ncurses's would end above the last one; empty where they are the same.
  std::string WholeScrollRegion() const;
  // What a fatal signal writes to give the terminal back, for the terminal's size now.
  void PublishRelease();
  void RingBells(const pc::TextVideo& text);
  void ShowRequest(const ScreenLayout& layout);
  void ShowPicture(const pc::Framebuffer& framebuffer);
  void ErasePicture();
  // The terminal's size and cells as the picture is placed for.
  picture::TerminalGeometry PictureGeometry() const;
  // Writes a blank into every cell of the terminal, past ncurses.
  void BlankTerminal();
  // Erases every cell of the last picture (and the note below it), past ncurses.
  void BlankPicture();
  // Before bytes past ncurses that begin with SGR 0: ncurses's output sent, and its idea of
  // the terminal's attributes made plain, as those bytes leave them.
  void FlushCursesForPlainAttributes();
  // The SGR sequence that gives a cell the look of ncurses's blank.
  std::string BlankAttributes();
  void DrawText(const pc::TextVideo& text, const ScreenLayout& layout);
  void PutCell(int row, int column, const pc::Cell& cell);
  int PairFor(int foreground, int background);
  void SetCursorVisible(bool visible);
  void WriteToTerminal(const std::string& bytes);

  TerminalOptions options_;
  termios saved_modes_{};
  std::unique_ptr<SignalGuard> signals_;
  std::unique_ptr<Curses> curses_;
  bool open_ = false;
  std::string start_note_;
  TerminalSize size_;  // the whole terminal's; ncurses's COLS and LINES cover only a part
  CursesFrame frame_;  // that part, and where it is
  termios program_modes_{};
  std::string release_;  // sgr0, op, oc, cnorm, rmcup: the terminal given back
  std::string take_;     // smcup: the terminal taken again after a stop

  picture::ColourPlan colours_;
  std::string blank_attributes_ = "\x1b[0m";  // BlankAttributes()
  Charset charset_ = Charset::kUtf8;
  bool linux_console_ = false;
  std::string clear_at_end_;         // a terminal without an alternate screen is cleared at the end
  std::array<int, 16 * 8> pairs_{};  // pair number per foreground + 16 * background; 0 unset
  int next_pair_ = 1;

  // What the terminal shows now.
  std::array<pc::Cell, pc::TextVideo::kColumns * pc::TextVideo::kRows> drawn_{};
  bool screen_taken_ = false;  // ncurses has refreshed: the terminal shows its screen
  bool full_redraw_ = true;    // what the terminal shows is unknown: clear it all
  bool cells_stale_ = false;   // the PC's cells are blank on the terminal: write each again
  bool request_shown_ = false;
  ScreenLayout drawn_layout_;
  std::optional<bool> cursor_visible_;
  std::uint32_t bells_rung_ = 0;
  std::unique_ptr<picture::PicturePainter> painter_;
  bool picture_shown_ = false;
  picture::TerminalGeometry shown_for_;  // what the picture shown was placed for
  bool note_shown_ = false;              // the painter's note is on the last row
  picture::GraphicsProtocol graphics_ =
      picture::GraphicsProtocol::kSymbols;  // the protocol chosen at start-up
  TerminalAnswers answers_;                 // what the terminal said
  picture::CellSize answered_cell_;         // the cell size from the answers; 0 when they gave none

  KeyDecoder decoder_;
  std::vector<DecodedKey> held_keys_;
  std::optional<std::uint64_t> printer_busy_since_ms_;
  Task printer_task_ = Task::kPrint;
  bool printer_notice_shown_ = false;
};

}  // namespace host
