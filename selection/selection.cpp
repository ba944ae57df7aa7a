// Tallywick selection: choosing a starting chart.
#include "selection/selection.h"

#include <string>

#include "framework/books/chart_view.h"
#include "framework/change/change.h"
#include "framework/forms/field.h"
#include "framework/forms/questions.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"
#include "selection/charts.h"
#include "tools/disktool/description.h"

namespace tw::selection {

namespace {

// Runs a menu of two levels: a list of charts, then the chosen one shown whole, from which it can
// be put in place. SelTwick owns the list and its bar. Preview reads the chart and returns true
// only after Install has succeeded, which ends the list loop as well. A No or a refusal returns
// false and stays in the program: from Install to the preview, from Preview to the list. Each way
// out of the list loop ends in Leave.
constexpr int kSetupStage = 1;
// The charts stand on every second row from here, so three of them take rows 9, 11 and 13.
constexpr int kFirstChartRow = 9;

std::string Title(const Session& s) {
  return s.state.SetupStage == kSetupStage ? "Account Selection" : "Start Again With New Accounts";
}

void StatusRows(Session& s, std::string_view enter_text) {
  screen::ClearStatusRows(s);
  screen::ShowKeyAt(s, 24, 1, s.state.EnterKey.label, enter_text);
  screen::ShowKeyAt(s, 25, 1, s.state.LastMenuKey.label, " Last Menu");
  screen::ShowKeyAt(s, 24, 33, s.state.UpKey.label, " Up");
  screen::ShowKeyAt(s, 25, 33, s.state.DownKey.label, " Down");
}

// The bar is a zero-based index into StartingCharts(). The whole screen is drawn anew for each
// key, so nothing left by a preview or a question stays behind.
void DrawChoices(Session& s, int bar) {
  screen::ClearScreen(s);
  screen::MenuFrame(s, Title(s));
  screen::OfferHelp(s, screen::help_topic::kChartSelection);
  screen::Normal(s);
  screen::PrintAt(s, 8, 10, "Start with one of these charts of accounts:");
  const auto charts = StartingCharts();
  for (size_t i = 0; i < charts.size(); ++i) {
    const int row = kFirstChartRow + 2 * static_cast<int>(i);
    // The letter comes from the place in the table, and SelTwick turns a typed letter back into
    // the same index. Reordering the table therefore changes the letters too.
    std::string line = std::string(1, static_cast<char>('A' + i)) + "  " + std::string(charts[i].title);
    // Padding gives every bar the same width, columns 10 to 33, clear of the description at column
    // 36. A longer title would be cut here.
    line.resize(24, ' ');
    if (static_cast<int>(i) == bar)
      screen::Bar(s);
    else
      screen::Normal(s);
    screen::PrintAt(s, row, 10, line);
    screen::Normal(s);
    screen::PrintAt(s, row, 36, charts[i].description);
  }
  screen::PrintAt(s, 19, 10, "Every chart is shown whole before it replaces your accounts.");
  screen::DoubleRule(s);
  StatusRows(s, " Look at Chart");
}

// Puts the chart in place after the questions; true when it was.
bool Install(Session& s, const ChartChoice& choice, const books::StartingChart& chart) {
  // Asked once and used twice: it decides whether the warning is shown, and it tells InstallChart
  // that the user agreed to lose the transactions.
  const bool held = books::HoldsTransactions(s);
  const std::string name(choice.title);
  if (held) {
    screen::Normal(s);
    screen::PrintAt(s, 21, 2, "This data diskette holds transactions. They go with the old accounts.");
    if (forms::YesNoQuestion(s, 22, 2, "Start the year over and clear every transaction? (Y/N) ") != forms::Answer::kYes)
      return false;
  }
  if (forms::YesNoQuestion(s, 22, 2, "Replace your accounts with the " + name + " chart? (Y/N) ") != forms::Answer::kYes)
    return false;
  try {
    books::InstallChart(s, chart, held);
  } catch (const books::ChartRefused& e) {
    forms::Refuse(s, std::string(" ") + e.what() + " ");
    return false;
  }
  screen::Normal(s);
  // Blanks out the transaction warning, which may still stand on this row, before the result is
  // written over it.
  screen::PrintAt(s, 21, 1, std::string(79, ' '));
  screen::Bright(s);
  screen::PrintAt(s, 21, 2, "Your chart of accounts is now the " + name + " chart.");
  screen::Normal(s);
  screen::LastMenuWait(s);
  return true;
}

// The chart shown whole: Enter chooses it, Last Menu goes back. True when
// it was put in place.
bool Preview(Session& s, const ChartChoice& choice) {
  books::StartingChart chart;
  try {
    chart = ReadStartingChart(choice);
  } catch (const disktool::DescriptionError& e) {
    forms::Refuse(s, std::string(" ") + e.what() + " ");
    return false;
  }
  // The view serves the drawing only; Install gets the chart it was made from, so what is shown
  // and what is installed come from one reading.
  const books::Chart view = books::ChartOf(chart);
  const std::vector<int> rows = books::ChartRows(view);
  books::ChartPane pane{7, 13, 0, 0};
  const SharedState& st = s.state;
  for (;;) {
    screen::ClearScreen(s);
    screen::MenuFrame(s, std::string(choice.title) + " Chart of Accounts");
    screen::OfferHelp(s, screen::help_topic::kChartSelection);
    // The keys below move the bar without checking its range, so it has to pass through here with
    // the row count before the pane is drawn.
    books::FollowBar(pane, static_cast<int>(rows.size()));
    books::DrawChartPane(s, view, rows, pane);
    screen::DoubleRule(s);
    StatusRows(s, " Use This Chart");
    screen::ShowKeyAt(s, 24, 50, st.PageUpKey.label, " Page Up");
    screen::ShowKeyAt(s, 25, 50, st.PageDownKey.label, " Page Down");
    const std::string key = screen::GetCommandKey(s);
    if (key == st.LastMenuKey.key) return false;
    if (key == st.UpKey.key) {
      --pane.bar;
    } else if (key == st.DownKey.key) {
      ++pane.bar;
    } else if (key == st.PageUpKey.key) {
      pane.bar -= pane.rows;
    } else if (key == st.PageDownKey.key) {
      pane.bar += pane.rows;
    } else if (key == st.EnterKey.key) {
      // When Install returns false the loop goes round and redraws the preview, which also removes
      // the questions.
      if (Install(s, choice, chart)) return true;
    } else {
      screen::KeyNotAvailable(s);
    }
  }
}

// Does not return to its caller: should ModuleLoad come back, it is simply called again. The
// set-up stage must therefore be finished first.
void Leave(Session& s) {
  books::FinishSetupStage(s, kSetupStage);
  for (;;) ModuleLoad(s, entry::kReturn);
}

}  // namespace

void SelTwick(Session& s) {
  EntryCheck(s);
  screen::HelpTopicScope topic(s, screen::help_topic::kChartSelection);
  change::OpenDiskette(s);
  const auto charts = StartingCharts();
  const int count = static_cast<int>(charts.size());
  int bar = 0;
  const SharedState& st = s.state;
  for (;;) {
    DrawChoices(s, bar);
    const std::string key = screen::GetCommandKey(s);
    if (key == st.LastMenuKey.key) break;
    if (key == st.MasterMenuKey.key) {
      // Leaves the same way as Last Menu, but with the remembered menu path emptied first.
      s.state.MenuPath.clear();
      break;
    }
    if (key == st.UpKey.key) {
      // Adding the count keeps the remainder from going negative: from bar 0 with three charts, (0
      // + 3 - 1) % 3 is 2, the last chart.
      bar = (bar + count - 1) % count;
    } else if (key == st.DownKey.key) {
      bar = (bar + 1) % count;
    } else if (key == st.EnterKey.key || (key.size() == 1 && screen::UpperCase(key[0]) >= 'A' &&
                                          screen::UpperCase(key[0]) < 'A' + count)) {
      // A letter moves the bar as well, so b gives index 1 and the bar is still on that chart if
      // the preview is left without installing.
      if (key != st.EnterKey.key) bar = screen::UpperCase(key[0]) - 'A';
      if (Preview(s, charts[static_cast<size_t>(bar)])) break;
    } else {
      screen::KeyNotAvailable(s);
    }
  }
  Leave(s);
}

}  // namespace tw::selection
