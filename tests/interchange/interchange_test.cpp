// Create DIF Files: the tables of a small book worked out by hand, the
// files written by whole runs of the module, and the same files read by a
// real spreadsheet program (Gnumeric's ssconvert, to CSV).
//
// The book, 1986 from January (shown signs: liabilities and income positive):
//   CHECKING 102   start 1,000.00
//     Jan 15 deposit ACME PAYROLL 2,000.00 SALARY C      -> 3,000.00
//     Jan 20 check 101 CITY POWER 80.00 UTILITIES C      -> 2,920.00 (end of Jan)
//     Feb  3 check 102 JOE'S "BEST" DINER 45.50 FOOD O   -> 2,874.50
//     Feb 10 deposit 7 ACME PAYROLL 2,000.00 SALARY C    -> 4,874.50 (end of Feb)
//     Mar  1 check 103 CITY POWER 95.25 UTILITIES O      -> 4,779.25 (end of Mar)
//   SAVINGS 103    start 500.00, no transactions
//   VISA CARD 10101 start 200.00; Feb 12 charge 30.00 FOOD -> 230.00
//   OWNERS EQUITY 19998 start 0.00
//   SALARY 20101 budget 2,000.00 a month: Jan 2,000.00, Feb 2,000.00, Mar 0
//   UTILITIES 30103 budget 100.00: Jan 80.00, Feb 0, Mar 95.25
//   FOOD 30104 budget 300.00: Jan 0, Feb 45.50 + 30.00 = 75.50, Mar 0
//   net income Jan 2,000.00 - 80.00 = 1,920.00, Feb 2,000.00 - 75.50 =
//   1,924.50, Mar -95.25; budgeted 2,000.00 - 100.00 - 300.00 = 1,600.00.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <array>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "framework/books/books.h"
#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/books/register.h"
#include "framework/files/indexes.h"
#include "interchange/interchange.h"
#include "interchange/tables.h"
#include "outside/standins.h"
#include "tests/support/descriptions.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using report::DifCell;

constexpr int kMenuReached = 42;
void MenuReached(Session&) { throw RunEnd{kMenuReached}; }

const std::string kBook = desc::Join({R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1986

[capacity]
transactions = 40
distributions = 20
memos = 10
batches = 10
payees = 10
accounts = 12
)",
    desc::kOwnersEquity, desc::kCashCheckingSavings, desc::kCreditCards, desc::kEarnedIncomeSalaries,
    desc::kHousingUtilities, R"([[category]]
number = 30104
name = "Food"

[[account]]
name = "CHECKING"
category = 102
start = 1000.00
[[account]]
name = "SAVINGS"
category = 103
start = 500.00
[[account]]
name = "VISA CARD"
category = 10101
start = 200.00
[[account]]
name = "SALARY"
category = 20101
budget = 2000.00
[[account]]
name = "UTILITIES"
category = 30103
budget = 100.00
[[account]]
name = "FOOD"
category = 30104
budget = 300.00

[[payee]]
name = "CITY POWER"
[[payee]]
name = "ACME PAYROLL"
kind = "payor"
[[payee]]
name = "JOE'S \"BEST\" DINER"

[[batch]]
month = 1
register = "CHECKING"
transaction = [
  { date = "1986-01-15", deposit = true, status = "C", payee = "ACME PAYROLL", amount = 2000.00, account = "SALARY" },
  { date = "1986-01-20", check = 101, status = "C", payee = "CITY POWER", amount = 80.00, account = "UTILITIES" },
]
[[batch]]
month = 2
register = "CHECKING"
transaction = [
  { date = "1986-02-03", check = 102, status = "O", payee = "JOE'S \"BEST\" DINER", amount = 45.50, account = "FOOD" },
  { date = "1986-02-10", deposit = 7, status = "C", payee = "ACME PAYROLL", amount = 2000.00, account = "SALARY" },
]
[[batch]]
month = 2
register = "VISA CARD"
transaction = [
  { date = "1986-02-12", charge = true, status = "O", payee = "JOE'S \"BEST\" DINER", amount = 30.00, account = "FOOD" },
]
[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = "1986-03-01", check = 103, status = "O", payee = "CITY POWER", amount = 95.25, account = "UTILITIES" },
]
)"});

constexpr std::string_view kJoes = "JOE'S \"BEST\" DINER";

DifCell T(std::string_view text) { return DifCell::Text(text); }
DifCell M(double cents) { return DifCell::Money(cents); }
DifCell I(long v) { return DifCell::Integer(v); }

class Interchange : public ::testing::Test {
 protected:
  Interchange() {
    disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(kBook, "dif")), m.DataDir(), true);
    SharedState& st = m.state();
    registry.Add(st.ModuleTable[entry::kInterchange], &interchange::DifTwick);
    registry.Add(st.ModuleTable[entry::kReturn], &outside::ReturnEntry);
    registry.Add(st.ModuleTable[entry::kMainMenu], &MenuReached);
    m.InstallProgram(entry::kInterchange);
    m.InstallProgram(entry::kReturn);
    m.InstallProgram(entry::kMainMenu);
    st.TestMode = 1;
    st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
    st.UserName = "PAT SAMPLE";
    st.ActiveMonth = 3;
    st.RangeStart = 1;
    st.RangeEnd = 3;
    st.FunctionCode = 18;
    st.ItemCaption = "Create DIF Files";
    st.MenuPath = "CA";  // Utilities, Create DIF Files
    st.SetupStage = 4;
    SetCursorKeys(st);
    SetScanKeys(st);
    files::LoadAccountList(m.session());
    files::LoadPayeeList(m.session());
  }

  int Run(std::string_view keys) {
    m.keys().Type(keys);
    try {
      return RunInProcess(m.session(), registry, entry::kInterchange);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }

  books::Books Books() { return books::LoadBooks(m.session(), {.payees = true}); }

  HeadlessSession m;
  ModuleRegistry registry;
};

TEST_F(Interchange, ChartOfAccountsByHand) {
  const report::DifTable t = interchange::ChartTable(Books(), m.state(), {1, 3});
  EXPECT_EQ(t.title, "Chart of Accounts Jan 1986 - Mar 1986");
  const std::vector<std::vector<DifCell>> want = {
      {T("Number"), T("Name"), T("Jan 1986"), T("Feb 1986"), T("Mar 1986")},
      {I(102), T("CHECKING"), M(292000), M(487450), M(477925)},
      {I(103), T("SAVINGS"), M(50000), M(50000), M(50000)},
      {I(10101), T("VISA CARD"), M(20000), M(23000), M(23000)},
      {I(19998), T("OWNERS EQUITY"), M(0), M(0), M(0)},
      {I(20101), T("SALARY"), M(200000), M(400000), M(400000)},
      {I(30103), T("UTILITIES"), M(8000), M(8000), M(17525)},
      {I(30104), T("FOOD"), M(0), M(7550), M(7550)},
  };
  EXPECT_EQ(t.rows, want);
}

TEST_F(Interchange, IncomeAndBudgetByHand) {
  const report::DifTable t = interchange::IncomeTable(Books(), m.state(), {2, 3});
  EXPECT_EQ(t.title, "Income Statement and Budget Feb 1986 - Mar 1986");
  const std::vector<std::vector<DifCell>> want = {
      {T("Number"), T("Name"), T("Feb 1986 Actual"), T("Feb 1986 Budget"), T("Mar 1986 Actual"),
       T("Mar 1986 Budget")},
      {I(20101), T("SALARY"), M(200000), M(200000), M(0), M(200000)},
      {I(30103), T("UTILITIES"), M(0), M(10000), M(9525), M(10000)},
      {I(30104), T("FOOD"), M(7550), M(30000), M(0), M(30000)},
      {T(""), T("NET INCOME"), M(192450), M(160000), M(-9525), M(160000)},
  };
  EXPECT_EQ(t.rows, want);
}

TEST_F(Interchange, TransactionsByHand) {
  const books::Books b = Books();
  const report::DifTable one = interchange::TransactionTable(b, m.state(), {1, 3}, 2);
  EXPECT_EQ(one.title, "CHECKING Transactions Jan 1986 - Mar 1986");
  const std::vector<DifCell> head = {T("Account"), T("Date"),   T("Number"), T("Payee"),
                                     T("Status"),  T("Amount"), T("Balance")};
  const std::vector<std::vector<DifCell>> checking = {
      {T("CHECKING"), T(""), T(""), T("BEGINNING BALANCE"), T(""), T(""), M(100000)},
      {T("CHECKING"), T("01/15/1986"), T(""), T("ACME PAYROLL"), T("C"), M(200000), M(300000)},
      {T("CHECKING"), T("01/20/1986"), I(101), T("CITY POWER"), T("C"), M(-8000), M(292000)},
      {T("CHECKING"), T("02/03/1986"), I(102), T(kJoes), T("O"), M(-4550), M(287450)},
      {T("CHECKING"), T("02/10/1986"), I(7), T("ACME PAYROLL"), T("C"), M(200000), M(487450)},
      {T("CHECKING"), T("03/01/1986"), I(103), T("CITY POWER"), T("O"), M(-9525), M(477925)},
  };
  std::vector<std::vector<DifCell>> want = {head};
  want.insert(want.end(), checking.begin(), checking.end());
  EXPECT_EQ(one.rows, want);

  // Every register with transactions, in the index's order: SAVINGS has none.
  const report::DifTable all = interchange::TransactionTable(b, m.state(), {1, 3}, -1);
  want.push_back({T("VISA CARD"), T(""), T(""), T("BEGINNING BALANCE"), T(""), T(""), M(20000)});
  want.push_back({T("VISA CARD"), T("02/12/1986"), T(""), T(kJoes), T("O"), M(-3000), M(23000)});
  EXPECT_EQ(all.rows, want);
}

// --- Whole runs -------------------------------------------------------------------

// The menu: A range, B chart, C income and budget, D one account, E all.
TEST_F(Interchange, TheMenuWritesTheFileItNames) {
  EXPECT_EQ(Run("B{Enter}CHART{Enter}{Esc}{Esc}"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "CA");
  const std::string bytes = ReadBytes(m.DataDir() / "CHART.DIF");
  EXPECT_EQ(bytes, report::DifText(interchange::ChartTable(Books(), m.state(), {1, 3})));
  EXPECT_EQ(bytes.substr(0, 16), "TABLE\r\n0,1\r\n\"Cha");
  EXPECT_NE(bytes.find("1,0\r\n\"CHECKING\"\r\n0,2920.00\r\nV\r\n0,4874.50\r\nV\r\n0,4779.25\r\nV\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 11), "-1,0\r\nEOD\r\n");
}

TEST_F(Interchange, AnExistingFileIsReplacedOrKept) {
  ASSERT_EQ(Run("B{Enter}CHART{Enter}{Esc}{Esc}"), kMenuReached);
  const std::string first = ReadBytes(m.DataDir() / "CHART.DIF");
  m.state().RangeEnd = 1;
  // N: another name is asked; the old file stays as it was.
  EXPECT_EQ(Run("B{Enter}CHART{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(20, 45, 35), " File exists...Overwrite it? (Y/N) ");
  EXPECT_EQ(Run("B{Enter}CHART{Enter}NJAN{Enter}{Esc}{Esc}"), kMenuReached);
  EXPECT_EQ(ReadBytes(m.DataDir() / "CHART.DIF"), first);
  const std::string jan = ReadBytes(m.DataDir() / "JAN.DIF");
  EXPECT_EQ(jan, report::DifText(interchange::ChartTable(Books(), m.state(), {1, 1})));
  // Y: the file is replaced whole (not added to).
  EXPECT_EQ(Run("B{Enter}CHART{Enter}Y{Esc}{Esc}"), kMenuReached);
  EXPECT_EQ(ReadBytes(m.DataDir() / "CHART.DIF"), jan);
  EXPECT_FALSE(fs::exists(m.DataDir() / ".tallywick-journal")) << "the change is complete";
}

TEST_F(Interchange, ADriveTypedInFrontNamesWhereTheFileGoes) {
  EXPECT_EQ(Run("E{Enter}A:ALL{Enter}{Esc}{Esc}"), kMenuReached);
  EXPECT_FALSE(fs::exists(m.DataDir() / "ALL.DIF"));
  EXPECT_EQ(ReadBytes(m.SystemDir() / "ALL.DIF"),
            report::DifText(interchange::TransactionTable(Books(), m.state(), {1, 3}, -1)));
}

TEST_F(Interchange, BadNamesAreAskedAgain) {
  EXPECT_EQ(Run("B{Enter}A.B{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_NE(m.Row(21).find("No . in a file name: .DIF is added"), std::string::npos) << m.Row(21);
  EXPECT_EQ(m.TextAt(20, 5, 39), "Enter name of DIF file:  A.B       .DIF") << "asked again with what was typed";
  // Last Menu at the name writes nothing.
  EXPECT_EQ(Run("B{Enter}{Esc}{Esc}"), kMenuReached);
  for (const auto& e : fs::directory_iterator(m.DataDir()))
    EXPECT_NE(e.path().extension().string(), ".DIF") << e.path();
}

// Damaged books: every file is still written whole (TABLE to EOD, as many
// rows as TUPLES says) and the books stay byte for byte.
TEST_F(Interchange, DamagedBooksStillGiveWholeFiles) {
  constexpr const char* kDamaged[] = {"TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX", "ACT0.DAT", "PAY0.DAT"};
  std::map<std::string, std::string> clean;
  for (const char* name : kDamaged) clean[name] = ReadBytes(m.DataDir() / name);
  int written = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const int rate = std::array{200, 50, 20, 5}[seed % 4];
    std::map<std::string, std::string> damaged;
    for (const char* name : kDamaged) {
      std::string bytes = clean.at(name);
      for (char& b : bytes)
        if (static_cast<int>(rng() % static_cast<unsigned>(rate)) == 0) b = static_cast<char>(rng() & 0xFF);
      if (rng() % 4 == 0 && !bytes.empty()) bytes.resize(rng() % bytes.size());
      WriteBytes(m.DataDir() / name, bytes);
      damaged[name] = bytes;
    }
    for (const char* f : {"C1.DIF", "C2.DIF", "C3.DIF", "C4.DIF"}) fs::remove(m.DataDir() / f);
    try {
      Run("B{Enter}C1{Enter}{Esc}C{Enter}C2{Enter}{Esc}E{Enter}C3{Enter}{Esc}D{Enter}{Enter}C4{Enter}{Esc}{Esc}");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    for (const char* name : kDamaged) EXPECT_EQ(ReadBytes(m.DataDir() / name), damaged.at(name)) << name;
    for (const char* f : {"C1.DIF", "C2.DIF", "C3.DIF", "C4.DIF"}) {
      if (!fs::exists(m.DataDir() / f)) continue;
      ++written;
      const std::string dif = ReadBytes(m.DataDir() / f);
      EXPECT_EQ(dif.substr(0, 7), "TABLE\r\n") << f;
      EXPECT_EQ(dif.substr(dif.size() - 11), "-1,0\r\nEOD\r\n") << f;
      const size_t tuples = dif.find("TUPLES\r\n0,");
      ASSERT_NE(tuples, std::string::npos) << f;
      const long rows = std::stol(dif.substr(tuples + 10));
      long bots = 0;
      for (size_t at = dif.find("\r\nBOT\r\n"); at != std::string::npos; at = dif.find("\r\nBOT\r\n", at + 1)) ++bots;
      EXPECT_EQ(bots, rows) << f;
    }
  }
  EXPECT_GT(written, 40) << "most runs write their four files";
}

// --- Read by a spreadsheet program -------------------------------------------------

// The cells of a CSV line as ssconvert writes it (quoted where needed, a
// doubled quote inside).
std::vector<std::string> CsvCells(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

std::vector<std::vector<std::string>> Ssconvert(const fs::path& dif) {
  const fs::path csv = dif.parent_path() / "out.csv";
  const std::string command = "ssconvert --import-type=Gnumeric_dif:dif '" + dif.string() + "' '" + csv.string() +
                              "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(csv);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(CsvCells(line));
  }
  return rows;
}

bool HaveSsconvert() { return std::system("command -v ssconvert >/dev/null 2>&1") == 0; }

// A number cell as whole cents (a spreadsheet writes 2920.00 as 2920).
long long Cents(const std::string& cell) { return std::llround(std::stod(cell) * 100); }
long long Cents(double cents) { return std::llround(cents); }

TEST_F(Interchange, GnumericReadsTheFiguresOfTheDiskette) {
  if (!HaveSsconvert()) GTEST_SKIP() << "ssconvert (Debian package gnumeric) is not installed";
  m.state().RangeEnd = 12;
  ASSERT_EQ(Run("B{Enter}CHART{Enter}{Esc}C{Enter}INCOME{Enter}{Esc}E{Enter}ALL{Enter}{Esc}{Esc}"), kMenuReached);
  const books::Books b = Books();

  // The chart: every listed account's twelve month-end balances.
  const auto chart = Ssconvert(m.DataDir() / "CHART.DIF");
  ASSERT_EQ(chart.size(), 8u);
  // Gnumeric reads a month heading as the first day of the month.
  EXPECT_EQ(chart[0][1], "Name");
  EXPECT_EQ(chart[0][2], "1986/01/01");
  EXPECT_EQ(chart[0][13], "1986/12/01");
  size_t seen = 0;
  for (size_t r = 1; r < chart.size(); ++r) {
    ASSERT_EQ(chart[r].size(), 14u);
    for (size_t i = 1; i < m.state().AccountList.size(); ++i) {
      const int a = m.state().AccountList[i];
      if (std::to_string(b.AccountNumber(a)) != chart[r][0]) continue;
      ++seen;
      for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(Cents(chart[r][static_cast<size_t>(month + 1)]), Cents(books::ShownBalance(b, a, month)))
            << chart[r][1] << " month " << month;
    }
  }
  EXPECT_EQ(seen, 7u);
  EXPECT_EQ(chart[1][1], "CHECKING");
  EXPECT_EQ(Cents(chart[1][2]), 292000);
  EXPECT_EQ(Cents(chart[1][3]), 487450);
  EXPECT_EQ(Cents(chart[1][13]), 477925);

  // Income and budget: the net income of each month as the books hold it
  // (the net-income record, shown positive for a profit).
  const auto income = Ssconvert(m.DataDir() / "INCOME.DIF");
  ASSERT_EQ(income.size(), 5u);
  EXPECT_EQ(income[4][1], "NET INCOME");
  for (int month = 1; month <= 12; ++month) {
    const double ni = b.Account(-1).balance[static_cast<size_t>(month)] -
                      (month > 1 ? b.Account(-1).balance[static_cast<size_t>(month - 1)] : 0.0);
    EXPECT_EQ(Cents(income[4][static_cast<size_t>(2 * month)]), Cents(ni)) << "month " << month;
  }
  EXPECT_EQ(Cents(income[4][2]), 192000);
  EXPECT_EQ(Cents(income[4][3]), 160000);
  EXPECT_EQ(Cents(income[4][6]), -9525);

  // All transactions: each register's last balance is its month-end balance
  // of December; a date is read as a date, a name with quotes as text.
  const auto all = Ssconvert(m.DataDir() / "ALL.DIF");
  ASSERT_EQ(all.size(), 9u);
  ASSERT_EQ(all[3].size(), 7u);
  EXPECT_EQ(all[3][0], "CHECKING");
  EXPECT_EQ(all[3][1], "1986/01/20");
  EXPECT_EQ(all[3][2], "101");
  EXPECT_EQ(all[3][3], "CITY POWER");
  EXPECT_EQ(Cents(all[3][5]), -8000);
  EXPECT_EQ(Cents(all[3][6]), 292000);
  EXPECT_EQ(Cents(all[6][6]), Cents(books::ShownBalance(b, 2, 12)));
  EXPECT_EQ(all[7][0], "VISA CARD");
  EXPECT_EQ(Cents(all[8][6]), Cents(books::ShownBalance(b, 4, 12)));
  // Gnumeric takes a string's outer quotes off and keeps the rest as it
  // stands, so the doubled quote of the file reads as two.
  EXPECT_EQ(all[4][3], "JOE'S \"\"BEST\"\" DINER");
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// A disk error while the file is written: the disk report's dialogue. A
// full diskette gives up with the old file as it was; a write-protected one
// is written again once Enter is pressed (the tab removed).
TEST(DifFileErrors, TheOldFileStaysOrTheNewOneIsWrittenAgain) {
  const auto launcher = HeadlessSession::Options{.fill_block = FillLauncherBlock};
  report::DifTable table;
  table.title = "NEW";
  table.rows = {{report::DifCell::Text("ROW"), report::DifCell::Money(12345)}};
  const std::string old_file = "OLD CONTENTS\r\n";
  long ops = 0;
  {
    HeadlessSession m(launcher);
    WriteBytes(m.DataDir() / "OUT.DIF", old_file);
    ASSERT_TRUE(interchange::WriteDifFile(m.session(), "B:OUT.DIF", table));
    ops = m.files().OperationCount("OUT.DIF");
  }
  ASSERT_GT(ops, 0);
  for (long k = 1; k <= ops; ++k) {
    SCOPED_TRACE("operation " + std::to_string(k));
    {
      HeadlessSession m(launcher);
      m.state().TestMode = 1;  // keys typed ahead answer the dialogue
      WriteBytes(m.DataDir() / "OUT.DIF", old_file);
      m.files().InjectFault("OUT.DIF", k, platform::dos_error::kDiskFull);
      // The dialogue waits; then Last Menu.
      EXPECT_THROW(interchange::WriteDifFile(m.session(), "B:OUT.DIF", table), platform::ScriptEnded);
      EXPECT_NE(m.Row(24).find("Diskette Full Writing B:OUT.DIF"), std::string::npos) << m.Row(24);
      EXPECT_EQ(ReadBytes(m.DataDir() / "OUT.DIF"), old_file);
      m.files().InjectFault("OUT.DIF", m.files().OperationCount("OUT.DIF") + k, platform::dos_error::kDiskFull);
      m.keys().Type("{Esc}");
      EXPECT_FALSE(interchange::WriteDifFile(m.session(), "B:OUT.DIF", table));
      EXPECT_EQ(ReadBytes(m.DataDir() / "OUT.DIF"), old_file);
      EXPECT_FALSE(fs::exists(m.DataDir() / ".tallywick-journal"));
    }
    {
      HeadlessSession m(launcher);
      m.state().TestMode = 1;
      WriteBytes(m.DataDir() / "OUT.DIF", old_file);
      m.files().InjectFault("OUT.DIF", k, platform::dos_error::kWriteProtected);
      m.keys().Type("{Enter}");
      try {
        EXPECT_TRUE(interchange::WriteDifFile(m.session(), "B:OUT.DIF", table));
      } catch (const platform::ScriptEnded&) {
        ADD_FAILURE() << "asked again: " << m.Row(24);
      }
      EXPECT_EQ(ReadBytes(m.DataDir() / "OUT.DIF"), report::DifText(table));
      EXPECT_FALSE(fs::exists(m.DataDir() / ".tallywick-journal"));
    }
  }
}

// Replacing a DIF file is one change: stopped at any disk step, killed or
// by a power cut, the next run finds the old file or the new one whole.
TEST(DifFileCrash, EveryDiskStepLeavesTheOldOrTheNewFile) {
  const auto core = HeadlessSession::Options{.fill_block = FillCoreBlock};
  report::DifTable table;
  table.title = "NEW";
  for (int i = 0; i < 400; ++i) table.rows.push_back({report::DifCell::Text("ROW"), report::DifCell::Money(i * 101)});
  const std::string old_file = "OLD CONTENTS\r\n";
  const std::string new_file = report::DifText(table);
  long total = 0;
  {
    HeadlessSession m(core);
    WriteBytes(m.DataDir() / "OUT.DIF", old_file);
    interchange::WriteDifFile(m.session(), "B:OUT.DIF", table);
    total = m.files().DiskSteps();
    ASSERT_EQ(ReadBytes(m.DataDir() / "OUT.DIF"), new_file);
  }
  ASSERT_GT(total, 3);
  for (const bool power_cut : {false, true}) {
    int saw_old = 0;
    for (long n = 0; n <= total; ++n) {
      HeadlessSession m(core);
      WriteBytes(m.DataDir() / "OUT.DIF", old_file);
      m.session().disk_error_handler = [](Session&, const platform::FileError& e) {
        ADD_FAILURE() << "disk error " << e.code();
        return diskerr::Answer::kGiveUp;
      };
      // Every Print straight to the disk: a stop leaves no gathered output
      // behind for the session's own close to write.
      m.files().SetOutputBlock(0);
      m.files().CrashAfter(n, power_cut);
      bool crashed = false;
      try {
        interchange::WriteDifFile(m.session(), "B:OUT.DIF", table);
      } catch (const platform::SimulatedCrash&) {
        crashed = true;
      }
      EXPECT_EQ(crashed, n < total) << n;
      if (!crashed) m.files().StopNow();
      HeadlessSession next(core);
      next.files().SetDrive('B', m.DataDir());
      EXPECT_NE(change::Recover(next.session(), 'B'), change::Outcome::kDamaged) << n;
      const std::string now = ReadBytes(m.DataDir() / "OUT.DIF");
      EXPECT_TRUE(now == old_file || now == new_file) << (power_cut ? "power cut" : "killed") << " after step " << n;
      saw_old += now == old_file;
      if (n == total) {
        EXPECT_EQ(now, new_file) << "a completed change stays";
      }
    }
    EXPECT_GT(saw_old, 1) << "stops before the commit give the old file back";
  }
}

}  // namespace
}  // namespace tw::test
