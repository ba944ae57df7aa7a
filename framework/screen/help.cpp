// Tallywick framework: the help viewer.
#include "framework/screen/help.h"

#include <array>
#include <memory>
#include <vector>

#include "framework/diskerr/diskerr.h"
#include "framework/screen/basic.h"
#include "platform/platform.h"

namespace tw::screen {

namespace {

using platform::DosFiles;
using platform::TextScreen;

constexpr int kIndexRecordLength = 128;
constexpr int kTextRecordLength = 256;
constexpr int kEntriesPerPage = 21;
constexpr long kMinimumFreeMemory = 4750;

// The colour routines by their numbers 1..7 in the help index.
using ColourRoutine = void (*)(Session&);
constexpr std::array<ColourRoutine, 7> kColours = {Normal, Reverse, Alternative, KeyLabel, Bar, Bright, Rule};

// Opens a help file as every file routine opens: an existence test for
// input first (a missing file fails with 53 and is never created), then
// random access with its record length.
void OpenHelpFile(Session& s, int channel, int file, int record_length) {
  diskerr::Run(s, file, diskerr::op::kOpen, [&] {
    DosFiles& f = s.files();
    const std::string& name = s.state.ModuleTable[static_cast<size_t>(file)];
    f.Close(channel);
    f.Open(channel, name, DosFiles::Mode::kInput);
    f.Close(channel);
    f.Open(channel, name, DosFiles::Mode::kRandom, record_length);
  });
}

std::string ReadRecord(Session& s, int channel, int file, int operation, long record, size_t length) {
  std::string r = diskerr::Run(s, file, operation, [&] { return s.files().Get(channel, record); });
  r.resize(length, '\0');
  return r;
}

// A help text: the length byte at `offset` of `record`, then that many
// characters, running on at the start of the following records.
std::string ReadText(Session& s, long record, size_t offset) {
  constexpr size_t kLen = kTextRecordLength;
  std::string rec = ReadRecord(s, kHelpTextChannel, entry::kHelpText, diskerr::op::kRead, record, kLen);
  const size_t length = static_cast<uint8_t>(rec[offset]);
  size_t at = offset + 1;
  std::string text;
  while (text.size() < length) {
    if (at >= kLen) {
      rec = ReadRecord(s, kHelpTextChannel, entry::kHelpText, diskerr::op::kRead, ++record, kLen);
      at = 0;
    }
    text += rec[at++];
  }
  return text;
}

int PageCount(std::string_view header) {
  int n = 0;
  bool digits = false;
  for (char c : header.substr(0, 6)) {
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    digits = true;
  }
  return n;
}

// Puts the screen back on every way out of the viewer.
class ScreenKeeper {
 public:
  explicit ScreenKeeper(Session& s)
      : s_(s), two_pages_(s.state.SinglePage == 0), step_(s.step), row_(s.screen().Row()), col_(s.screen().Col()),
        visible_(s.screen().CursorVisible()), attr_(s.screen().Attribute()) {
    if (two_pages_) s.screen().SetPages(1, 1);
    else s.screen().SavePage(*saved_);
  }
  ~ScreenKeeper() {
    TextScreen& t = s_.screen();
    s_.files().Close(kHelpIndexChannel);
    s_.files().Close(kHelpTextChannel);
    if (two_pages_) {
      Normal(s_);
      t.Clear();
      t.SetPages(0, 0);
    } else {
      t.RestorePage(*saved_);
    }
    t.SetColor((attr_ & 0x0F) + ((attr_ & 0x80) ? 16 : 0), (attr_ >> 4) & 0x07);
    t.SetBorder(s_.state.BorderColor);
    t.Locate(row_, col_);
    t.SetCursorShape(visible_, 0, s_.state.CursorStopLine);
    s_.step = step_;
  }
  ScreenKeeper(const ScreenKeeper&) = delete;
  ScreenKeeper& operator=(const ScreenKeeper&) = delete;

 private:
  Session& s_;
  bool two_pages_;
  FileStepRecord step_;
  int row_, col_;
  bool visible_;
  uint8_t attr_;
  std::unique_ptr<TextScreen::PageBytes> saved_ = std::make_unique<TextScreen::PageBytes>();
};

// One text of a page at its place in its colour routine (an unknown
// routine draws in normal colours).
void DrawPiece(Session& s, int row, int column, int colour, const std::string& text) {
  Locate(s, row, column);
  kColours[colour >= 1 && colour <= 7 ? static_cast<size_t>(colour - 1) : 0](s);
  Print(s, text);
  Normal(s);
}

void DrawPage(Session& s, int page) {
  const std::string index = ReadRecord(s, kHelpIndexChannel, entry::kHelpIndex, diskerr::op::kRead, page,
                                       static_cast<size_t>(kIndexRecordLength));
  OpenHelpFile(s, kHelpTextChannel, entry::kHelpText, kTextRecordLength);
  for (int k = 0; k < kEntriesPerPage; ++k) {
    const auto byte = [&](int i) { return static_cast<uint8_t>(index[static_cast<size_t>(6 * k + i)]); };
    const long record = byte(0) * 256L + byte(1);
    if (record == 0) break;
    DrawPiece(s, byte(3), byte(4), byte(5), ReadText(s, record, byte(2)));
  }
}

void DrawBanner(Session& s) {
  Reverse(s);
  PrintAt(s, 1, 31, " ===== H E L P ===== ");
  Normal(s);
}

// The viewer around a page: the screen kept, cleared, `draw` puts the page
// on it (false: no help after all, the screen back at once), then the rule
// and the way out, and the Help key ends it.
template <class Draw>
void View(Session& s, Draw&& draw) {
  if (s.state.SinglePage != 0 && s.clock().FreeMemory() < kMinimumFreeMemory) {
    Beep(s);
    return;
  }
  ScreenKeeper keep(s);
  Normal(s);
  ClearScreen(s);
  if (!draw()) return;

  Rule(s);
  PrintAt(s, 24, 1, std::string(79, static_cast<char>(205)));
  Normal(s);
  PrintAt(s, 25, 26, "Press " + s.state.HelpKey.label + " to exit from HELP");
  for (;;) {
    const std::string key = GetKey(s);
    if (!s.state.HelpKey.key.empty() && key == s.state.HelpKey.key) return;
    Beep(s);
  }
}

}  // namespace

void OfferHelp(Session& s, int topic) {
  s.help_topic = topic;
  if (topic < 2 || s.state.HelpKey.key.empty()) return;
  TextScreen& t = s.screen();
  const int row = t.Row(), col = t.Col();
  const uint8_t attr = t.Attribute();
  ShowKeyAt(s, kHelpLabelRow, kHelpLabelColumn, s.state.HelpKey.label, " Help");
  t.SetColor((attr & 0x0F) + ((attr & 0x80) ? 16 : 0), (attr >> 4) & 0x07);
  t.Locate(row, col);
}

void ShowHelp(Session& s, int topic) {
  if (topic < 2) return;
  if (s.help_without_files && s.help_without_files(s, topic)) return;
  std::vector<int> pages;
  if (topic >= 200) pages.push_back(topic / 100);
  pages.push_back(topic % 100);
  View(s, [&] {
    try {
      OpenHelpFile(s, kHelpIndexChannel, entry::kHelpIndex, kIndexRecordLength);
      const int count = PageCount(ReadRecord(s, kHelpIndexChannel, entry::kHelpIndex, diskerr::op::kReadHeader, 1,
                                             static_cast<size_t>(kIndexRecordLength)));
      // Record 1 is the count itself: pages are records 2 and on.
      for (int p : pages)
        if (p < 2 || p >= count) return false;
      DrawBanner(s);
      for (int p : pages) DrawPage(s, p);
    } catch (const diskerr::FileAbandoned&) {
      return false;  // " Exit" in the disk-error dialogue: no help this time
    }
    return true;
  });
}

void ShowHelpPage(Session& s, std::span<const HelpPiece> page) {
  View(s, [&] {
    DrawBanner(s);
    for (const HelpPiece& p : page) DrawPiece(s, p.row, p.column, p.colour, p.text);
    return true;
  });
}

}  // namespace tw::screen
