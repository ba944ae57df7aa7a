// Tallywick framework: the report-output engine.
#include "framework/report/output.h"

#include <algorithm>
#include <cmath>

#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/text/text.h"
#include "platform/platform.h"

namespace tw::report {

using namespace screen;

namespace {
constexpr size_t kScreenLine = 79;

// `text` without its trailing blanks (npos + 1 is 0: a blank line goes whole).
std::string_view TrimmedOfBlanks(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }
}  // namespace

// --- Layout strings and the device menu ------------------------------------------

std::vector<int> ParseLayout(std::string_view layout) {
  std::vector<int> items;
  const int count = text::Number3At(layout, 1).value_or(0);
  for (int i = 1; i <= count; ++i) {
    const std::optional<int> item = text::Number3At(layout, i + 1);
    if (!item) break;  // a short or damaged layout ends where it ends
    items.push_back(*item);
  }
  return items;
}

std::string MakeLayout(std::span<const int> items) {
  std::string out = text::Number3(static_cast<long>(items.size()));
  for (int item : items) out += text::Number3(item);
  return out;
}

// --- The pager -------------------------------------------------------------------

Report::Report(Session& s, ReportOptions options)
    : s_(s),
      options_(options),
      destination_(s, [this] {
        halt_.ShowHint();
        halt_.ShowBusy();
      }),
      halt_(s, destination_, AutoReport) {}

// --- Starting -----------------------------------------------------------------------

void Report::Start(int page_width) {
  page_number_ = 1;
  line_on_page_ = 1;
  page_mode_ = Paging::kRunning;
  just_headed_ = false;
  keep_lines_ = 0;
  skip_rule_at_top_ = false;
  abandoning_ = false;
  page_width_ = page_width == 132 ? 132 : 80;

  destination_.Open(page_width_);

  printed_ = false;
  if (OnPaper()) {
    if (!Automatic() && !halt_.Ready()) {
      CloseFile();
      throw BackToReportMenu{};
    }
    halt_.ShowHint();
    // The printer set-up string is the first line. An automatic report holds
    // it back until its own first line, so one with nothing to print writes
    // nothing; at the keyboard it goes out now (a key pressed is read there).
    setup_pending_ = true;
    if (!Automatic()) EmitPendingSetup();
  } else {
    halt_.ShowHint();
  }
}

void Report::EmitPendingSetup() {
  if (!setup_pending_) return;
  setup_pending_ = false;
  if (options_.forms) {
    // The forms are aligned line by line: the set-up string goes out
    // without a line end of its own.
    const std::string setup = destination_.SetupString(false);
    if (!setup.empty()) Emit(setup, false);
    return;
  }
  const int keep = keep_lines_;
  const bool printed = printed_;  // the set-up string is not the report's own line
  keep_lines_ = 0;
  const std::string setup = destination_.SetupString(page_width_ == 132);
  PutLine(setup, true);
  keep_lines_ = keep;
  printed_ = printed;
}

std::string_view Report::Blanked(std::string_view text) {
  if (!text::HasControls(text)) return text;
  blanked_.assign(text);
  text::BlankControlsIn(blanked_);
  return blanked_;
}

// --- Headings ------------------------------------------------------------------------

void Report::PrintHeading() {
  EmitPendingSetup();
  printed_ = true;
  just_headed_ = true;
  if (OnScreen()) {
    Normal(s_);
    ClearScreen(s_);
  }
  halt_.ShowHint();
  const bool later_page = OnPaper() && page_number_ > 1;
  std::vector<int> items =
      ParseLayout(later_page && !LaterPageHeadingLayout.empty() ? LaterPageHeadingLayout : HeadingLayout);
  if (ShortHeadingOnLaterPages && later_page)
    items.resize(items.size() >= 2 ? items.size() - 2 : 0);
  for (int item : items) {
    halt_.ShowBusy();
    PollForHalt();
    std::string_view line;
    if (item >= 0 && static_cast<size_t>(item) < Headings.size()) {
      std::string& entry = Headings[static_cast<size_t>(item)];
      if (options_.centre_titles && !entry.empty() && entry[0] != ' ') {
        // A title: the qualifier goes after it, the whole is centred, and the
        // centred text is kept so later pages print it as it is.
        if (!s_.state.AccountQualifier.empty()) entry += "/" + s_.state.AccountQualifier;
        const double lead = std::floor((page_width_ - 1) / 2.0 - static_cast<double>(entry.size()) / 2.0);
        entry.insert(0, static_cast<size_t>(std::max(0.0, lead)), ' ');
      }
      line = Blanked(entry);
    }
    Emit(line);
    ++line_on_page_;
  }
}

// --- Body lines --------------------------------------------------------------------------

void Report::Output(std::string_view line) { PutLine(line, false); }

void Report::Output(std::string_view line, int keep) {
  keep_lines_ = keep;
  PutLine(line, false);
  keep_lines_ = 0;
}

void Report::PutLine(std::string_view line, bool raw) {
  EmitPendingSetup();
  printed_ = true;
  PollForHalt();
  // A page end prints the heading, which may centre a title in place; the
  // line may be a view of one, so it is held in a copy over the page end.
  const auto hold = [&] {
    held_.assign(line);
    line = held_;
  };
  if (OnScreen()) {
    Locate(s_, line_on_page_, 1);
    if (line_on_page_ >= s_.state.StatusRow - keep_lines_) {
      hold();
      ScreenPageFull();
      Locate(s_, line_on_page_, 1);
    }
  } else if (!options_.forms && line_on_page_ >= kLastBodyLine + 1 - keep_lines_) {
    hold();
    EndOfPrintedPage();
  }
  const bool skip = skip_rule_at_top_ && just_headed_;
  skip_rule_at_top_ = false;
  if (skip) return;
  just_headed_ = false;
  // Trailing blanks dropped and control bytes blanked (a control byte that
  // turned blank at the end is dropped too); the printer set-up string is
  // the user's own printer commands and goes out as it is.
  std::string_view shown = TrimmedOfBlanks(line);
  if (!raw && text::HasControls(shown)) shown = TrimmedOfBlanks(Blanked(shown));
  Emit(shown);
  halt_.ShowBusy();
  ++line_on_page_;
}

// A keep larger than any page: the line ends the page it would go on.
constexpr int kForcePageEnd = 99;

void Report::NewPage() {
  skip_rule_at_top_ = true;
  Output("", kForcePageEnd);
}

void Report::NewPageUnderFullHeading() {
  skip_rule_at_top_ = true;
  if (OnScreen()) {
    Output("", kForcePageEnd);  // the page prompt; Page Ahead clears the screen
    line_on_page_ = 1;          // the whole heading from the top
    PrintHeading();
    return;
  }
  const std::string later = std::move(LaterPageHeadingLayout);
  LaterPageHeadingLayout.clear();
  Output("", kForcePageEnd);
  LaterPageHeadingLayout = later;
}

// --- Page ends ------------------------------------------------------------------------------

void Report::EndOfPrintedPage() {
  const SharedState& st = s_.state;
  while (line_on_page_ <= kLastBodyLine) {
    Emit("");
    ++line_on_page_;
  }

  const std::vector<int> footer = ParseLayout(abandoning_ ? AbandonFooterLayout : FooterLayout);
  for (int i = 0; i < kFooterLines; ++i) {
    std::string line;
    const bool named = static_cast<size_t>(i) < footer.size() && footer[static_cast<size_t>(i)] >= 0 &&
                       static_cast<size_t>(footer[static_cast<size_t>(i)]) < Headings.size();
    if (abandoning_) {
      // The terminated-report warning always stands in full.
      if (named) line = Headings[static_cast<size_t>(footer[static_cast<size_t>(i)])];
    } else if (named && footer[static_cast<size_t>(i)] != 0) {
      line = Headings[static_cast<size_t>(footer[static_cast<size_t>(i)])];
    } else if (i == 1 && options_.footer_text && st.Edition == 1) {
      line = text::BlankControls(st.FooterText);
    }
    // A footer longer than the line would wrap and push the page past 66
    // lines: it is cut to the width.
    if (line.size() > static_cast<size_t>(page_width_)) line.resize(static_cast<size_t>(page_width_));
    Emit(line);
    ++line_on_page_;
  }

  const int lead = options_.page_line == PageLinePlace::kCentred ? page_width_ / 2 - 4 : 36;
  Emit(std::string(static_cast<size_t>(lead), ' ') + "Page " + std::to_string(page_number_));
  ++page_number_;
  ++line_on_page_;

  for (int i = 0; i < kBottomBlankLines; ++i) {
    Emit("");
    ++line_on_page_;
  }
  // The 66th line: after a 132-column report the printer is set back to
  // normal width; a disk file gets the same string.
  if (page_mode_ == Paging::kEnded && page_width_ == 132) {
    destination_.NormalWidth();
    Emit(destination_.SetupString(false));
  } else {
    Emit("");
  }
  line_on_page_ = 1;

  // A key pressed once the report has ended halts nothing: the report is
  // complete.
  if (page_mode_ == Paging::kRunning) {
    PrintHeading();
    if (!abandoning_) PollForHalt();
  }
}

void Report::ScreenPageFull() {
  const SharedState& st = s_.state;
  auto prompt = [&] {
    // Both status rows, unless the upper one holds the page's last line.
    Normal(s_);
    if (line_on_page_ <= st.StatusRow - 1) PrintAt(s_, st.StatusRow - 1, 1, std::string(79, ' '));
    PrintAt(s_, st.StatusRow, 1, std::string(79, ' '));
    Locate(s_, st.StatusRow, 24);
    if (page_mode_ == Paging::kEnded) {
      Print(s_, std::string(10, ' '));
      ShowKey(s_, st.LastMenuKey.label);
      Print(s_, " - Menu");
    } else {
      ShowKey(s_, st.LastMenuKey.label);
      Print(s_, " - Menu   ");
      ShowKey(s_, st.PageDownKey.label);
      Print(s_, " - Page Ahead");
    }
  };
  prompt();
  for (;;) {
    if (!IsExpert(st)) Click(s_);
    const std::string key = GetKey(s_);
    if (key == st.PageDownKey.key && page_mode_ == Paging::kRunning) {
      Normal(s_);
      PrintAt(s_, st.StatusRow, 1, std::string(79, ' '));
      ClearScreen(s_);
      // Only the column headings: the last three lines of the heading layout.
      const std::vector<int> items = ParseLayout(HeadingLayout);
      line_on_page_ = 1;
      for (size_t i = items.size() >= 3 ? items.size() - 3 : 0; i < items.size(); ++i) {
        const int item = items[i];
        Emit(item >= 0 && static_cast<size_t>(item) < Headings.size() ? Headings[static_cast<size_t>(item)]
                                                                      : std::string());
        ++line_on_page_;
      }
      just_headed_ = true;
      halt_.ShowHint();
      return;
    }
    if (key == st.LastMenuKey.key) {
      CloseFile();
      if (page_mode_ == Paging::kEnded) return;  // the report had ended
      page_mode_ = Paging::kEnded;
      throw BackToReportMenu{};
    }
    // The answer clears both status rows; the page's last line comes back.
    const std::string upper = s_.screen().RowText(st.StatusRow - 1);
    KeyNotAvailable(s_);
    Normal(s_);
    PrintAt(s_, st.StatusRow - 1, 1, upper.substr(0, kScreenLine));
    prompt();
  }
}

// --- Halting ----------------------------------------------------------------------------------

void Report::PollForHalt() {
  if (!abandoning_ && halt_.Abandoned()) Abandon();
}

void Report::AskPrinterReady() {
  if (!halt_.PrinterReady()) Abandon();
}

void Report::Abandon() {
  page_mode_ = Paging::kEnded;
  if (OnPaper()) {
    // Only an abandon on printer or disk stops the automatic-report queue.
    GiveUp();
    // The last page is finished with the terminated-report lines.
    abandoning_ = true;
    EmitPendingSetup();
    if (!options_.forms) EndOfPrintedPage();
    FinishFile();
    FlushKeys(s_);
  }
  CloseFile();
  throw BackToReportMenu{};
}

// --- The end ---------------------------------------------------------------------------------

void Report::End() {
  page_mode_ = Paging::kEnded;
  // An automatic report that printed no line leaves no empty page behind:
  // nobody chose it at the keyboard, and its list says it had nothing.
  const bool nothing = !printed_ && Automatic();
  if (OnPaper() && nothing) {
    FinishFile();
    CloseFile();
    FlushKeys(s_);
  } else if (OnPaper()) {
    EmitPendingSetup();
    if (!options_.forms) EndOfPrintedPage();
    FinishFile();
    CloseFile();
    FlushKeys(s_);
  } else {
    ScreenPageFull();
    CloseFile();
  }
  // Whoever started a list of automatic reports counts what really printed.
  if (nothing) {
    const std::string& queue = s_.state.ReportQueue;
    const int position = queue.empty() ? 0 : static_cast<unsigned char>(queue.back());
    s_.AutoReportEnd({AutoReportEnded::Kind::kNothingToPrint, position, {}});
  } else if (Automatic()) {
    s_.AutoReportEnd({AutoReportEnded::Kind::kPrinted, 0, {}});
  }
}

}  // namespace tw::report
