// Tallywick: the automatic-report set-up (module-table entry 37).
#include "outside/auto_reports.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "framework/books/choosers.h"
#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/indexes.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"

namespace tw::outside {

using namespace screen;
using report::QueueEntry;

namespace {

constexpr int kChannel = 3;
constexpr int kRecordLength = 20;

constexpr std::array<std::string_view, 6> kModuleNames = {"", "Statements", "Transactions", "Lists", "Assets",
                                                          "Trial Balance"};
constexpr std::array<std::string_view, 5> kDeviceNames = {"", "Screen", "Printer", "Disk", "Printer 2"};

// A number the user may choose and what it stands for.
struct Choice {
  int number;
  std::string_view name;
};

// The menu codes each report module runs, with the master-menu entry each
// stands for (11 and 12 are the special codes of the statements and the
// account reports).
struct MenuChoice {
  int module, code;
  std::string_view name;
};
constexpr MenuChoice kMenus[] = {
    {1, 1, "Income Statement"},       {1, 2, "Balance Sheet"},
    {1, 11, "Asset Cost Basis"},      {2, 6, "Transaction Entries"},
    {2, 8, "Transactions by Payee or Payor"}, {2, 10, "All Accounts"},
    {3, 3, "Income Tax Reports"},     {3, 4, "Account Names"},
    {3, 5, "Payee/Payor Names"},      {4, 9, "Asset/Liability Reports"},
    {5, 7, "Transactions by Account"}, {5, 11, "Transactions for Tax Accounts"},
    {5, 12, "Transactions for All Accounts"},
};

// The reports of each menu code by their entry in the module's report menu.
struct ReportChoice {
  int module, code, number;
  std::string_view name;
};
constexpr ReportChoice kReports[] = {
    {1, 1, 4, "Month & YTD Income Statement"},
    {1, 1, 8, "Twelve Month Income Statement"},
    {1, 1, 9, "Twelve Month Budget Report"},
    {1, 1, 10, "Summary Income Statement"},
    {1, 1, 15, "Year to Date Income Analysis"},
    {1, 2, 5, "Month & YTD Change in Net Worth"},
    {1, 2, 7, "12 Month Change in Net Worth"},
    {1, 2, 8, "Twelve Month Balance Sheet"},
    {1, 2, 11, "Summary Balance Sheet"},
    {1, 2, 13, "Balance Sheet Analysis"},
    {1, 2, 14, "Balance Sheet-Starting Balances"},
    {1, 2, 16, "Asset Cost Basis"},
    {1, 11, 16, "Asset Cost Basis"},
    {2, 6, 1, "Transactions Register"},
    {2, 6, 2, "Transactions with Distributions"},
    {2, 6, 9, "Transactions by Batch"},
    {2, 6, 10, "Transactions by Status"},
    {2, 8, 3, "Transactions by Payee"},
    {2, 8, 4, "Transactions by Payor"},
    {2, 10, 1, "Transactions Register"},
    {2, 10, 2, "Transactions with Distributions"},
    {2, 10, 9, "Transactions by Batch"},
    {2, 10, 10, "Transactions by Status"},
    {3, 3, 1, "Form 1040 Summary"},
    {3, 3, 2, "Schedule A"},
    {3, 3, 3, "Schedule B"},
    {3, 3, 4, "Schedule C"},
    {3, 3, 5, "Schedule D"},
    {3, 3, 6, "Master Income Tax Summary"},
    {3, 3, 7, "Schedule W"},
    {3, 3, 8, "Form 1040 and Schedules"},
    {3, 3, 12, "Schedule E"},
    {3, 3, 13, "Schedule F"},
    {3, 4, 1, "Personal Chart of Accounts"},
    {3, 4, 2, "Accounts in Alphabetical Order"},
    {3, 4, 3, "Accounts in Numerical Order"},
    {3, 4, 4, "Master Chart of Accounts"},
    {3, 5, 1, "Payees in Alphabetical Order"},
    {3, 5, 2, "Payees in Numerical Order"},
    {3, 5, 3, "Payors in Alphabetical Order"},
    {3, 5, 4, "Payors in Numerical Order"},
    {3, 5, 5, "Periodic Transactions-Date Order"},
    {3, 5, 6, "Payees With Automatic Entries"},
    {3, 5, 7, "Payors With Automatic Entries"},
    {3, 5, 8, "Periodic Transactions-Set Order"},
    {4, 9, 1, "Asset & Liability Information"},
    {4, 9, 2, "Marketable Securities Analysis"},
    {4, 9, 3, "Long-Term Investment Report"},
    {5, 7, 8, "Transactions by Account"},
    {5, 7, 9, "Trial Balance"},
    // The class menu of the tax and all-accounts reports: entries 20..26,
    // kept in the queue as 4..10.
    {5, 11, 4, "Assets"}, {5, 11, 5, "Liabilities"}, {5, 11, 6, "Income"}, {5, 11, 7, "Expense"},
    {5, 11, 8, "Asset and Liability"}, {5, 11, 9, "Income and Expense"}, {5, 11, 10, "All Accounts"},
    {5, 12, 4, "Assets"}, {5, 12, 5, "Liabilities"}, {5, 12, 6, "Income"}, {5, 12, 7, "Expense"},
    {5, 12, 8, "Asset and Liability"}, {5, 12, 9, "Income and Expense"}, {5, 12, 10, "All Accounts"},
};

std::vector<Choice> MenuChoices(int module) {
  std::vector<Choice> out;
  for (const MenuChoice& m : kMenus)
    if (m.module == module) out.push_back({m.code, m.name});
  return out;
}

std::vector<Choice> ReportChoices(int module, int code) {
  std::vector<Choice> out;
  for (const ReportChoice& r : kReports)
    if (r.module == module && r.code == code) out.push_back({r.number, r.name});
  return out;
}

std::vector<Choice> NamedChoices(std::span<const std::string_view> names) {
  std::vector<Choice> out;
  for (size_t i = 1; i < names.size(); ++i) out.push_back({static_cast<int>(i), names[i]});
  return out;
}

// The name of an entry's report, or its number when the list names none.
std::string ReportName(const QueueEntry& e) {
  for (const ReportChoice& r : kReports)
    if (r.module == e.module && r.code == e.menu_code && r.number == e.report) return std::string(r.name);
  return "Report " + std::to_string(e.report);
}

void OpenList(Session& s) {
  auto& f = s.files();
  const std::string& name = s.state.ModuleTable[entry::kAutoReports];
  f.Close(kChannel);
  f.Open(kChannel, name, platform::DosFiles::Mode::kRandom, kRecordLength);
}

std::string MonthName(const Session& s, int month) {
  const std::string& names = s.state.MonthNames;
  const size_t at = static_cast<size_t>(month - 1) * 3;
  if (month < 1 || month > 12 || names.size() < at + 3) return std::to_string(month);
  return names.substr(at, 3);
}

// One line of the list, from column 2 (column 1 takes the running marker):
// at most 75 characters after the entry's number. The account and payee
// are shown where the module reads them; the qualifier whenever one is set.
std::string Describe(const Session& s, const QueueEntry& e) {
  static constexpr std::array<std::string_view, 6> kShortNames = {"", "Stmt", "Trans", "Lists", "Assets", "Trial"};
  const bool ranged = e.module == report::module_code::kTxnRpt || e.module == report::module_code::kTrialRpt;
  const std::string when =
      ranged ? MonthName(s, e.range_first) + "-" + MonthName(s, e.range_last) : MonthName(s, e.month);
  char line[256];
  std::snprintf(line, sizeof line, "%-6s %-31.31s %-9s %-7s",
                std::string(kShortNames[static_cast<size_t>(e.module)]).c_str(), ReportName(e).c_str(),
                std::string(kDeviceNames[static_cast<size_t>(e.device)]).c_str(), when.c_str());
  std::string out = line;
  const bool txn = e.module == report::module_code::kTxnRpt, trial = e.module == report::module_code::kTrialRpt;
  if (txn && e.menu_code == 8) out += " P" + std::to_string(e.payee);
  if (txn && e.menu_code == 6) out += " #" + std::to_string(e.account);
  if (trial && e.payee != 0) out += " P" + std::to_string(e.payee);  // the single account: a payee first
  if (trial && e.payee == 0 && e.account != 0) out += " #" + std::to_string(e.account);
  if (!e.qualifier.empty()) out += " /" + e.qualifier;
  return out.substr(0, 75);
}

void Draw(Session& s, const std::vector<QueueEntry>& list) {
  Normal(s);
  ClearScreen(s);
  MenuFrame(s, "Automatic Reports");
  if (list.empty()) PrintAt(s, 10, 24, "No automatic reports are set up.");
  // Entry j stands on row j + 8, where the report modules put the marker
  // while entry j runs.
  for (size_t i = 0; i < list.size(); ++i) {
    char n[24];
    std::snprintf(n, sizeof n, "%2zu ", i + 1);
    PrintAt(s, 9 + static_cast<int>(i), 2, std::string(n) + Describe(s, list[i]));
  }
  DoubleRule(s);
  ClearStatusRows(s);
  ShowKeyAt(s, 24, 1, "A", " Add a Report");
  ShowKeyAt(s, 24, 31, "R", " Remove Last Report");
  ShowKeyAt(s, 25, 31, "P", " Print the Reports");
  ShowKeyAt(s, 25, 1, s.state.LastMenuKey.label, " Master Menu");
}

// Shows the numbers to choose from in the list's place (rows 8 to 19).
void ShowChoices(Session& s, const std::vector<Choice>& choices) {
  Normal(s);
  for (int row = 8; row <= 20; ++row) PrintAt(s, row, 1, std::string(79, ' '));
  const int first = 8 + (12 - std::min(12, static_cast<int>(choices.size()))) / 2;
  for (size_t i = 0; i < choices.size() && i < 12; ++i) {
    char line[48];
    std::snprintf(line, sizeof line, "%3d  ", choices[i].number);
    PrintAt(s, first + static_cast<int>(i), 22, std::string(line) + std::string(choices[i].name));
  }
}

// Asks for one of `choices` on row 21, or, without choices, a number
// between `low` and `high`; nothing when the user leaves with the Last Menu
// key.
std::optional<int> AskNumber(Session& s, std::string_view label, const std::vector<Choice>& choices, int low,
                             int high, int current) {
  const auto valid = [&](long v) {
    if (choices.empty()) return v >= low && v <= high;
    return std::any_of(choices.begin(), choices.end(), [&](const Choice& c) { return c.number == v; });
  };
  if (!valid(current)) current = choices.empty() ? low : choices.front().number;
  if (!choices.empty()) ShowChoices(s, choices);
  for (;;) {
    Normal(s);
    PrintAt(s, 21, 1, std::string(79, ' '));
    char prompt[80];
    if (choices.empty())
      std::snprintf(prompt, sizeof prompt, "%s (%d to %d):", std::string(label).c_str(), low, high);
    else
      std::snprintf(prompt, sizeof prompt, "%s:", std::string(label).c_str());
    PrintAt(s, 21, 5, prompt);
    const int col = 5 + static_cast<int>(std::string_view(prompt).size()) + 1;
    const FieldResult r = NumberEdit(s, 21, col, 4, std::to_string(current));
    if (r.key == s.state.LastMenuKey.key) return std::nullopt;
    const long v = r.value.empty() ? -1 : std::strtol(r.value.c_str(), nullptr, 10);
    if (valid(v)) return static_cast<int>(v);
    Beep(s);
  }
}

// Clears the rows of the choices and the prompt row.
void ClearChoices(Session& s) {
  Normal(s);
  for (int row = 8; row <= 21; ++row) PrintAt(s, row, 1, std::string(79, ' '));
}

// The account by name, typed or scanned in the alphabetical account index
// on the prompt row; nothing on Last Menu.
std::optional<int> AskAccount(Session& s, const books::Books& books) {
  if (files::ListCount(s.state.AccountList) == 0) files::LoadAccountList(s);
  screen::IndexChooserTexts texts;
  texts.row = 21;
  texts.prompt_column = 5;
  texts.prompt = "Account:";
  texts.field_column = 14;
  return books::ChooseAccount(s, books, texts);
}

// The payee (or, for `payors`, the payor) by name from the alphabetical
// payee index; the payee number is what the list keeps. A name of the
// other kind is refused, as the listing would print nothing for it.
std::optional<int> AskPayee(Session& s, const books::Books& books, bool payors) {
  if (files::ListCount(s.state.PayeeList) == 0) files::LoadPayeeList(s);
  screen::IndexChooserTexts texts;
  texts.row = 21;
  texts.prompt_column = 5;
  texts.prompt = payors ? "Payor:" : "Payee:";
  texts.field_column = 14;
  texts.not_found = " Name NOT found";
  for (;;) {
    const std::optional<int> entry = books::ChoosePayee(s, books, texts);
    if (!entry) return std::nullopt;
    const files::PayeeRecord* p = books.Payee(*entry, s.state.PayeeFlagOffset);
    const int kind = p ? p->flags.kind : 0;
    if (kind == 3 || kind == (payors ? 2 : 1)) {
      PrintAt(s, 20, 1, std::string(79, ' '));
      return files::PayeeOfEntry(*entry, s.state.PayeeFlagOffset);
    }
    Bright(s);
    PrintAt(s, 20, 14, std::string("*** Not a") + (payors ? " Payor" : " Payee") + " ***");
    Normal(s);
    Beep(s);
  }
}

std::optional<QueueEntry> AskEntry(Session& s, const QueueEntry& last) {
  QueueEntry e = last;
  // The month names of the data year, for the month prompts.
  std::array<std::string, 13> months;
  for (int m = 1; m <= 12; ++m) months[static_cast<size_t>(m)] = MonthName(s, m);
  const auto month_choices = [&](int first) {
    std::vector<Choice> out;
    for (int m = first; m <= 12; ++m) out.push_back({m, months[static_cast<size_t>(m)]});
    return out;
  };
  const auto ask = [&](std::string_view label, const std::vector<Choice>& choices, int low, int high, int& field) {
    auto v = AskNumber(s, label, choices, low, high, std::max(low, field));
    if (v) field = *v;
    return v.has_value();
  };
  if (!ask("Module", NamedChoices(kModuleNames), 1, 5, e.module)) return std::nullopt;
  if (!ask("Menu code", MenuChoices(e.module), 1, 12, e.menu_code)) return std::nullopt;
  if (!ask("Report number", ReportChoices(e.module, e.menu_code), 1, 15, e.report)) return std::nullopt;
  // Transactions by Status lists one status: its letter's position in the
  // status letters.
  static constexpr Choice kStatuses[] = {{3, "C Cleared"},     {5, "O Outstanding"},        {7, "T Transmitted"},
                                         {9, "R Printed"},     {11, "E Electronic Banking"}, {13, "P For Printing"},
                                         {15, "F Future"}};
  if (e.module == report::module_code::kTxnRpt && e.report == 10 &&
      !ask("Status", std::vector<Choice>(std::begin(kStatuses), std::end(kStatuses)), 3, 15, e.status))
    return std::nullopt;
  if (!ask("Output", NamedChoices(kDeviceNames), 1, 4, e.device)) return std::nullopt;
  if (!ask("Report month", month_choices(1), 1, 12, e.month)) return std::nullopt;
  if (!ask("First month of the range", month_choices(1), 1, 12, e.range_first)) return std::nullopt;
  if (!ask("Last month of the range", month_choices(e.range_first), e.range_first, 12, e.range_last))
    return std::nullopt;
  // The account or the payee/payor is chosen by name where the report reads
  // one: txnrpt's account listings, its payee and payor listings and
  // trialrpt's transactions by account (which keep the account index, no
  // payee). Other reports keep neither.
  const bool txn = e.module == report::module_code::kTxnRpt, trial = e.module == report::module_code::kTrialRpt;
  const bool by_account = (txn && e.menu_code == 6) || (trial && e.menu_code == 7 && e.report == 8);
  const bool by_name = txn && e.menu_code == 8;
  e.account = 0;
  e.payee = 0;
  if (by_account || by_name) {
    const books::Books books = books::LoadBooks(s, books::LoadOptions{.payees = by_name});
    ClearChoices(s);
    if (by_account) {
      const std::optional<int> account = AskAccount(s, books);
      if (!account) return std::nullopt;
      e.account = *account;
    } else {
      const std::optional<int> payee = AskPayee(s, books, e.report == 4);
      if (!payee) return std::nullopt;
      e.payee = *payee;
    }
  }
  Normal(s);
  PrintAt(s, 21, 1, std::string(79, ' '));
  PrintAt(s, 21, 5, "Account qualifier (blank for none):");
  s.state.FieldLength = 12;
  const LineEditResult q = LineEdit(s, 21, 41, e.qualifier, true);
  if (q.key == s.state.LastMenuKey.key) return std::nullopt;
  e.qualifier = q.value;
  return e;
}

// What Print queued, on row 21 under the list.
void SayQueued(Session& s, size_t count) {
  Normal(s);
  PrintAt(s, 21, 1, std::string(79, ' '));
  const std::string text = std::to_string(count) + (count == 1 ? " report" : " reports") +
                           " queued; " + std::string(1, '\x10') + " marks the report that is running.";
  PrintAt(s, 21, 40 - static_cast<int>(text.size()) / 2, text);
  ClearStatusRows(s);
}

}  // namespace

std::vector<QueueEntry> ReadAutoReportList(Session& s) {
  const std::string& name = s.state.ModuleTable[entry::kAutoReports];
  std::vector<std::string> raw;
  const bool present = diskerr::Run(s, entry::kAutoReports, diskerr::op::kRead, [&] {
    raw.clear();
    auto& f = s.files();
    f.Close(kChannel);
    try {
      f.Open(kChannel, name, platform::DosFiles::Mode::kInput);
    } catch (const platform::FileError& e) {
      if (e.code() == platform::dos_error::kFileNotFound) return false;  // no list kept yet
      throw;
    }
    OpenList(s);
    const std::string head = f.Get(kChannel, 1);
    const int count = static_cast<uint8_t>(head[0]) | (static_cast<uint8_t>(head[1]) << 8);
    const long records = f.Lof(kChannel) / kRecordLength;
    for (long r = 2; r <= records && r <= count + 1 && raw.size() < kMaxAutoReports; ++r) raw.push_back(f.Get(kChannel, r));
    f.Close(kChannel);
    return true;
  });
  std::vector<QueueEntry> list;
  if (!present) return list;
  for (const std::string& bytes : raw) {
    QueueEntry e = report::DecodeEntry(bytes);
    // A damaged entry is dropped rather than run.
    if (e.module < 1 || e.module > 5 || e.menu_code < 1 || e.menu_code > 12 || e.device < 1 || e.device > 4) continue;
    list.push_back(e);
  }
  return list;
}

void WriteAutoReportList(Session& s, const std::vector<QueueEntry>& list) {
  diskerr::Run(s, entry::kAutoReports, diskerr::op::kWrite, [&] {
    auto& f = s.files();
    f.Close(kChannel);
    change::Change change(s, {entry::kAutoReports});
    try {
      f.Kill(s.state.ModuleTable[entry::kAutoReports]);  // the list is written whole
    } catch (const platform::FileError& e) {
      if (e.code() != platform::dos_error::kFileNotFound) throw;
    }
    OpenList(s);
    std::string head(kRecordLength, '\0');
    head[0] = static_cast<char>(list.size());
    f.Put(kChannel, 1, head);
    for (size_t i = 0; i < list.size(); ++i) f.Put(kChannel, static_cast<long>(i) + 2, report::EncodeEntry(list[i]));
    f.Close(kChannel);
    change.Commit();
  });
}

std::string BuildReportQueue(const std::vector<QueueEntry>& list) {
  std::string q;
  for (const QueueEntry& e : list) q += report::EncodeEntry(e);
  q += std::string(report::kEntryBytes, '\0');  // the end entry
  q += '\0';                                    // taken count
  return q;
}

bool PrepareQueue(SharedState& state, const std::vector<QueueEntry>& list) {
  if (list.empty()) return false;
  state.ReportQueue = BuildReportQueue(list);
  report::NameNextModule(state, list.front().module);
  state.FunctionCode = report::kMenuFunctionCodes[static_cast<size_t>(list.front().menu_code)];
  return true;
}

void AutoReportSetup(Session& s) {
  EntryCheck(s);
  std::vector<QueueEntry> list = ReadAutoReportList(s);
  QueueEntry last;
  last.module = 1;
  last.menu_code = 2;
  last.report = 1;
  last.device = report::device::kPrinter;
  last.month = s.state.ActiveMonth;
  last.range_first = s.state.RangeStart;
  last.range_last = s.state.RangeEnd;
  for (;;) {
    Draw(s, list);
    const std::string key = ChooseOne(s, 25, 79, "ARP");
    if (key == s.state.LastMenuKey.key) {
      MasterMenu(s);
      continue;  // the load was given up: stay here
    }
    if (key == "A") {
      if (list.size() >= kMaxAutoReports) {
        Beep(s);
        continue;
      }
      if (auto e = AskEntry(s, last)) {
        list.push_back(*e);
        last = *e;
        WriteAutoReportList(s, list);
      }
    } else if (key == "R") {
      if (list.empty()) {
        Beep(s);
        continue;
      }
      list.pop_back();
      WriteAutoReportList(s, list);
    } else if (key == "P") {
      if (!PrepareQueue(s.state, list)) {
        Beep(s);
        continue;
      }
      SayQueued(s, list.size());
      SetStatusLine(s.state, StatusLine::kMasterMenuKey);
      ModuleLoad(s, entry::kMainMenu);  // entry 30 now names the first report's module
      s.state.ReportQueue.clear();      // the load was given up
      report::NameNextModule(s.state, report::module_code::kMainMenu);
    }
  }
}

}  // namespace tw::outside
