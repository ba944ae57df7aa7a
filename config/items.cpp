// Tallywick configuration: the five items.
#include <array>
#include <optional>

#include "config/colours.h"
#include "config/printer_types.h"
#include "config/screens.h"
#include "config/settings_file.h"
#include "framework/dates/dates.h"
#include "framework/files/user_record.h"
#include "framework/forms/field.h"
#include "framework/forms/questions.h"
#include "framework/report/headings.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/screen/movement_keys.h"
#include "framework/text/text.h"
#include "platform/cp437.h"

namespace tw::config {

using namespace screen;

namespace {

// Runs the configuration items: RunItem sends an item number to its screen function and closes the
// files when that returns. An item draws its frame, asks for a choice, and on Last Menu returns
// with nothing saved. An accepted choice may go to the user record through ChangeUserRecord, to
// the settings file through SaveSettings, and to the shared state, where the running program sees
// it at once; the title and password use no settings, and the printer leaves the user record
// alone. When the settings file refuses, the shared state still holds the choice for this run.
constexpr char kMarker = static_cast<char>(16);
constexpr size_t kTitleLength = 38;
constexpr size_t kPasswordLength = 8;
constexpr int kTargetLength = 60;

// Reads the user record, lets `change` set its fields and writes it back:
// every other byte stays as it was.
template <class F>
void ChangeUserRecord(Session& s, F&& change) {
  // Read afresh at the moment of saving, so a copy that an item took earlier, such as the one
  // Password decodes, is not what gets written back.
  files::UserRecord u = files::ReadUserRecord(s);
  change(u);
  files::WriteUserRecord(s, u);
}

// Writes settings; says so on row 22 when the file cannot take them (the
// choice then holds for this run only).
bool SaveSettings(Session& s, const std::vector<SettingsEdit>& edits) {
  const std::string err = UpdateSettings(SettingsPath(), edits);
  if (err.empty()) return true;
  Beep(s);
  // Converted before it is cut: in code page 437 a character is one byte, so the cut at 60 counts
  // screen columns and cannot split a UTF-8 sequence.
  Message(s, "For this run only: " + platform::Utf8ToCp437(err).substr(0, 60));
  return false;
}

void Finish(Session& s, std::string_view text, bool saved) {
  // When saving failed, SaveSettings has already put its reason on row 22; writing `text` there
  // would wipe it out.
  if (saved) Message(s, text);
  LastMenuWait(s);
}

// --- Monitor ---------------------------------------------------------------------------

ColourSet BlockColours(const SharedState& b) {
  // Filled by position, so the order must follow the fields of ColourSet. They all have the same
  // type, and two swapped entries would still compile.
  return {b.BorderColor, b.BackColor, b.TextColor, b.AltColor, b.BrightColor,
          b.LineColor,   b.KeyLabelFore, b.KeyLabelBack, b.BarFore, b.BarBack};
}

void DrawMonitor(Session& s, bool mono) {
  const SharedState& b = s.state;
  ItemFrame(s, kCaptions[item::kMonitor]);
  PrintAt(s, 8, 10, "A  Color Monitor");
  PrintAt(s, 9, 10, "B  Monochrome Monitor");
  PrintAt(s, mono ? 9 : 8, 8, std::string(1, kMarker));
  PrintAt(s, 11, 10, "Your screens will look like this:");
  Bright(s);
  PrintAt(s, 13, 12, "Bright text: titles and names");
  Normal(s);
  PrintAt(s, 14, 12, "Normal text of the screens");
  Alternative(s);
  PrintAt(s, 15, 12, "Other text of the screens");
  Bar(s);
  PrintAt(s, 16, 12, " A  The highlighted menu entry ");
  Normal(s);
  ShowKeyAt(s, 17, 12, b.EnterKey.label, " a key and its label");
  Rule(s);
  PrintAt(s, 18, 12, std::string(40, static_cast<char>(205)));
  Normal(s);
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " Menu, the monitor as it was");
  ShowKeyAt(s, 25, 4, b.EnterKey.label, " Use this monitor");
  PrintAt(s, 25, 45, "A or B: look at the other");
}

void Monitor(Session& s) {
  SharedState& b = s.state;
  const ColourSet was = BlockColours(b);
  const auto path = SettingsPath();
  bool mono = b.BorderColor == 0;
  for (;;) {
    // Each pass puts the monitor under view into the shared state before drawing, because the
    // samples in DrawMonitor are printed with the state's colours. The state thus changes before
    // anything is accepted, which is why `was` is taken first.
    ApplyColours(b, ReadColourSet(path, mono), mono);
    DrawMonitor(s, mono);
    const std::string key = GetCommandKey(s);
    if (Is(key, b.LastMenuKey)) {
      // false is right even when the old monitor was monochrome: `was` then already has border 0,
      // and false copies the border just as it stood.
      ApplyColours(b, was, false);
      return;
    }
    if (Is(key, b.EnterKey)) break;
    const char c = key.size() == 1 ? UpperCase(key[0]) : '\0';
    if (c == 'A' || c == 'C') mono = false;
    else if (c == 'B' || c == 'M') mono = true;
    else if (Is(key, b.UpKey) || Is(key, b.DownKey)) mono = !mono;
    else KeyNotAvailable(s);
  }
  ChangeUserRecord(s, [&](files::UserRecord& u) { u.colour_flag = mono ? 0 : 1; });
  const bool saved = SaveSettings(s, {{"", "monochrome", mono}});
  Finish(s, mono ? "The screens are in monochrome from now on." : "The screens are in color from now on.", saved);
}

// --- Report title ------------------------------------------------------------------------

void ReportTitle(Session& s) {
  SharedState& b = s.state;
  // TakeUserRecord puts 26 blanks in place of an empty name; trimming turns them back into an
  // empty field.
  std::string title = text::TrimRight(b.UserName);
  const forms::FieldSpec spec{.row = 11, .col = 21, .kind = forms::Kind::kText, .width = static_cast<int>(kTitleLength),
                              .refuse = [](const forms::FieldValue& v) -> std::optional<std::string> {
                                if (v.text.find_first_not_of(' ') == std::string::npos)
                                  return " The report title cannot be blank ";
                                return std::nullopt;
                              }};
  for (;;) {
    ItemFrame(s, kCaptions[item::kReportTitle]);
    PrintAt(s, 9, 6, "Your report title, the owner's name (up to 38 characters):");
    const forms::FieldValue v = forms::EditField(s, spec, title);
    if (Is(v.key, b.LastMenuKey)) return;
    title = text::TrimRight(v.text);
    // The heading line as the reports print it, centred on their page.
    const std::string kept = b.UserName;
    // UserLine takes the name from the shared state, so the new title is lent to it for this one
    // call and the old one put back. Until the user answers Yes, the state keeps the old title.
    b.UserName = title;
    const std::string line = report::UserLine(b, 38);
    b.UserName = kept;
    PrintAt(s, 14, 6, "Your reports will be headed:");
    Bright(s);
    PrintAt(s, 16, 1, line.substr(0, 79));
    Normal(s);
    ClearStatusRows(s);
    const forms::Answer answer = forms::YesNoQuestion(s, 19, 6, "Is this title correct? (Y/N) ");
    if (answer == forms::Answer::kBack) return;
    if (answer == forms::Answer::kYes) break;
  }
  ChangeUserRecord(s, [&](files::UserRecord& u) {
    u.user_name = title;
    // The record gets the title at its full 38 characters, filled with blanks, while the shared
    // state keeps it trimmed.
    u.user_name.resize(kTitleLength, ' ');
  });
  b.UserName = title;
  Finish(s, "Your report title has been changed.", true);
}

// A host path or command as typed, upper and lower case kept. As in the
// line editor the first key decides: a character starts the text afresh,
// Delete Previous edits the current text from its end. Enter takes it,
// Last Menu gives nullopt.
std::optional<std::string> PathField(Session& s, int row, int col, int length, std::string text) {
  const SharedState& b = s.state;
  FlushKeys(s);
  bool first = true;
  for (;;) {
    Normal(s);
    std::string shown = text;
    // Filling to the whole field overwrites characters left on the screen after the text has
    // become shorter.
    shown.resize(static_cast<size_t>(length), ' ');
    PrintAt(s, row, col, shown);
    Locate(s, row, col + static_cast<int>(text.size()));
    CursorOn(s);
    const std::string key = GetCommandKey(s);
    if (Is(key, b.LastMenuKey)) {
      CursorOff(s);
      return std::nullopt;
    }
    if (Is(key, b.EnterKey)) {
      CursorOff(s);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      return text;
    }
    if (Is(key, b.DeletePrevKey)) {
      // The first Delete Previous removes nothing and only switches to editing: from "/tmp/a",
      // Delete and then "b" give "/tmp/ab", while "b" alone as first key gives "b". On an empty
      // text it beeps.
      if (text.empty()) Beep(s);
      else if (!first) text.pop_back();
      first = false;
      continue;
    }
    const auto c = key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0;
    // Keys of more than one character become 0 and are refused here with the control characters;
    // only codes 32 to 126 get into the text.
    if (c < ' ' || c >= 127) {
      Beep(s);
      continue;
    }
    // Cleared before the length test, so a current text that fills the field does not block the
    // first new character.
    if (first) text.clear();
    first = false;
    if (text.size() >= static_cast<size_t>(length)) {
      Beep(s);
      continue;
    }
    text += static_cast<char>(c);
  }
}

// --- Printer type ------------------------------------------------------------------------

// Empty, "|" and a command, or a whole path: what the launcher can print to.
std::string TargetProblem(std::string_view target) {
  if (target.empty()) return {};
  // The search starts after the bar: "|" and "|  " hold no command and are refused, "| cmd"
  // passes.
  if (target[0] == '|') return target.find_first_not_of(' ', 1) == std::string_view::npos ? "Give the command after |." : "";
  if (target[0] != '/') return "Give the whole path (from /) of the device or file, or | and a command.";
  return {};
}

void PrinterTypeItem(Session& s) {
  SharedState& b = s.state;
  const auto path = SettingsPath();
  ItemFrame(s, kCaptions[item::kPrinterType]);
  int printer = 1;
  if (!IsPersonal(b)) {
    PrintAt(s, 8, 6, "Which printer (1 or 2)? ");
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " Menu");
    const std::string answer = ChooseOne(s, 8, 30, "12");
    if (Is(answer, b.LastMenuKey)) return;
    printer = answer == "2" ? 2 : 1;
    PrintAt(s, 8, 30, answer);
  }
  const std::string n = std::to_string(printer);
  const std::string current = ReadSettingText(path, "printers", "type" + n);
  for (size_t i = 0; i < kPrinterTypes.size(); ++i) {
    const int row = 10 + static_cast<int>(i);
    PrintAt(s, row, 8, std::string(1, static_cast<char>('A' + i)) + "  " + std::string(kPrinterTypes[i].name));
    if (kPrinterTypes[i].key == current) PrintAt(s, row, 6, std::string(1, kMarker));
  }
  PrintAt(s, 15, 6, "Printer " + n + " is of type (A-D): ");
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " Menu");
  const std::string letter = ChooseOne(s, 15, 34, "ABCD");
  if (Is(letter, b.LastMenuKey)) return;
  PrintAt(s, 15, 34, letter);
  // Relies on ChooseOne giving back an upper-case letter of its list: "C" gives index 2, the third
  // type. The table must hold at least four types.
  const PrinterType& type = kPrinterTypes[static_cast<size_t>(letter[0] - 'A')];
  PrintAt(s, 16, 6, "Set-up: " + ShownSetup(type.setup).substr(0, 60));
  PrintAt(s, 17, 6, "132 columns: " + ShownSetup(type.setup_wide).substr(0, 55));
  PrintAt(s, 18, 6, "Page length: " + std::to_string(type.page_lines) + " lines");

  const std::string before = s.files().Printer(printer);
  std::string target = platform::Utf8ToCp437(before.empty() ? std::string(type.suggested_target) : before);
  for (;;) {
    PrintAt(s, 20, 3, "Print to (a device or file path, or | and a command; blank: no printer):");
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " Menu");
    ShowKeyAt(s, 25, 4, b.EnterKey.label, " Accept");
    ShowKeyAt(s, 25, 31, b.DeletePrevKey.label, " Edit");
    const std::optional<std::string> typed = PathField(s, 21, 3, kTargetLength, target);
    if (!typed) return;
    // Kept even when it is refused below, so the next pass offers the typed text for correction.
    target = *typed;
    if (const std::string problem = TargetProblem(target); !problem.empty()) {
      Beep(s);
      Message(s, problem);
      continue;
    }
    Message(s, "");
    break;
  }
  ClearStatusRows(s);
  if (forms::YesNoQuestion(s, 22, 3, "Save this printer? (Y/N) ") != forms::Answer::kYes) return;

  const std::string host = platform::Cp437ToUtf8(target);
  // 3 - printer is the other printer's number: 2 for 1, and 1 for 2.
  const std::string other = s.files().Printer(3 - printer);
  const int count = (host.empty() ? 0 : 1) + (other.empty() ? 0 : 1);
  // The result is not tested before the shared state and the printer target are set below. That is
  // what makes the choice hold for this run when the file cannot be written; `saved` only decides
  // which message stays on the screen.
  const bool saved = SaveSettings(s, {{"printers", "type" + n, std::string(type.key)},
                                      {"printers", "lpt" + n, host},
                                      {"printers", "setup" + n, std::string(type.setup)},
                                      {"printers", "setup" + n + "_wide", std::string(type.setup_wide)},
                                      {"printers", "count", int64_t{count}}});
  (printer == 1 ? b.PrinterSetup1 : b.PrinterSetup2) = std::string(type.setup);
  (printer == 1 ? b.PrinterSetup1Wide : b.PrinterSetup2Wide) = std::string(type.setup_wide);
  b.PrinterCount = static_cast<Int>(count);
  s.files().SetPrinter(printer, host);
  Finish(s, "Printer " + n + " is set: " + std::string(type.name) + ".", saved);
}

// --- Password --------------------------------------------------------------------------

// The password field: up to eight letters (upper case) and digits, nothing
// shown but the field's underscores and the cursor. nullopt: Last Menu.
std::optional<std::string> PasswordField(Session& s, int row, int col) {
  const SharedState& b = s.state;
  std::string typed;
  Normal(s);
  PrintAt(s, row, col, std::string(files::kNoPassword));
  FlushKeys(s);
  for (;;) {
    Locate(s, row, col + static_cast<int>(typed.size()));
    CursorOn(s);
    const std::string key = GetCommandKey(s);  // Help and Expert Mode answered there
    if (Is(key, b.LastMenuKey)) {
      CursorOff(s);
      return std::nullopt;
    }
    if (Is(key, b.EnterKey)) {
      CursorOff(s);
      return typed;
    }
    if (Is(key, b.DeletePrevKey)) {
      if (typed.empty()) Click(s);
      else typed.pop_back();
      continue;
    }
    const char c = key.size() == 1 ? UpperCase(key[0]) : '\0';
    const bool good = (c >= 'A' && c <= 'Z') || (c != '\0' && b.Digits.find(c) != std::string::npos);
    // A ninth character is refused with a beep like a wrong one, and what was typed before stays.
    if (!good || typed.size() >= kPasswordLength) {
      Beep(s);
      continue;
    }
    typed += c;
  }
}

// The entry is compared with the decoded password at full width, blanks included, so "AB" needs
// six blanks added before it can match.
std::string Padded(std::string text) {
  text.resize(kPasswordLength, ' ');
  return text;
}

void Password(Session& s) {
  SharedState& b = s.state;
  const files::UserRecord u = files::ReadUserRecord(s);
  const std::optional<std::string> present = files::DecodePassword(b, u.password);
  ItemFrame(s, kCaptions[item::kPassword]);
  HelpTopicScope topic(s);
  OfferHelp(s, help_topic::kPassword);
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " Menu");
  ShowKeyAt(s, 25, 4, b.EnterKey.label, " After Entry");
  if (present) {
    PrintAt(s, 9, 6, "Please enter your present password:");
    const auto old = PasswordField(s, 9, 44);
    if (!old) return;
    if (Padded(*old) != *present) {
      Beep(s);
      Message(s, std::string(files::kNoPassword) + " was not accepted: the password is unchanged.");
      LastMenuWait(s);
      return;
    }
  }
  PrintAt(s, 11, 6, "Enter the new password (Enter alone: none):");
  const auto first = PasswordField(s, 11, 52);
  if (!first) return;
  PrintAt(s, 13, 6, "Enter the new password again:");
  const auto second = PasswordField(s, 13, 52);
  if (!second) return;
  if (*first != *second) {
    Beep(s);
    Message(s, "The two entries differ: the password is unchanged.");
    LastMenuWait(s);
    return;
  }
  // Nothing was set and nothing was entered, so the user record is left unwritten.
  if (first->empty() && !present) {
    Finish(s, "No password is set.", true);
    return;
  }
  ChangeUserRecord(s, [&](files::UserRecord& r) {
    // An empty entry stores the no-password marker instead of a scrambled empty text; this is how
    // a password is removed.
    r.password = first->empty() ? std::string(files::kNoPassword) : files::ScramblePassword(b, *first);
  });
  Finish(s, first->empty() ? "Your password has been removed."
                           : "Your password is set: it is asked for at every start.", true);
}

// --- Cursor control ------------------------------------------------------------------------

void CursorControlItem(Session& s) {
  SharedState& b = s.state;
  ItemFrame(s, kCaptions[item::kCursorControl]);
  PrintAt(s, 9, 6, "Move the cursor and the menu bar with:");
  PrintAt(s, 11, 8, "A  The arrow and page keys of the numeric key pad");
  PrintAt(s, 12, 8, "B  The function keys F5 to F10");
  PrintAt(s, b.CursorControl == 1 ? 11 : 12, 6, std::string(1, kMarker));
  PrintAt(s, 15, 6, "Your choice (A or B): ");
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " Menu");
  const std::string answer = ChooseOne(s, 15, 28, "AB");
  if (Is(answer, b.LastMenuKey)) return;
  PrintAt(s, 15, 28, answer);
  const bool pad = answer == "A";
  b.CursorControl = pad ? 1 : 0;
  // The movement keys follow from CursorControl, so this has to come after the assignment;
  // otherwise the keys of the former choice would stay in force.
  SetMovementKeys(b);
  ChangeUserRecord(s, [&](files::UserRecord& u) { u.cursor_control = b.CursorControl; });
  const bool saved = SaveSettings(s, {{"", "cursor_control", std::string(pad ? "keypad" : "function_keys")}});
  Finish(s, pad ? "The cursor moves with the arrow and page keys." : "The cursor moves with the keys F5 to F10.",
         saved);
}

}  // namespace

void RunItem(Session& s, int n) {
  switch (n) {
    case item::kMonitor: Monitor(s); break;
    case item::kReportTitle: ReportTitle(s); break;
    case item::kPrinterType: PrinterTypeItem(s); break;
    case item::kPassword: Password(s); break;
    case item::kCursorControl: CursorControlItem(s); break;
    default: break;
  }
  // Reached for an unknown item number too, which otherwise does nothing.
  s.files().CloseAll();
}

void ItemFrame(Session& s, std::string_view title) {
  Normal(s);
  ClearScreen(s);
  MenuFrame(s, title);
  DoubleRule(s);
  OfferHelp(s, help_topic::kConfiguration);
}

void Message(Session& s, std::string_view text) {
  Normal(s);
  // The row is blanked first so that a shorter message leaves nothing of a longer one, and an
  // empty text simply clears it. Starting at column 3, 76 characters end at column 78.
  PrintAt(s, 22, 1, std::string(79, ' '));
  PrintAt(s, 22, 3, text.substr(0, 76));
}

// A text of 20 characters starts at column 30. One of 100 would start at -10, so max() holds it at
// column 1.
int CentreColumn(size_t length) { return std::max(1, 40 - static_cast<int>(length) / 2); }

void TakeUserRecord(SharedState& b, const files::UserRecord& u) {
  b.UserName = text::TrimRight(u.user_name);
  if (b.UserName.empty()) b.UserName = std::string(26, ' ');
  b.MonthNames = u.month_names;
  // The loop runs over the size of the state's table, so the record must have at least as many
  // entries.
  for (size_t i = 0; i < b.DaysInMonth.size(); ++i) b.DaysInMonth[i] = static_cast<Int>(u.days[i]);
  // A stored month outside 1 to 12, such as 0 or 13, becomes 1, so the state starts with a real
  // month.
  b.ActiveMonth = static_cast<Int>(u.active_month >= 1 && u.active_month <= 12 ? u.active_month : 1);
  b.TodayDate = files::DateText(u.last_use_date);
}

}  // namespace tw::config
