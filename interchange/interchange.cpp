// interchange: the menu of "Create DIF Files" and the writing of a file.
#include "interchange/interchange.h"

#include <array>
#include <string_view>

#include "framework/books/books.h"
#include "framework/books/choosers.h"
#include "framework/change/change.h"
#include "framework/calendar/calendar.h"
#include "framework/dates/month_range.h"
#include "framework/diskerr/diskerr.h"
#include "framework/report/output.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"
#include "interchange/tables.h"
#include "platform/dos_files.h"

namespace tw::interchange {

namespace {

using namespace screen;

namespace item {
// These numbers are the positions in the caption and description arrays below and also the entries
// of the main menu's item list, so a new item changes the arrays, both lists and kCount together.
inline constexpr int kChart = 1;
inline constexpr int kIncome = 2;
inline constexpr int kRegister = 3;
inline constexpr int kAllAccounts = 4;
inline constexpr int kRange = 5;
inline constexpr int kCount = 6;
}  // namespace item

constexpr std::array<std::string_view, item::kCount> kCaptions = {
    "", "Chart of Accounts and Balances", "Income Statement and Budget", "Transactions of One Account",
    "Transactions of All Accounts", "Select Range of Months"};
constexpr std::array<std::string_view, item::kCount> kDescription1 = {
    "",
    "Account numbers and names with their",
    "Income and expense accounts month by month",
    "The register of one account",
    "Every register with transactions",
    "Choose the first and last month"};
constexpr std::array<std::string_view, item::kCount> kDescription2 = {
    "", "month-end balances for the range of months", "with their budget figures",
    "for the range of months", "for the range of months", "of the files"};
// Menu 0 the main menu, 9 the leaf marker.
constexpr std::array<std::string_view, 10> kItems = {"  5  5  1  2  3  4", "", "", "", "", "", "", "", "", "  1"};
// One three-character field per item of the main menu; the item list has one field more, its
// leading count. All five name the leaf marker, so no item opens a further menu.
constexpr std::array<std::string_view, 10> kLinks = {"  9  9  9  9  9", "", "", "", "", "", "", "", "", "  1"};

constexpr int kDifChannel = 1;

std::string DrivePrefix(std::string_view name) {
  // "B:BOOKS" gives "B:"; a name without a colon in second place gives an empty prefix.
  return name.size() >= 2 && name[1] == ':' ? std::string(name.substr(0, 2)) : std::string();
}

// `offered`: the name last typed, kept while the module runs.
void Create(Session& s, int entry, std::string& offered) {
  SharedState& st = s.state;
  dates::NormaliseRange(st);
  const books::MonthRange months{st.RangeStart, st.RangeEnd};
  const books::Books books = books::LoadBooks(s, {.payees = true});
  // Stays -1 for the transactions of all accounts: TransactionTable takes a negative account as
  // the whole list.
  int account = -1;
  if (entry == item::kRegister) {
    const std::optional<int> chosen = books::ChooseAccount(s, books);
    if (!chosen) return;
    account = *chosen;
  }
  // The table is complete in memory before the file name is asked, so leaving at that question has
  // written nothing.
  report::DifTable table;
  switch (entry) {
    case item::kChart: table = ChartTable(books, st, months); break;
    case item::kIncome: table = IncomeTable(books, st, months); break;
    default: table = TransactionTable(books, st, months, account); break;
  }
  ClearStatusRows(s);
  screen::HelpTopicScope topic(s);
  OfferHelp(s, screen::help_topic::kDifFiles);
  report::DiskFileQuestion question;
  question.label = "Enter name of DIF file:";
  question.extension = ".DIF";
  // A second table added to a DIF file is not read by anything: an
  // existing file can only be replaced.
  question.offer_append = false;
  // The old file must still be there when WriteDifFile begins its change, or a failed write could
  // not bring it back.
  question.delete_on_overwrite = false;
  const std::optional<report::DiskFileAnswer> answer =
      report::AskDiskFileName(s, offered, DrivePrefix(st.ModuleTable[entry::kAccounts]), question);
  if (!answer) return;
  KeyLabel(s);
  PrintAt(s, st.StatusRow, 30, " Working With Disk ");
  Normal(s);
  if (!WriteDifFile(s, answer->file, table)) return;
  ClearStatusRows(s);
  // The count takes in the heading row and the rows a table adds itself: a chart of 12 accounts
  // reports 13 rows.
  const std::string done = " " + std::to_string(table.rows.size()) + " rows written to " + answer->file + " ";
  // Centred about column 30: a notice of 32 characters starts at 30 - 16 = 14. A long file name
  // cannot push the start below column 1.
  NoticeUntilLastMenu(s, std::max(1, 30 - static_cast<int>(done.size()) / 2), done);
}

}  // namespace

bool WriteDifFile(Session& s, const std::string& name, const report::DifTable& table) {
  // Built once outside the loop, so a repeated attempt writes the same text.
  const std::string text = report::DifText(table);
  platform::DosFiles& files = s.files();
  for (;;) {
    diskerr::FileStep(s, 0, diskerr::op::kWrite);
    try {
      // A failed attempt may have left the channel open, and the next one has to open it again.
      files.Close(kDifChannel);
      // Declared inside the try block: when an error is thrown, the change is destroyed before the
      // handler runs, so the dialogue appears with the file already restored.
      change::Change change(s, 0, {name}, false);
      files.Open(kDifChannel, name, platform::DosFiles::Mode::kOutput);
      files.Print(kDifChannel, text);
      // Flush and Close come before Commit, so that an error in either still finds the change
      // uncommitted.
      files.Flush(kDifChannel);
      files.Close(kDifChannel);
      change.Commit();
      return true;
    } catch (const platform::FileError& error) {
      // The change is undone: the file is as it was. The disk report's
      // dialogue: Enter writes it again from the start, Last Menu gives up.
      std::string shown = name;
      // The dialogue works on a copy; the next attempt still writes to `name`.
      if (diskerr::ReportErrorDialogue(s, error, shown) == diskerr::ReportErrorAction::kReportMenu) return false;
    }
  }
}

void DifTwick(Session& s) {
  EntryCheck(s);
  change::OpenDiskette(s);
  SharedState& st = s.state;
  // The caller's menu path is set aside while this module's own menu runs with an empty one, and
  // put back before the return entry is loaded.
  const std::string entry_path = st.MenuPath;
  st.MenuPath.clear();
  screen::MenuOptions options;
  options.top_title = st.ItemCaption.empty() ? std::string("Create DIF Files") : st.ItemCaption;
  options.help_topic = screen::help_topic::kDifFiles;
  std::string offered;
  screen::MenuEngine engine(screen::MenuTables{kCaptions, kDescription1, kDescription2, kItems, kLinks}, options);
  for (;;) {
    const screen::MenuResult r = engine.Choose(s);
    if (r.outcome == screen::MenuResult::Outcome::kLastMenu) {
      s.files().CloseAll();
      st.MenuPath = entry_path;
      ModuleLoad(s, entry::kReturn);
      // Reached when ModuleLoad comes back: the path is emptied again and the menu is shown anew.
      st.MenuPath.clear();
      continue;
    }
    if (r.entry == item::kRange) {
      dates::SelectRange(s, dates::BuildFullMonthNames(st.MonthNames));
    } else {
      Create(s, r.entry, offered);
    }
    // No channel stays open from one choice to the next, whichever way Create ended.
    s.files().CloseAll();
  }
}

}  // namespace tw::interchange
