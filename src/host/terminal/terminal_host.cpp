#include "host/terminal/terminal_host.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "host/terminal/cursor_shift.h"
#include "host/terminal/shifted_curses_output.h"
#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/terminal_growth.h"
#include "host/terminal/terminal_query.h"
#include "host/terminal/terminal_signals.h"
#include "host/terminal/write_all.h"
#include "pc/cp437.h"
#include "pc/program_end.h"
#include "pc/text_attribute.h"
#include "picture/picture.h"

namespace host {
namespace {

bool SameGeometry(const picture::TerminalGeometry& a, const picture::TerminalGeometry& b) {
  return a.columns == b.columns && a.rows == b.rows && a.cell_width_px == b.cell_width_px &&
         a.cell_height_px == b.cell_height_px && a.max_image_width_px == b.max_image_width_px &&
         a.max_image_height_px == b.max_image_height_px;
}

// The entry a terminal of xterm's family without one of its own is drawn with.
constexpr const char* kXtermStandIn = "xterm-256color";

bool IsXtermVariant(std::string_view type) {
  return type.starts_with("xterm-") && type != kXtermStandIn;
}

// A terminfo string without its padding marks ("$<5>"): fine for the terminals of today,
// and written by plain write(2) where tputs cannot be called, in a signal handler.
std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is how tigetstr says "not a string capability".
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// The size the kernel reports for the terminal; 0 x 0 where it does not know it.
TerminalSize ReportedSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

// The terminal's size. One that reports 0 x 0 has an unknown size, not its terminfo entry's.
TerminalSize CurrentSize(int fd) {
  return KnownSize(ReportedSize(fd), std::getenv("COLUMNS"), std::getenv("LINES"));
}

// Why a terminal too large to draw on is refused, and what to do: COLUMNS and LINES count only
// where the kernel reports no size, so they are named only where they made it too large.
std::string TooLargeReason(TerminalSize reported, TerminalSize size) {
  const bool from_variables = (reported.columns == 0 && size.columns > kLargestTerminal.columns) ||
                              (reported.rows == 0 && size.rows > kLargestTerminal.rows);
  return "the terminal is " + std::to_string(size.columns) + " x " + std::to_string(size.rows) +
         (from_variables ? " (as COLUMNS and LINES say)" : "") + ", larger than the " +
         std::to_string(kLargestTerminal.columns) + " x " + std::to_string(kLargestTerminal.rows) +
         " the program can draw on; " +
         (from_variables ? "set COLUMNS and LINES to its size" : "make it smaller");
}

// Environment variables set for as long as it lives, then as they were: ncurses reads its
// size (LINES, COLUMNS) and whether to move by tabs (NCURSES_NO_HARD_TABS) from them.
class ScopedVariables {
 public:
  ScopedVariables() = default;
  ~ScopedVariables() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        unsetenv(it->first);
      }
    }
  }
  ScopedVariables(const ScopedVariables&) = delete;
  ScopedVariables& operator=(const ScopedVariables&) = delete;

  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }
  void SetSize(TerminalSize size) {
    Set("LINES", std::to_string(size.rows));
    Set("COLUMNS", std::to_string(size.columns));
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// newterm of `type` writing to `output`, made the current screen, or nullptr when the entry
// is not there. Newer terminals that call themselves "xterm-..." (kitty, Ghostty) often have
// no entry on a machine reached over SSH; they all understand xterm's, and `note` says so.
SCREEN* NewScreen(const char* type, FILE* output, FILE* input, std::string& note) {
  note.clear();
  SCREEN* screen = newterm(type, output, input);
  if (screen == nullptr && IsXtermVariant(type)) {
    screen = newterm(kXtermStandIn, output, input);
    if (screen != nullptr) {
      note = std::string("TERM=") + type + " has no terminfo entry here; the screen was drawn as " +
             kXtermStandIn + " (installing the terminal's entry makes this note go)";
    }
  }
  if (screen != nullptr) set_term(screen);
  return screen;
}

// The moves of the terminal's entry that place the cursor absolutely.
CursorMoves EntryMoves() {
  return {TerminfoString("cup"), TerminfoString("home"), TerminfoString("cr"),
          TerminfoString("hpa"), TerminfoString("vpa"),  TerminfoString("csr"),
          TerminfoString("nel"), TerminfoString("ll"),   TerminfoString("mrcup")};
}

}  // namespace

struct TerminalHost::Curses {
  FILE* input = nullptr;
  FILE* output = nullptr;                        // the terminal, when ncurses writes to it itself
  std::unique_ptr<ShiftedCursesOutput> shifted;  // else ncurses's output, moved
  SCREEN* screen = nullptr;
};

TerminalHost::TerminalHost(const TerminalOptions& options) : options_(options) {}

std::unique_ptr<TerminalHost> TerminalHost::Open(const TerminalOptions& options,
                                                 std::string& error) {
  std::unique_ptr<TerminalHost> host(new TerminalHost(options));
  if (!host->Start(error)) return nullptr;
  return host;
}

bool TerminalHost::Start(std::string& error) {
  if (!isatty(options_.input_fd) || !isatty(options_.output_fd) ||
      tcgetattr(options_.input_fd, &saved_modes_) != 0) {
    error = "standard input and output must be a terminal";
    return false;
  }
  const char* type = options_.terminal_type ? options_.terminal_type : std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    error = "TERM is not set; the terminal type is needed to draw the screen";
    return false;
  }
  const TerminalSize reported = ReportedSize(options_.output_fd);
  const TerminalSize size = KnownSize(reported, std::getenv("COLUMNS"), std::getenv("LINES"));
  if (TooLarge(size)) {
    error = TooLargeReason(reported, size);
    return false;
  }
  // The handlers go in first: ncurses leaves signals alone that already have a handler.
  signals_ = std::make_unique<SignalGuard>(options_.input_fd, saved_modes_);
  curses_ = std::make_unique<Curses>();
  // Close-on-exec: a printer command must not get the terminal.
  curses_->input = fdopen(fcntl(options_.input_fd, F_DUPFD_CLOEXEC, 0), "r");
  if (curses_->input != nullptr) OpenCurses(type, size);
  if (curses_->screen == nullptr) {
    if (curses_->input != nullptr) std::fclose(curses_->input);
    if (curses_->output != nullptr) std::fclose(curses_->output);
    curses_.reset();
    signals_.reset();
    // Typical over SSH from a newer terminal: the entry exists only where that terminal runs.
    error = std::string("unknown terminal type \"") + type +
            "\" (its terminfo entry is not installed here; install it, or start with TERM=" +
            kXtermStandIn + ")";
    return false;
  }
  FitCurses(CurrentSize(options_.output_fd));
  // Without cursor addressing (TERM=dumb) the screen would come out as one run-on line.
  const char* cursor_address = tigetstr(const_cast<char*>("cup"));
  // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr's "not a string capability"
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(curses_->screen);
    std::fclose(curses_->input);
    if (curses_->output != nullptr) std::fclose(curses_->output);
    curses_.reset();
    signals_.reset();
    tcsetattr(options_.input_fd, TCSADRAIN, &saved_modes_);
    error = std::string("terminal type \"") + type + "\" cannot move the cursor";
    return false;
  }
  open_ = true;
  // The Linux console's fonts lack the quadrant blocks; its pictures are drawn in ASCII.
  linux_console_ = std::string_view(type).starts_with("linux");
  // Raw: Ctrl-C, Ctrl-Z and Ctrl-S arrive as bytes, as keys do on a PC. The keys are read
  // from the descriptor by our own decoder, never by ncurses.
  raw();
  noecho();
  nonl();
  typeahead(-1);
  leaveok(stdscr, FALSE);
  if (curses_->shifted) {
    // ncurses set the modes above on its pipe, not on the terminal.
    termios modes{};
    if (tcgetattr(options_.input_fd, &modes) == 0) {
      modes = ProgramModes(modes);
      tcsetattr(options_.input_fd, TCSADRAIN, &modes);
    }
  }
  // What ncurses wrote to start goes before the questions, as it would without the pipe.
  PassCursesOutput();
  AskTerminalWhatItShows();
  AskTerminalToGrowIfSmall();

  const char* codeset = nl_langinfo(CODESET);
  charset_ = std::strcmp(codeset, "UTF-8") == 0 ? Charset::kUtf8 : Charset::kAscii;

  // Without start_color ncurses sends no colour sequence at all, not even the default pair.
  picture::TerminalColourAbility ability;
  if (options_.colour == ColourSetting::kColour && has_colors() && start_color() == OK) {
    ability.colours = COLORS;
    ability.direct = tigetflag("RGB") > 0;
    ability.can_redefine = can_change_color();
  }
  colours_ = picture::PlanColours(ability);
  blank_attributes_ = BlankAttributes();
  std::string release = TerminfoString("sgr0");
  if (colours_.method != picture::ColourMethod::kMonochrome) release += TerminfoString("op");
  if (colours_.method == picture::ColourMethod::kRedefined) {
    for (int colour = 0; colour < 16; ++colour) {
      const std::uint32_t rgb = picture::kCgaColours[static_cast<std::size_t>(colour)];
      // ncurses takes each channel in thousandths.
      const auto channel = [rgb](int shift) {
        return static_cast<int>((rgb >> shift & 0xFF) * 1000 / 255);
      };
      init_extended_color(colours_.colours[static_cast<std::size_t>(colour)].number, channel(16),
                          channel(8), channel(0));
    }
    release += TerminfoString("oc");
  }
  release += TerminfoString("cnorm") + TerminfoString("rmcup");
  release_ = release;
  // Without an alternate screen the program's last screen stays where the shell goes on:
  // it is cleared at the end, and the last screen written from the top.
  if (TerminfoString("smcup").empty()) clear_at_end_ = TerminfoString("clear");
  tcgetattr(options_.input_fd, &program_modes_);
  take_ = TerminfoString("smcup");
  PublishRelease();
  PassCursesOutput();
  return true;
}

void TerminalHost::OpenCurses(const char* type, TerminalSize size) {
  // Where the entry lets every move be shifted, ncurses is told of the PC's screen alone and
  // writes through a pipe, so that it keeps, clears and compares none of the margin round
  // the screen; else of the terminal's corner down to the screen, writing to the terminal.
  curses_->shifted = ShiftedCursesOutput::Open(options_.output_fd);
  if (curses_->shifted) {
    const CursesFrame frame = ShiftedCursesFrame(size);
    curses_->shifted->SetOrigin(frame.top_row, frame.left_column);
    ScopedVariables variables;
    variables.SetSize(frame.size);
    // A tab goes to the terminal's tab stops, which the shift does not move.
    variables.Set("NCURSES_NO_HARD_TABS", "1");
    curses_->screen = NewScreen(type, curses_->shifted->file(), curses_->input, start_note_);
    if (curses_->screen != nullptr && !CursorShiftMoves(EntryMoves())) {
      delscreen(curses_->screen);
      curses_->screen = nullptr;
    }
    if (curses_->screen == nullptr) curses_->shifted.reset();
  }
  if (curses_->screen != nullptr) return;
  curses_->output = fdopen(fcntl(options_.output_fd, F_DUPFD_CLOEXEC, 0), "w");
  if (curses_->output == nullptr) return;
  ScopedVariables variables;
  variables.SetSize(CursesArea(size));
  curses_->screen = NewScreen(type, curses_->output, curses_->input, start_note_);
}

void TerminalHost::PassCursesOutput() {
  if (!curses_) return;
  if (curses_->output != nullptr) std::fflush(curses_->output);
  if (curses_->shifted) curses_->shifted->PassOn();
}

void TerminalHost::FitCurses(TerminalSize size) {
  size_ = size;
  frame_ = curses_->shifted ? ShiftedCursesFrame(size) : CursesFrame{CursesArea(size), 0, 0};
  if (curses_->shifted) curses_->shifted->SetOrigin(frame_.top_row, frame_.left_column);
  if (frame_.size != TerminalSize{COLS, LINES}) resize_term(frame_.size.rows, frame_.size.columns);
  if (!take_.empty() || !release_.empty()) PublishRelease();
}

std::string TerminalHost::WholeScrollRegion() const {
  if (frame_.top_row == 0 && LINES == size_.rows) return {};
  const char* region = tigetstr(const_cast<char*>("csr"));
  // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr's "not a string capability"
  if (region == nullptr || region == reinterpret_cast<const char*>(-1)) return {};
  const char* bytes = tiparm(region, 0, size_.rows - 1);
  return bytes != nullptr ? bytes : "";
}

void TerminalHost::PublishRelease() {
  // Before the alternate screen is left: DECSTBM homes the cursor.
  signals_->SetProgramState(program_modes_, WholeScrollRegion() + release_, take_);
}

void TerminalHost::AskTerminalToGrowIfSmall() {
  // Most terminals open at 80 x 24, a row short of the PC's screen. Some grow when asked
  // (mlterm, xterm where window operations are allowed); the user is asked only where the
  // terminal did not. tmux, screen and the Linux console are not asked: they cannot grow.
  if (InsideMultiplexer(ReadProcessEnvironment) || linux_console_) return;
  const TerminalSize needed{pc::TextVideo::kColumns, pc::TextVideo::kRows};
  const int output_fd = options_.output_fd;
  const TerminalSize before = CurrentSize(output_fd);
  if (before.columns >= needed.columns && before.rows >= needed.rows) return;
  const GrowthOutcome outcome = AskTerminalToGrow(
      options_.input_fd, output_fd, decoder_, pc::RealClock(), needed,
      [output_fd] { return CurrentSize(output_fd); }, kAnswerTimeoutMs);
  held_keys_.insert(held_keys_.end(), outcome.keys.begin(), outcome.keys.end());
  if (!(outcome.size == before)) {
    FitCurses(outcome.size);
    full_redraw_ = true;
  }
}

void TerminalHost::AskTerminalWhatItShows() {
  // tmux and screen answer the queries themselves and pass no image on: symbols there,
  // without asking. The Linux console shows no image and would print the strings it does
  // not know. A protocol forced by KELVORAN_GRAPHICS is not asked about either, so that it
  // costs nothing where no terminal answers (a pseudo-terminal of a script).
  const bool multiplexer = InsideMultiplexer(ReadProcessEnvironment);
  if (!multiplexer && !linux_console_ && options_.graphics == picture::GraphicsProtocol::kAuto) {
    const QueryOutcome outcome =
        AskTerminal(options_.input_fd, options_.output_fd, decoder_, pc::RealClock());
    answers_ = outcome.answers;
    held_keys_ = outcome.keys;
  }
  graphics_ = options_.graphics != picture::GraphicsProtocol::kAuto
                  ? options_.graphics
                  : ChooseProtocol(&answers_, ReadProcessEnvironment);
  // The cell size where the terminal's size in pixels will not tell it.
  answered_cell_ = AnsweredCell(answers_, size_.columns, size_.rows);
}

TerminalHost::~TerminalHost() { Close(nullptr); }

void TerminalHost::Shutdown(const pc::TextVideo& last_screen) { Close(&last_screen); }

void TerminalHost::Close(const pc::TextVideo* last_screen) {
  if (!open_) return;
  open_ = false;
  if (picture_shown_) ErasePicture();
  // ncurses set the scrolling region to the rows it knows of: the shell gets all of them.
  WriteToTerminal(WholeScrollRegion());
  // What endwin writes ends with a carriage return after the alternate screen is left: for
  // the shell's screen, not moved.
  if (curses_->shifted) curses_->shifted->SetOrigin(0, 0);
  endwin();
  PassCursesOutput();
  // Exactly the modes found at the start, whatever they were (raw included).
  tcsetattr(options_.input_fd, TCSADRAIN, &saved_modes_);
  delscreen(curses_->screen);
  std::fclose(curses_->input);
  if (curses_->output != nullptr) std::fclose(curses_->output);
  curses_.reset();
  signals_.reset();
  if (last_screen != nullptr) {
    WriteToTerminal(clear_at_end_ + LastScreenText(*last_screen, colours_, charset_));
  }
}

void TerminalHost::WriteToTerminal(const std::string& bytes) {
  // ncurses's bytes first, in the order they were made.
  PassCursesOutput();
  WriteAll(options_.output_fd, bytes);
}

// Keys.

void TerminalHost::WaitForKey(pc::Machine& machine) {
  DeliverHeldKeys(machine);
  Refresh(machine);
  while (machine.keyboard.empty()) {
    if (WaitForInput(machine, TimeoutUntilKeyDeadline(machine.clock().NowMs(), -1))) continue;
    ExpireKeys(machine);
  }
}

void TerminalHost::PollKeys(pc::Machine& machine) {
  DeliverHeldKeys(machine);
  if (!open_) return;
  pollfd terminal{options_.input_fd, POLLIN, 0};
  if (poll(&terminal, 1, 0) > 0) ReadKeys(machine);
  ExpireKeys(machine);
}

std::string TerminalHost::HostFileName(const std::string& pc_name) const {
  // The keys were decoded from UTF-8 whatever the locale (a C locale's terminal sends it too),
  // so the name typed is the UTF-8 name.
  return pc::Cp437ToUtf8(pc_name);
}

void TerminalHost::TypeFirst(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<DecodedKey> keys = decoder.Feed(bytes, 0);
  const std::vector<DecodedKey> rest = decoder.Expire(UINT64_MAX);
  keys.insert(keys.end(), rest.begin(), rest.end());
  held_keys_.insert(held_keys_.begin(), keys.begin(), keys.end());
}

void TerminalHost::Delay(pc::Machine& machine, std::uint32_t delay_ms) {
  DeliverHeldKeys(machine);
  Refresh(machine);
  if (!open_) return;
  pc::Clock& clock = machine.clock();
  const std::uint64_t end_ms = clock.NowMs() + delay_ms;
  for (;;) {
    const std::uint64_t now_ms = clock.NowMs();
    if (now_ms >= end_ms) break;
    const int left_ms = static_cast<int>(std::min<std::uint64_t>(end_ms - now_ms, 60'000));
    const int timeout_ms = TimeoutUntilKeyDeadline(now_ms, left_ms);
    if (!WaitForInput(machine, timeout_ms)) {
      ExpireKeys(machine);
      if (timeout_ms == left_ms) break;  // the time has passed, whatever the clock says
    }
  }
}

void TerminalHost::WaitForFile(pc::Machine& machine, int fd) {
  DeliverHeldKeys(machine);
  Refresh(machine);
  if (!open_) return pc::Host::WaitForFile(machine, fd);
  // One round: the file has bytes, or what the user typed has been read.
  if (!WaitForInput(machine, TimeoutUntilKeyDeadline(machine.clock().NowMs(), -1), fd)) {
    ExpireKeys(machine);
  }
}

int TerminalHost::TimeoutUntilKeyDeadline(std::uint64_t now_ms, int timeout_ms) const {
  const auto deadline_ms = decoder_.deadline_ms();
  if (!deadline_ms) return timeout_ms;
  const int until_ms = *deadline_ms > now_ms ? static_cast<int>(*deadline_ms - now_ms) : 0;
  return timeout_ms < 0 ? until_ms : std::min(timeout_ms, until_ms);
}

bool TerminalHost::WaitForInput(pc::Machine& machine, int timeout_ms, int file_fd) {
  pollfd fds[3] = {
      {options_.input_fd, POLLIN, 0}, {signals_->wake_fd(), POLLIN, 0}, {file_fd, POLLIN, 0}};
  const int ready = poll(fds, file_fd >= 0 ? 3 : 2, timeout_ms);
  if (ready < 0) return errno == EINTR;  // a signal: look again
  if (ready == 0) return false;
  if (fds[1].revents & POLLIN) {
    HandleEvents();
    Refresh(machine);
  }
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadKeys(machine);
  return true;
}

void TerminalHost::ReadKeys(pc::Machine& machine) {
  char buffer[256];
  const ssize_t got = read(options_.input_fd, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got <= 0) {
    // The terminal has gone away (closed, hung up): nobody is left to press a key, so the
    // run ends as it would by Ctrl-Break.
    throw pc::ProgramEnd(pc::kCtrlBreakStatus, "");
  }
  Deliver(decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)),
                        machine.clock().NowMs()),
          machine);
}

void TerminalHost::ExpireKeys(pc::Machine& machine) {
  Deliver(decoder_.Expire(machine.clock().NowMs()), machine);
}

void TerminalHost::Deliver(const std::vector<DecodedKey>& keys, pc::Machine& machine) {
  for (const DecodedKey& key : keys) {
    // Nobody types blind into a screen they cannot see: while the terminal asks for more
    // room, only Ctrl-C still counts.
    if (request_shown_ && key.kind == DecodedKey::Kind::kKey) continue;
    if (key.kind == DecodedKey::Kind::kCtrlBreak) {
      machine.keyboard.PressCtrlBreak();
    } else {
      machine.keyboard.Push(key.key);
    }
  }
}

// Printer waits.

namespace {
// How long the printer may keep the program waiting before the last row says so.
constexpr std::uint64_t kPrinterNoticeAfterMs = 500;

const char* PrinterNotice(PrinterWaiter::Task task) {
  switch (task) {
    case PrinterWaiter::Task::kPrint:
      break;
    case PrinterWaiter::Task::kCancel:
      return "Cancelling the print job... (Ctrl-C gives up)";
    case PrinterWaiter::Task::kStartUp:
      return "Asking the print server... (Ctrl-C ends the run)";
  }
  return "Printing... (Ctrl-C gives up)";
}

bool IsCtrlBreak(const DecodedKey& key) { return key.kind == DecodedKey::Kind::kCtrlBreak; }
}  // namespace

std::uint64_t TerminalHost::NowMs() const { return SteadyClockMs(); }

PrinterWaiter::Outcome TerminalHost::WaitForPrinter(std::span<pollfd> fds,
                                                    std::uint64_t deadline_ms) {
  std::vector<pollfd> all(fds.begin(), fds.end());
  const std::size_t own = all.size();
  if (open_) {
    all.push_back({options_.input_fd, POLLIN, 0});
    all.push_back({signals_->wake_fd(), POLLIN, 0});
  }
  if (!printer_busy_since_ms_) printer_busy_since_ms_ = NowMs();
  // Ctrl-C typed while the terminal answered its queries at the start, not yet delivered.
  if (std::any_of(held_keys_.begin(), held_keys_.end(), IsCtrlBreak)) return Outcome::kGivenUp;
  for (;;) {
    const std::uint64_t now_ms = NowMs();
    if (open_ && !printer_notice_shown_ &&
        now_ms >= *printer_busy_since_ms_ + kPrinterNoticeAfterMs) {
      ShowPrinterNotice();
    }
    if (now_ms >= deadline_ms) return Outcome::kDeadline;
    std::uint64_t until_ms = deadline_ms;
    if (open_ && !printer_notice_shown_) {
      until_ms = std::min(until_ms, *printer_busy_since_ms_ + kPrinterNoticeAfterMs);
    }
    const int timeout_ms = static_cast<int>(std::min<std::uint64_t>(until_ms - now_ms, 60'000));
    for (pollfd& fd : all) fd.revents = 0;
    const int ready = poll(all.data(), all.size(), timeout_ms);
    if (ready < 0 && errno != EINTR) return Outcome::kDeadline;
    if (ready <= 0) continue;
    if (open_ && (all[own + 1].revents & POLLIN)) {
      HandleEvents();
      if (printer_notice_shown_) ShowPrinterNotice();  // after a resize, on the new last row
    }
    if (open_ && (all[own].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[256];
      const ssize_t got = read(options_.input_fd, buffer, sizeof buffer);
      // A terminal that has gone away leaves nobody to wait for the print.
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return Outcome::kGivenUp;
      if (got > 0 && !HoldKeys(decoder_.Feed(
                         std::string_view(buffer, static_cast<std::size_t>(got)), NowMs()))) {
        return Outcome::kGivenUp;
      }
    }
    bool any_ready = false;
    for (std::size_t i = 0; i < own; ++i) {
      fds[i].revents = all[i].revents;
      any_ready = any_ready || all[i].revents != 0;
    }
    if (any_ready) return Outcome::kReady;
  }
}

void TerminalHost::PrinterTask(Task task) {
  printer_task_ = task;
  if (open_ && printer_notice_shown_) ShowPrinterNotice();
}

void TerminalHost::PrinterIdle() {
  printer_busy_since_ms_.reset();
  printer_task_ = Task::kPrint;
  if (!printer_notice_shown_) return;
  printer_notice_shown_ = false;
  if (!open_) return;
  WriteLastRow("");
  // The text screen may reach the last row: ncurses draws it again at the next refresh.
  if (!picture_shown_ && frame_.top_row + LINES == size_.rows) wredrawln(stdscr, LINES - 1, 1);
}

void TerminalHost::ShowPrinterNotice() {
  // ncurses enters its screen (the alternate one) at its first refresh: a notice before the
  // first screen would otherwise be written over the user's own.
  if (!screen_taken_) {
    refresh();
    screen_taken_ = true;
  }
  WriteLastRow(PrinterNotice(printer_task_));
  printer_notice_shown_ = true;
}

void TerminalHost::WriteLastRow(const std::string& text) {
  // Past ncurses, as the picture is: ncurses does not know where the picture left the cursor.
  FlushCursesForPlainAttributes();
  WriteToTerminal("\x1b[" + std::to_string(size_.rows) + ";1H" + blank_attributes_ + text +
                  "\x1b[K");
}

bool TerminalHost::HoldKeys(const std::vector<DecodedKey>& keys) {
  for (const DecodedKey& key : keys) {
    if (IsCtrlBreak(key)) return false;
    held_keys_.push_back(key);
  }
  return true;
}

void TerminalHost::DeliverHeldKeys(pc::Machine& machine) {
  if (held_keys_.empty()) return;
  const std::vector<DecodedKey> keys = std::move(held_keys_);
  held_keys_.clear();
  Deliver(keys, machine);
}

void TerminalHost::HandleEvents() {
  const SignalGuard::Events events = signals_->TakeEvents();
  if (events.resized || events.continued) {
    FitCurses(WithinLargest(CurrentSize(options_.output_fd)));
    full_redraw_ = true;
  }
  // After a stop the terminal's cursor is whatever the shell left: set it again.
  if (events.continued) cursor_visible_.reset();
}

// Screen.

void TerminalHost::Refresh(const pc::Machine& machine) {
  if (!open_) return;
  HandleEvents();
  RingBells(machine.text);
  const ScreenLayout layout = LayOutScreen(size_.columns, size_.rows);
  if (!layout.fits) {
    ShowRequest(layout);
  } else if (machine.framebuffer.active) {
    ShowPicture(machine.framebuffer);
  } else {
    if (picture_shown_) ErasePicture();
    DrawText(machine.text, layout);
  }
  signals_->PublishLastScreen(LastScreenText(machine.text, colours_, charset_));
  screen_taken_ = true;
  PassCursesOutput();
}

void TerminalHost::RingBells(const pc::TextVideo& text) {
  for (; bells_rung_ != text.bells_rung(); ++bells_rung_) beep();
}

void TerminalHost::ShowRequest(const ScreenLayout& layout) {
  if (request_shown_ && !full_redraw_ && layout.request == drawn_layout_.request) return;
  if (picture_shown_) ErasePicture();
  erase();
  clearok(curscr, TRUE);
  mvaddstr(0, 0, layout.request.c_str());
  SetCursorVisible(false);
  refresh();
  request_shown_ = true;
  drawn_layout_ = layout;
  full_redraw_ = false;
}

void TerminalHost::ShowPicture(const pc::Framebuffer& framebuffer) {
  const picture::TerminalGeometry geometry = PictureGeometry();
  const bool same = picture_shown_ && !full_redraw_ && !request_shown_ && painter_ &&
                    painter_->LastPainted(framebuffer) && SameGeometry(geometry, shown_for_);
  if (same) return;
  if (!painter_) {
    painter_ = std::make_unique<picture::PicturePainter>(
        graphics_,
        charset_ == Charset::kUtf8 && !linux_console_
            ? picture::PicturePainter::Symbols::kUnicodeBlocks
            : picture::PicturePainter::Symbols::kAscii,
        colours_,
        options_.colour == ColourSetting::kMonochrome ? picture::PictureColouring::kMonochrome
                                                      : picture::PictureColouring::kColour);
  }
  if (full_redraw_ || request_shown_) {
    // The terminal may show anything (a resize reflows it): every cell is blanked, once, and
    // ncurses told the screen is blank.
    if (picture_shown_) WriteToTerminal(painter_->Erase());
    BlankTerminal();
    erase();
    clearok(curscr, TRUE);
  } else if (picture_shown_) {
    // A new picture where the last one was covers it whole; one placed elsewhere leaves
    // the last one's cells to blank.
    WriteToTerminal(painter_->Erase());
    if (!SameGeometry(geometry, shown_for_)) BlankPicture();
  } else {
    // Only the PC's screen holds text: ncurses blanks its cells alone.
    const ScreenLayout& layout = drawn_layout_;
    for (int row = 0; row < pc::TextVideo::kRows; ++row) {
      mvhline(layout.top_row - frame_.top_row + row, layout.left_column - frame_.left_column, ' ',
              pc::TextVideo::kColumns);
    }
    cells_stale_ = true;
  }
  // The output flushed before the picture's bytes go straight to the terminal.
  SetCursorVisible(false);
  refresh();
  PassCursesOutput();
  const std::string bytes = painter_->Paint(framebuffer, geometry);
  if (note_shown_ && painter_->note().empty()) WriteLastRow("");
  note_shown_ = false;
  // ncurses's scrolling region ends at the last row it knows of, and a picture reaching below
  // it would scroll the region; the picture's bytes place the cursor themselves.
  WriteToTerminal(WholeScrollRegion() + bytes);
  // Why the picture is not what the terminal could show, below it while it is shown.
  if (!painter_->note().empty()) {
    WriteLastRow(
        painter_->note().substr(0, static_cast<std::size_t>(std::max(size_.columns - 1, 0))));
    note_shown_ = true;
  }
  shown_for_ = geometry;
  picture_shown_ = true;
  request_shown_ = false;
  full_redraw_ = false;
}

picture::TerminalGeometry TerminalHost::PictureGeometry() const {
  winsize size{};
  picture::TerminalGeometry geometry{size_.columns, size_.rows, 0, 0};
  if (ioctl(options_.output_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    // Whole cells: xterm counts its border of 2 pixels each side in.
    geometry.cell_width_px = size.ws_xpixel / size.ws_col;
    geometry.cell_height_px = size.ws_ypixel / size.ws_row;
  }
  if (geometry.cell_width_px <= 0 || geometry.cell_height_px <= 0) {
    geometry.cell_width_px = answered_cell_.width_px;
    geometry.cell_height_px = answered_cell_.height_px;
  }
  LimitImages(graphics_, answers_, geometry);
  return geometry;
}

void TerminalHost::FlushCursesForPlainAttributes() {
  PassCursesOutput();
  // Bytes written past ncurses that reset the attributes (SGR 0) leave the terminal in
  // attributes other than those ncurses believes it set last, and it would write its next
  // cells without setting them again (a text screen on a white background in mlterm). It is
  // told the attributes are plain; the bytes it would send for that are left out, as the
  // caller's SGR 0 sends them.
  vidputs(A_NORMAL, [](int character) { return character; });
}

namespace {

// The SGR parameter that sets colour `colour` of ncurses's numbering (-1: the terminal's own)
// as foreground (30s) or background (40s).
std::string ColourParameter(int colour, int base) {
  if (colour < 0) return std::to_string(base + 9);
  if (colour < 8) return std::to_string(base + colour);
  if (colour < 16) return std::to_string(base + 60 + colour - 8);
  return std::to_string(base + 8) + ";5;" + std::to_string(colour);
}

}  // namespace

std::string TerminalHost::BlankAttributes() {
  // What ncurses writes a blank cell in (colour pair 0): bytes past ncurses that blank cells
  // must look as ncurses believes them, or it leaves them so (a white area in mlterm).
  short foreground = -1;
  short background = -1;
  if (colours_.method == picture::ColourMethod::kMonochrome ||
      pair_content(0, &foreground, &background) != OK) {
    return "\x1b[0m";
  }
  return "\x1b[0;" + ColourParameter(foreground, 30) + ";" + ColourParameter(background, 40) + "m";
}

void TerminalHost::BlankPicture() {
  // ncurses knows nothing of the picture's cells, and a clear-screen sequence leaves sixels
  // behind in most terminals: each cell of the picture is erased instead.
  FlushCursesForPlainAttributes();
  const picture::PicturePlacement& placement = painter_->placement();
  std::string blank = blank_attributes_;
  // ECH (erase characters) blanks a row's cells as writing blanks would, in a few bytes.
  const std::string erase_row = "\x1b[" + std::to_string(std::max(placement.columns, 0)) + "X";
  for (int row = placement.top_row; row < placement.top_row + placement.rows; ++row) {
    blank += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(placement.left_column + 1) +
             "H" + erase_row;
  }
  if (note_shown_) blank += "\x1b[" + std::to_string(size_.rows) + ";1H\x1b[K";
  note_shown_ = false;
  blank += "\x1b[H";
  WriteToTerminal(blank);
}

void TerminalHost::BlankTerminal() {
  // ncurses knows nothing of the picture's cells, and a clear-screen sequence leaves sixels
  // behind in most terminals: every cell is written with a blank instead.
  FlushCursesForPlainAttributes();
  std::string blank = blank_attributes_;
  const std::string row_of_blanks(static_cast<std::size_t>(size_.columns), ' ');
  for (int row = 1; row <= size_.rows; ++row) {
    blank += "\x1b[" + std::to_string(row) + ";1H" + row_of_blanks;
  }
  blank += "\x1b[H";
  WriteToTerminal(blank);
}

void TerminalHost::ErasePicture() {
  if (painter_) {
    WriteToTerminal(painter_->Erase());
    BlankPicture();
  }
  picture_shown_ = false;
  // ncurses believes the screen blank, as it now is: every cell of the PC's screen is written
  // again, and nothing else.
  cells_stale_ = true;
}

void TerminalHost::DrawText(const pc::TextVideo& text, const ScreenLayout& layout) {
  const bool clear = full_redraw_ || request_shown_ || layout.top_row != drawn_layout_.top_row ||
                     layout.left_column != drawn_layout_.left_column;
  if (clear) {
    // ncurses clears from its frame's corner on (ED from its home): the rows above the frame
    // and the columns left of it are cleared here.
    if (frame_.top_row != 0 || frame_.left_column != 0) {
      FlushCursesForPlainAttributes();
      WriteToTerminal(blank_attributes_ + "\x1b[2J");
    }
    erase();
    clearok(curscr, TRUE);
  }
  const bool full = clear || cells_stale_;
  // ncurses's row and column 0 are the terminal's at the frame's corner.
  const int top_row = layout.top_row - frame_.top_row;
  const int left_column = layout.left_column - frame_.left_column;
  for (int row = 0; row < pc::TextVideo::kRows; ++row) {
    for (int column = 0; column < pc::TextVideo::kColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>(row * pc::TextVideo::kColumns + column);
      const pc::Cell& cell = text.at(row, column);
      if (!full && cell == drawn_[index]) continue;
      PutCell(top_row + row, left_column + column, cell);
      drawn_[index] = cell;
    }
  }
  const bool cursor_on_screen =
      text.cursor_row() >= 0 && text.cursor_row() < pc::TextVideo::kRows &&
      text.cursor_column() >= 0 && text.cursor_column() < pc::TextVideo::kColumns;
  const bool visible = cursor_on_screen && text.cursor_shape().visible();
  if (cursor_on_screen) {
    move(top_row + text.cursor_row(), left_column + text.cursor_column());
  }
  SetCursorVisible(visible);
  wnoutrefresh(stdscr);
  doupdate();
  full_redraw_ = false;
  cells_stale_ = false;
  request_shown_ = false;
  drawn_layout_ = layout;
}

void TerminalHost::PutCell(int row, int column, const pc::Cell& cell) {
  const int foreground = pc::attribute::ForegroundOf(cell.attribute);
  const int background = pc::attribute::BackgroundOf(cell.attribute);
  attr_t attributes = A_NORMAL;
  int pair = 0;
  if (colours_.method == picture::ColourMethod::kMonochrome) {
    if (background != 0) attributes |= A_REVERSE;
    if (pc::attribute::IsBright(cell.attribute)) attributes |= A_BOLD;
  } else {
    pair = PairFor(foreground, background);
    if (colours_.colours[static_cast<std::size_t>(foreground)].bold) attributes |= A_BOLD;
  }
  if (pc::attribute::Blinks(cell.attribute)) attributes |= A_BLINK;
  wchar_t glyph[2] = {L' ', L'\0'};
  if (cell.character != 0 && cell.character != 0xFF) {
    glyph[0] = charset_ == Charset::kUtf8 ? static_cast<wchar_t>(pc::Cp437ToUnicode(cell.character))
                                          : static_cast<wchar_t>(pc::Cp437ToAscii(cell.character));
  }
  cchar_t drawn;
  setcchar(&drawn, glyph, attributes, 0, &pair);
  // The bottom-right cell of the terminal cannot move the cursor on; ncurses still draws it.
  mvwadd_wch(stdscr, row, column, &drawn);
}

int TerminalHost::PairFor(int foreground, int background) {
  int& pair = pairs_[static_cast<std::size_t>(foreground + 16 * background)];
  if (pair == 0 && next_pair_ < COLOR_PAIRS) {
    init_extended_pair(next_pair_, colours_.colours[static_cast<std::size_t>(foreground)].number,
                       colours_.colours[static_cast<std::size_t>(background)].number);
    pair = next_pair_++;
  }
  return pair;
}

void TerminalHost::SetCursorVisible(bool visible) {
  if (cursor_visible_ == visible) return;
  // ncurses skips a change to the state it believes in; flip it first when unsure.
  if (!cursor_visible_) curs_set(visible ? 0 : 1);
  curs_set(visible ? 1 : 0);
  cursor_visible_ = visible;
}

}  // namespace host
