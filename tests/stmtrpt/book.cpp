// Test fixture: small books and report runs.
#include "tests/stmtrpt/book.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/dates/dates.h"
#include "framework/files/outline.h"
#include "framework/files/records.h"

namespace tw::stmtrpt::test {

namespace fs = std::filesystem;

// Builds a small chart of accounts in memory, writes it as three data files and runs reports on
// them. The builder calls append a name or an account plus an outline line that points at it, so
// the order of the calls is the order of the outline. Write derives the net income and net worth
// records from the accounts, so a test never supplies those totals. Machine prepares the block;
// its Run prints one report to disk and returns the lines through TakeReport.
Book& Book::Class(int number, const std::string& name) {
  groups_.emplace_back(number, name);
  lines_.push_back({number, files::kClassLevel, static_cast<int>(groups_.size())});
  return *this;
}
Book& Book::Group(int number, const std::string& name) {
  groups_.emplace_back(number, name);
  lines_.push_back({number, files::kGroupLevel, static_cast<int>(groups_.size())});
  return *this;
}
Book& Book::Caption(int number, const std::string& name) {
  groups_.emplace_back(number, name);
  lines_.push_back({number, files::kCategoryLevel, static_cast<int>(groups_.size())});
  return *this;
}
Book& Book::Account(const BookAccount& account) {
  accounts_.push_back(account);
  // Index 1 is the equity account that Write adds, so the first account here gets 1 + 1 = 2.
  lines_.push_back({account.number, files::kAccountLevel, static_cast<int>(accounts_.size()) + 1});
  return *this;
}

// Budgets stay as they were, and an unknown number changes nothing.
Book& Book::Replace(int number, const std::array<double, 13>& balance) {
  for (BookAccount& a : accounts_)
    if (a.number == number) a.balance = balance;
  return *this;
}

// Fills element 0 as well, which Cumulative leaves at 0.
std::array<double, 13> Book::Flat(double value) {
  std::array<double, 13> a{};
  a.fill(value);
  return a;
}
std::array<double, 13> Book::Cumulative(double per_month) {
  std::array<double, 13> a{};
  // 45000 a month gives 135000 in element 3 and 540000 in element 12.
  for (int j = 1; j <= 12; ++j) a[static_cast<size_t>(j)] = per_month * j;
  return a;
}

void Book::Write(tw::test::HeadlessSession& h) const {
  // Turns an amount as shown into the sign the file holds; the totals below add the amounts as
  // shown.
  const auto stored = [](int number, double v) { return files::IsSignAdjusted(number) ? -v : v; };
  // Two total records, the equity account, then the accounts: accounts_[k] goes to records[3 + k].
  std::vector<files::AccountRecord> records(2 + 1 + accounts_.size());
  // Record 3: the equity account; read through the liability sign.
  files::AccountRecord& eq = records[2];
  eq.number = 19998;
  eq.name = equity_name;
  eq.name.resize(26, ' ');
  for (size_t j = 0; j <= 12; ++j) eq.balance[j] = -equity[j];
  std::array<double, 13> net{}, net_budget{}, worth{};
  for (size_t k = 0; k < accounts_.size(); ++k) {
    const BookAccount& a = accounts_[k];
    files::AccountRecord& r = records[3 + k];
    r.number = static_cast<Int>(a.number);
    r.name = a.name;
    r.name.resize(26, ' ');
    for (size_t j = 0; j <= 12; ++j) {
      r.balance[j] = stored(a.number, a.balance[j]);
      if (a.number >= 20000) {
        r.budget[j] = stored(a.number, a.budget[j]);
        if (j > 0) {
          // Income (20000 to 29999) adds, expenses subtract. Element 0 is skipped because
          // prior_net_income fills it later.
          net[j] += a.number < 30000 ? a.balance[j] : -a.balance[j];
          net_budget[j] += a.number < 30000 ? a.budget[j] : -a.budget[j];
        }
      } else {
        worth[j] += a.number < 10000 ? a.balance[j] : -a.balance[j];
      }
    }
    if (a.number < 20000) {
      r.detail.kind = a.kind;
      r.detail.amount1 = a.basis;
    }
  }
  {
    files::AccountRecord& n1 = records[0];
    n1.number = 9999;
    n1.name = std::string(26, ' ');
    n1.balance = net;
    n1.balance[0] = prior_net_income;
    n1.budget = net_budget;
    files::AccountRecord& n2 = records[1];
    n2.number = 19999;
    n2.name = std::string(26, ' ');
    // Assets of 100000, liabilities of 20000 and equity of 50000 are stored as -(80000 - 50000) =
    // -30000.
    for (size_t j = 0; j <= 12; ++j) n2.balance[j] = -(worth[j] - equity[j]);
  }
  std::string act;
  for (size_t i = 0; i < records.size(); ++i) act += files::EncodeAccount(records[i], static_cast<long>(i + 1));
  tw::test::WriteBytes(h.DataDir() / "ACT0.DAT", act);

  std::string grp;
  for (const auto& [number, name] : groups_) {
    files::GroupRecord g;
    g.number = static_cast<Int>(number);
    g.name = name;
    g.name.resize(26, ' ');
    grp += files::EncodeGroup(g);
  }
  tw::test::WriteBytes(h.DataDir() / "GRP0.DAT", grp);

  files::Outline outline;
  // OutlineLine takes the reference before the level, the reverse of Line.
  for (const Line& l : lines_)
    outline.Append(files::OutlineLine{l.number, l.reference, l.level, 0});
  tw::test::WriteBytes(h.DataDir() / "IGR0.IDX", files::EncodeOutline(outline));
}

Machine::Machine() {
  SharedState& st = b();
  st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  // February has 29 days because the data year is 1988.
  st.DaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Built from MonthNames, which must be set first.
  st.HandoverText = dates::BuildFullMonthNames(st.MonthNames);
  st.UserName = "PAT SAMPLE";
  st.TodayDate = "Mar 15 88";
  st.ActiveMonth = 3;
  st.TestMode = 1;
  st.Edition = 1;
  st.PrinterCount = 1;
  st.FunctionCode = 61;
  tw::test::SetCursorKeys(st);
  st.DiskReportFile = "B:OUT.";
  st.OutputDevice = 3;
}

std::vector<std::string> Machine::TakeReport() {
  std::vector<std::string> lines;
  const fs::path file = h.DataDir() / "OUT.PRN";
  std::ifstream in(file, std::ios::binary);
  std::string line;
  // A missing file fails the first read and gives an empty result.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // Closed before removal, since Windows may refuse to delete an open file.
  in.close();
  std::error_code ec;
  fs::remove(file, ec);
  return lines;
}

std::vector<std::string> Machine::Run(int number, Group group, int month) {
  Statements st(s());
  st.group = group;
  st.SetMonth(month);
  // Queued before the run, which reads it at the readiness prompt.
  h.keys().Type("{Enter}");  // disk in and ready
  st.Run(number);
  return TakeReport();
}

}  // namespace tw::stmtrpt::test
