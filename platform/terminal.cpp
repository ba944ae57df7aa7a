// Tallywick platform layer: the terminal backend (curses).
//
// The screen is drawn from a shadow copy of the displayed page, so a resize
// (which arrives while the program waits for a key, not while it presents)
// can redraw everything without the text screen at hand.
//
// Terminal modes: cbreak + noecho + nonl rather than raw. Raw would turn
// Ctrl-C into a key; nothing in the system asks for that key, and keeping
// ISIG means Ctrl-C always ends a run, through the SIGINT handler below,
// which puts the terminal back first.
#include "platform/terminal.h"

#include <chrono>
#include <thread>

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"

namespace tw::platform {

namespace {

// PC colour numbers (0 black, 1 blue, ... 7 light grey) to curses colours.
constexpr std::array<short, 8> kPcToCurses = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Brightness of a PC colour as the CGA palette shows it (0..255), for
// choosing reverse video in monochrome.
int Luminance(int pc) {
  const int extra = (pc & 8) ? 85 : 0;
  const int r = ((pc & 4) ? 170 : 0) + extra;
  int g = ((pc & 2) ? 170 : 0) + extra;
  const int b = ((pc & 1) ? 170 : 0) + extra;
  if (pc == 6) g = 85;  // brown, not dark yellow
  return (30 * r + 59 * g + 11 * b) / 100;
}

// Escape sequences common to xterm, tmux, screen and the Linux console. A
// terminal description that does not match the terminal (TERM=xterm-256color
// inside tmux, say) misses some of them; they are added when curses has no
// meaning for them yet.
struct ExtraKey {
  const char* sequence;
  int code;
};
const ExtraKey kExtraKeys[] = {
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
    {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},  {"\033[Z", KEY_BTAB},
};

// A code for keys that are read whole and then dropped.
constexpr int kIgnoredKey = 0x7FFF;

// Cursor and function keys with Shift, Ctrl or Alt held ("ESC [ 1 ; 5 A"):
// no DOS key matches them, and unknown to curses they would arrive as Esc
// and a row of characters.
void DefineModifiedKeys() {
  char sequence[16];
  for (int mod = 2; mod <= 8; ++mod) {
    for (char final : {'A', 'B', 'C', 'D', 'H', 'F', 'P', 'Q', 'R', 'S'}) {
      std::snprintf(sequence, sizeof sequence, "\033[1;%d%c", mod, final);
      if (key_defined(sequence) == 0) define_key(sequence, kIgnoredKey);
    }
    for (int number : {2, 3, 5, 6, 15, 17, 18, 19, 20, 21, 23, 24}) {
      std::snprintf(sequence, sizeof sequence, "\033[%d;%d~", number, mod);
      if (key_defined(sequence) == 0) define_key(sequence, kIgnoredKey);
    }
  }
}

// One curses input event: a character (OK) or a key code (KEY_CODE_YES).
struct Input {
  int status;
  wint_t value;
};

// The terminal now owned by the process, for the exit and signal hooks.
std::atomic<bool> g_curses_on{false};
std::atomic<bool> g_terminal_exists{false};
std::terminate_handler g_previous_terminate = nullptr;
bool g_atexit_registered = false;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous_actions[3];

// Puts the terminal back as the shell had it. Safe to call more than once.
void RestoreTerminal() {
  if (g_curses_on.exchange(false)) {
    curs_set(1);
    endwin();
  }
}

void OnFatalSignal(int sig) {
  RestoreTerminal();
  // Ends the process the way the signal would have without us.
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void OnTerminate() {
  RestoreTerminal();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

}  // namespace

struct Terminal::Impl {
  SCREEN* screen = nullptr;
  bool monochrome = false;
  bool utf8 = false;
  bool bright_colours = false;  // colours 8..15 exist; otherwise bright is bold
  bool too_small = false;
  bool handed_over = false;
  int cursor_mode = -1;  // last curs_set() value
  std::chrono::steady_clock::time_point tone_end{};  // until then the shown page stays
  // The block cursor is asked for only where the terminal's "very visible"
  // sequence also shows the cursor (screen and tmux entries only change its
  // blinking, so the cursor would stay hidden).
  bool block_cursor = false;
  std::array<std::array<short, 8>, 16> pairs{};  // (curses fg, pc bg) -> pair, 0 = not yet
  short next_pair = 1;
  std::array<Cell, TextScreen::kRows * TextScreen::kCols> shown{};
  int cursor_row = 1, cursor_col = 1;
  bool cursor_visible = false;
  int cursor_start = 6, cursor_stop = 7;
  std::deque<Input> pending;  // read ahead while looking for Alt
  // A poll that found no key asks the terminal again only after this: a
  // report polls for a halt key after every line it writes.
  std::chrono::steady_clock::time_point quiet_until{};
  // The next picture drawn while polling is not drawn before this.
  std::chrono::steady_clock::time_point next_polled_picture{};

  short PairFor(int fg, int bg) {
    short& pair = pairs[static_cast<size_t>(fg)][static_cast<size_t>(bg)];
    if (pair == 0) {
      if (next_pair >= COLOR_PAIRS) return 0;  // out of pairs: the terminal's default
      pair = next_pair++;
      const short curses_fg = static_cast<short>(fg < 8 ? kPcToCurses[static_cast<size_t>(fg)]
                                                        : kPcToCurses[static_cast<size_t>(fg - 8)] + 8);
      init_pair(pair, curses_fg, kPcToCurses[static_cast<size_t>(bg)]);
    }
    return pair;
  }

  // The curses attributes and colour pair of a cell; `blank` when its text
  // must not show (foreground and background alike).
  void Style(uint8_t attr, attr_t& attrs, short& pair, bool& blank) {
    int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
    pair = 0;
    blank = fg == bg;
    if (monochrome) {
      if (Luminance(bg) > Luminance(fg)) attrs |= A_REVERSE;
      if (fg >= 8) attrs |= A_BOLD;
      return;
    }
    if (blank) fg = bg == 0 ? 7 : 0;  // any pair with the right background
    if (fg >= 8 && !bright_colours) {
      attrs |= A_BOLD;
      fg -= 8;
    }
    pair = PairFor(fg, bg);
  }

  // What to draw for a character when the locale cannot show Unicode:
  // plain ASCII. The terminal's line-drawing set is not used, since many
  // terminals and multiplexers show its letters ("qqqq") instead of lines.
  static chtype NarrowGlyph(char32_t u) {
    if (u >= 32 && u < 127) return static_cast<chtype>(u);
    switch (u) {
      case U'─': return '-';
      case U'═': return '=';
      case U'│': case U'║': return '|';
      case U'┌': case U'╔': case U'╒': case U'╓': case U'┐': case U'╗': case U'╕': case U'╖':
      case U'└': case U'╚': case U'╘': case U'╙': case U'┘': case U'╝': case U'╛': case U'╜':
      case U'├': case U'╠': case U'╞': case U'╟': case U'┤': case U'╣': case U'╡': case U'╢':
      case U'┬': case U'╦': case U'╤': case U'╥': case U'┴': case U'╩': case U'╧': case U'╨':
      case U'┼': case U'╬': case U'╪': case U'╫': return '+';
      case U'█': case U'▄': case U'▀': case U'▌': case U'▐': case U'▓': return '#';
      case U'░': case U'▒': return ':';
      case U'↑': case U'▲': return '^';
      case U'↓': case U'▼': return 'v';
      case U'←': case U'◄': return '<';
      case U'→': case U'►': return '>';
      case U'↔': return '-';
      case U'↕': return '|';
      case U'·': case U'∙': case U'•': case U'♦': return '*';
      case U'°': return 'o';
      case U'≤': return '<';
      case U'≥': return '>';
      default: return '?';
    }
  }

  void DrawRow(int row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      const Cell cell = shown[static_cast<size_t>((row - 1) * TextScreen::kCols + (col - 1))];
      attr_t attrs;
      short pair;
      bool blank;
      Style(cell.attr, attrs, pair, blank);
      const char32_t u = blank ? U' ' : Cp437ToUnicode(cell.ch);
      if (utf8) {
        const wchar_t text[2] = {static_cast<wchar_t>(u), L'\0'};
        cchar_t cc;
        setcchar(&cc, text, attrs, pair, nullptr);
        mvadd_wch(row - 1, col - 1, &cc);
      } else {
        // The last cell of the screen refuses to advance the cursor; the
        // character is placed all the same.
        mvaddch(row - 1, col - 1, NarrowGlyph(u) | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
      }
    }
  }

  void PlaceCursor() {
    int mode = 0;
    if (cursor_visible) mode = (block_cursor && cursor_stop - cursor_start >= 3) ? 2 : 1;  // block or line
    if (too_small) mode = 0;
    if (mode != cursor_mode) {
      curs_set(mode);
      cursor_mode = mode;
    }
    if (!too_small) move(cursor_row - 1, cursor_col - 1);
  }

  // Shows the enlarge message when the terminal is below 80x25; true then.
  bool CheckSize() {
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    const bool small = rows < TextScreen::kRows || cols < TextScreen::kCols;
    if (!small) return false;
    erase();
    if (cols < 1) return true;
    const std::string message = "Tallywick needs a terminal of at least 80 columns and 25 rows; this one has " +
                                std::to_string(cols) + " x " + std::to_string(rows) + ". Please enlarge it.";
    attrset(A_NORMAL);
    // Word-wrapped to the width, from the top-left corner.
    int row = 0;
    size_t pos = 0;
    while (pos < message.size() && row < rows) {
      size_t len = message.size() - pos;
      if (static_cast<int>(len) > cols) {
        len = static_cast<size_t>(cols);
        const size_t space = message.rfind(' ', pos + len);
        if (space != std::string::npos && space > pos) len = space - pos;
      }
      mvaddnstr(row++, 0, message.c_str() + pos, static_cast<int>(len));
      pos += len;
      while (pos < message.size() && message[pos] == ' ') ++pos;
    }
    return true;
  }

  // Draws everything again: after a resize or a failed hand-over.
  void RedrawAll() {
    erase();
    too_small = CheckSize();
    if (!too_small)
      for (int row = 1; row <= TextScreen::kRows; ++row) DrawRow(row);
    PlaceCursor();
    refresh();
  }

  // Back from HandOver() without the process having been replaced.
  void Resume() {
    if (!handed_over) return;
    handed_over = false;
    reset_prog_mode();
    clearok(curscr, TRUE);
    RedrawAll();
  }

  // Reads one curses input; `wait` blocks, otherwise returns ERR at once.
  Input Read(bool wait) {
    if (!pending.empty()) {
      const Input in = pending.front();
      pending.pop_front();
      return in;
    }
    timeout(wait ? -1 : 0);
    if (!utf8) {
      // Byte by byte: the wide read stalls on bytes the locale cannot decode.
      const int ch = getch();
      if (ch == ERR) return {ERR, 0};
      return {ch >= KEY_MIN ? KEY_CODE_YES : OK, static_cast<wint_t>(ch)};
    }
    wint_t value = 0;
    const int status = get_wch(&value);
    return {status, value};
  }

  // The DOS key for one input, or an empty key for input that is no key.
  Key Translate(const Input& in) {
    if (in.status == KEY_CODE_YES) {
      switch (in.value) {
        case KEY_UP: return ExtendedKey(scan::kUp);
        case KEY_DOWN: return ExtendedKey(scan::kDown);
        case KEY_LEFT: return ExtendedKey(scan::kLeft);
        case KEY_RIGHT: return ExtendedKey(scan::kRight);
        case KEY_PPAGE: case KEY_A3: return ExtendedKey(scan::kPgUp);
        case KEY_NPAGE: case KEY_C3: return ExtendedKey(scan::kPgDn);
        case KEY_HOME: case KEY_A1: return ExtendedKey(scan::kHome);
        case KEY_END: case KEY_C1: return ExtendedKey(scan::kEnd);
        case KEY_IC: return ExtendedKey(scan::kIns);
        case KEY_DC: return ExtendedKey(scan::kDel);
        case KEY_ENTER: return Key(1, kEnter);
        case KEY_BACKSPACE: return Key(1, kBackspace);
        case KEY_BTAB: return ExtendedKey(15);  // Shift-Tab
        case KEY_RESIZE: RedrawAll(); return {};
        default: break;
      }
      if (in.value >= static_cast<wint_t>(KEY_F(1)) && in.value <= static_cast<wint_t>(KEY_F(12)))
        return FunctionKey(static_cast<int>(in.value) - KEY_F(0));
      return {};  // keys the system has no use for, mouse reports
    }
    if (in.status != OK) return {};
    const wint_t ch = in.value;
    if (ch == '\n' || ch == '\r') return Key(1, kEnter);
    if (ch == 127 || ch == 8) return Key(1, kBackspace);
    if (ch == 27) {
      // Alt arrives as Esc followed by the letter in the same burst; curses
      // has already read the letter while it looked for an escape sequence.
      Input next = Read(false);
      if (next.status == OK && next.value < 128 && AltScanCode(static_cast<char>(next.value)))
        return AltKey(static_cast<char>(next.value));
      if (next.status != ERR) pending.push_back(next);
      return Key(1, kEscape);
    }
    if (ch < 128) return Key(1, static_cast<char>(ch));
    // A byte of a single-byte character set, or a character.
    const wint_t wide = utf8 ? ch : btowc(static_cast<int>(ch));
    if (wide == WEOF) return {};
    const uint8_t byte = UnicodeToCp437(static_cast<char32_t>(wide));
    if (byte == '?') return {};  // no such character on a PC
    return Key(1, static_cast<char>(byte));
  }
};

Terminal::Terminal(bool monochrome) : impl_(std::make_unique<Impl>()) {
  if (g_terminal_exists.exchange(true)) throw std::logic_error("only one Terminal at a time");
  // Only the character type comes from the user's locale: it decides UTF-8
  // or not. Numbers keep the C locale's decimal point whatever LC_NUMERIC
  // or LC_ALL say.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  impl_->utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

  // newterm, unlike initscr, reports an unusable terminal instead of exiting.
  impl_->screen = newterm(nullptr, stdout, stdin);
  if (!impl_->screen) {
    g_terminal_exists = false;
    const char* term = std::getenv("TERM");
    throw std::runtime_error(term && *term ? "the terminal type TERM=" + std::string(term) +
                                                 " is not known here: set TERM to your terminal's type"
                                           : std::string("TERM is not set: set it to your terminal's type"));
  }
  g_curses_on = true;
  const char* very_visible = tigetstr(const_cast<char*>("cvvis"));
  impl_->block_cursor = very_visible != nullptr && very_visible != reinterpret_cast<char*>(-1) &&
                        std::strstr(very_visible, "?25h") != nullptr;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  // A lone Esc answers after this many ms with no byte after it. tmux and
  // xterm hand a program every byte of a key's sequence in one read
  // (bench/key-gaps: no gap at all within 450 keys in each), so a sequence
  // is never taken for Esc; the rest is margin for a slow link.
  set_escdelay(10);
  for (const ExtraKey& key : kExtraKeys)
    if (key_defined(key.sequence) == 0) define_key(key.sequence, key.code);
  DefineModifiedKeys();

  impl_->monochrome = monochrome || !has_colors();
  if (!impl_->monochrome) {
    start_color();
    impl_->bright_colours = COLORS >= 16;
  }

  // Every way out puts the terminal back.
  if (!g_atexit_registered) {
    std::atexit(RestoreTerminal);
    g_atexit_registered = true;
  }
  g_previous_terminate = std::set_terminate(OnTerminate);
  // A signal the process was started ignoring (nohup, a background job)
  // stays ignored.
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &g_previous_actions[i]);
    if (g_previous_actions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(kSignals[i], &action, nullptr);
  }
  // The page itself first shows with the first Present().
  impl_->too_small = impl_->CheckSize();
  if (impl_->too_small) impl_->PlaceCursor();
  refresh();
}

Terminal::~Terminal() {
  RestoreTerminal();
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &g_previous_actions[i], nullptr);
  std::set_terminate(g_previous_terminate);
  g_previous_terminate = nullptr;
  if (impl_->screen) delscreen(impl_->screen);
  g_terminal_exists = false;
}

void Terminal::Present(TextScreen& screen) {
  Impl& t = *impl_;
  t.Resume();
  const bool was_small = t.too_small;
  // What was on the screen when a tone sounded stays in view as long as the
  // tone lasts; a screen without changes (as before a key wait) goes at once.
  bool damaged = false;
  for (int row = 1; row <= TextScreen::kRows && !damaged; ++row) damaged = screen.RowDamaged(row);
  // Nothing to draw and the cursor where it was: curses has nothing to do
  // either (and its update looks at the keyboard and the signals each time,
  // which a report that polls after every line would pay for every line).
  if (!damaged && !was_small && t.cursor_row == screen.Row() && t.cursor_col == screen.Col() &&
      t.cursor_visible == screen.CursorVisible() && t.cursor_start == screen.CursorStart() &&
      t.cursor_stop == screen.CursorStop())
    return;
  if (damaged) std::this_thread::sleep_until(t.tone_end);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    if (!screen.RowDamaged(row)) continue;
    for (int col = 1; col <= TextScreen::kCols; ++col)
      t.shown[static_cast<size_t>((row - 1) * TextScreen::kCols + (col - 1))] = screen.Shown(row, col);
    if (!was_small) t.DrawRow(row);
  }
  screen.ClearDamage();
  t.cursor_row = screen.Row();
  t.cursor_col = screen.Col();
  t.cursor_visible = screen.CursorVisible();
  t.cursor_start = screen.CursorStart();
  t.cursor_stop = screen.CursorStop();
  // While the message is up nothing is drawn: the resize event that ends it
  // redraws the whole page.
  t.PlaceCursor();
  refresh();
}

void Terminal::PresentWhilePolling(TextScreen& screen) {
  // A report to the disk changes its status row once a page, hundreds of
  // times a second; drawing each change would cost a curses update and a
  // terminal write every time.
  constexpr auto kPace = std::chrono::milliseconds(10);
  const auto now = std::chrono::steady_clock::now();
  if (now < impl_->next_polled_picture) return;
  Present(screen);
  impl_->next_polled_picture = now + kPace;
}

Key Terminal::Poll() {
  impl_->Resume();
  // Asking the terminal is a curses update and a system call; a long report
  // to the disk would spend most of its time there. After a poll that found
  // nothing the next ones answer "no key" for a few milliseconds, so a key
  // is still seen at once as a person reckons it.
  constexpr auto kQuiet = std::chrono::milliseconds(4);
  if (impl_->pending.empty() && std::chrono::steady_clock::now() < impl_->quiet_until) return {};
  for (;;) {
    const Input in = impl_->Read(false);
    if (in.status == ERR) {
      impl_->quiet_until = std::chrono::steady_clock::now() + kQuiet;
      return {};
    }
    Key key = impl_->Translate(in);
    if (!key.empty() && !impl_->too_small) return key;
  }
}

Key Terminal::Wait() {
  impl_->Resume();
  for (;;) {
    const Input in = impl_->Read(true);
    if (in.status == ERR) {
      // A signal broke the wait, or the terminal is gone: then there is
      // nothing left to wait for.
      pollfd fd{STDIN_FILENO, POLLIN, 0};
      if (::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLHUP | POLLNVAL | POLLERR)))
        throw std::runtime_error("the terminal has gone away");
      continue;
    }
    Key key = impl_->Translate(in);
    // Nothing of the page is in view while the enlarge message is up: a
    // key typed then is not acted on.
    if (!key.empty() && !impl_->too_small) return key;
  }
}

void Terminal::Tone(int frequency, int duration) {
  // The terminal has one sound, the bell; the pitch is lost. The length is
  // kept (clock ticks of 55 ms, at most a quarter second) because a message
  // shown with a beep stays in view only while the tone sounds.
  // The wait is not spent here: input goes on being read, and only a new
  // picture waits for the tone's end (see Present).
  if (frequency <= 0 || duration <= 0) return;
  beep();
  // Tones in a row follow one another.
  impl_->tone_end = std::max(impl_->tone_end, std::chrono::steady_clock::now()) +
                    std::chrono::milliseconds(std::min(duration, 4) * 55);
}

void Terminal::HandOver() {
  Impl& t = *impl_;
  if (t.handed_over) return;
  t.PlaceCursor();
  refresh();
  reset_shell_mode();  // the shell's tty modes; the screen stays as drawn
  std::fflush(stdout);
  t.handed_over = true;
}

}  // namespace tw::platform
