// The chart-of-accounts writers over the book of fixture.h: each operation's
// records, outline lines and index entries worked out by hand, every other
// byte of the diskette unchanged, the books sound afterwards; refusals write
// nothing; a crash after any disk step leaves the old chart or the new one.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/books/chart_edit.h"
#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/encoding.h"
#include "selection/charts.h"
#include "tests/chart/fixture.h"

namespace tw::test::chart {
namespace {

using books::ChartRefused;

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// An outline line as stored: number (low byte first), reference, byte 3.
std::string Line(int number, int reference, int byte3) {
  return Bytes({number & 0xFF, (number >> 8) & 0xFF, reference, byte3});
}

// The 13 amounts of area B, all `four` (the bytes of one amount).
std::string AreaB(const std::string& four) {
  std::string s;
  for (int j = 0; j <= 12; ++j) s += four;
  return s;
}

// The book's outline, line by line as stored (fixture.h).
std::vector<std::string> BookLines() {
  return {Line(0, 1, 0),      Line(100, 2, 0),     Line(102, 3, 0),   Line(102, 2, 1),     Line(103, 4, 0),
          Line(10000, 5, 0),  Line(10100, 6, 0),   Line(10101, 7, 0), Line(10101, 3, 1),   Line(20000, 8, 0),
          Line(20100, 9, 0),  Line(20101, 10, 2),  Line(20101, 4, 3), Line(30000, 11, 0),  Line(30100, 12, 0),
          Line(30103, 13, 0), Line(30103, 5, 1),   Line(30103, 6, 1)};
}

std::string OutlineFile(const std::vector<std::string>& lines) {
  std::string f = Bytes({static_cast<int>(lines.size()) & 0xFF, static_cast<int>(lines.size()) >> 8, 0, 0});
  for (const std::string& l : lines) f += l;
  return f;
}

std::string IndexBytes(std::initializer_list<int> entries) {
  std::string f = Bytes({static_cast<int>(entries.size()), 0});
  for (int e : entries) f += Bytes({e & 0xFF, e >> 8});
  return f;
}

// Record r of a file, from the bytes of a snapshot.
std::string RecordOf(const std::string& file, long r, int length) {
  return file.substr(static_cast<size_t>((r - 1) * length), static_cast<size_t>(length));
}

TEST(ChartBook, IsWhatTheFixtureSays) {
  Machine m;
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(BookLines()));
  EXPECT_EQ(m.File("IAC0.IDX"), IndexBytes({2, 1, 5, 4, 3, 6}));
  // Net worth stored -80000 = FFFE 7E00... : high floor(-80000 / 65536) = -2,
  // low -80000 + 131072 = 51072 > 32767, so 51072 - 65536 = -14464 = C780.
  EXPECT_EQ(m.Record("ACT0.DAT", 2, 128).substr(76), AreaB(Bytes({0xFE, 0xFF, 0x80, 0xC7})));
  ExpectSound(m, "the book itself");
}

// A new balance-sheet account takes the free slot 7 (record 9), the
// category's number, its line after the category's accounts, its place by
// name, and moves the net-worth record by its starting balance.
TEST(ChartEdit, AddingAnAccountWritesItsRecordLineIndexAndNetWorth) {
  Machine m;
  const Files before = m.Snapshot();
  EXPECT_EQ(books::AddAccount(m.s(), {"SAVINGS", 103, 2, 0, 25000}), kFreeSlot);
  const Files after = m.Snapshot();
  EXPECT_EQ(Changed(before, after), (std::vector<std::string>{"ACT0.DAT", "IAC0.IDX", "IGR0.IDX"}));

  // Record 9: 103 = 67 00, the name, detail area zeros but kind 2 at 75,
  // area B 25000 = 0000 61A8 (high word 0, low 25000) in all 13 amounts.
  std::string rec = Bytes({0x67, 0x00}) + Name26("SAVINGS") + std::string(47, '\0') + Bytes({2});
  rec += AreaB(Bytes({0x00, 0x00, 0xA8, 0x61}));
  EXPECT_EQ(m.Record("ACT0.DAT", 9, 128), rec);
  // Net worth -80000 - 25000 = -105000: high -2 (FE FF), low -105000 +
  // 131072 = 26072 = 65D8.
  EXPECT_EQ(m.Record("ACT0.DAT", 2, 128).substr(76), AreaB(Bytes({0xFE, 0xFF, 0xD8, 0x65})));
  EXPECT_EQ(m.Record("ACT0.DAT", 2, 128).substr(0, 76), RecordOf(before.at("ACT0.DAT"), 2, 128).substr(0, 76));
  for (long r : {1L, 3L, 4L, 5L, 6L, 7L, 8L})
    EXPECT_EQ(m.Record("ACT0.DAT", r, 128), RecordOf(before.at("ACT0.DAT"), r, 128)) << r;
  // Line 6 (after the empty category 103): 103, slot 7, account bit.
  std::vector<std::string> lines = BookLines();
  lines.insert(lines.begin() + 5, Line(103, 7, 1));
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));
  // CHECKING, OWNERS EQUITY, POWER, SALARY, SAVINGS, VISA CARD, WATER.
  EXPECT_EQ(m.File("IAC0.IDX"), IndexBytes({2, 1, 5, 4, 7, 3, 6}));
  EXPECT_EQ(m.state().AccountList, (std::vector<Int>{7, 2, 1, 5, 4, 7, 3, 6}));
  ExpectSound(m, "SAVINGS added");

  // The file is full now: the message, and nothing written.
  const Files full = m.Snapshot();
  try {
    books::AddAccount(m.s(), {"RENT", 30103, 0, 0, 0});
    ADD_FAILURE() << "a full ACT0.DAT took an account";
  } catch (const ChartRefused& e) {
    EXPECT_STREQ(e.what(), "ACT0.DAT is full - use Change File Sizes to make room");
  }
  EXPECT_EQ(Changed(full, m.Snapshot()), std::vector<std::string>{});
}

// An expense account goes after the accounts already in its category and
// has no starting balance; its tax code is in its line's byte 3.
TEST(ChartEdit, AnExpenseAccountGoesAfterTheCategorysAccounts) {
  Machine m;
  const Files before = m.Snapshot();
  EXPECT_EQ(books::AddAccount(m.s(), {"GAS", 30103, 0, 55, 99999}), kFreeSlot);
  // 30103 = 0x7597: 97 75; budget and area B zeros (the start is ignored).
  EXPECT_EQ(m.Record("ACT0.DAT", 9, 128), Bytes({0x97, 0x75}) + Name26("GAS") + std::string(100, '\0'));
  EXPECT_EQ(m.Record("ACT0.DAT", 2, 128), RecordOf(before.at("ACT0.DAT"), 2, 128));
  std::vector<std::string> lines = BookLines();
  lines.push_back(Line(30103, 7, 55 * 2 + 1));
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));
  // GAS sorts before OWNERS EQUITY.
  EXPECT_EQ(m.File("IAC0.IDX"), IndexBytes({2, 7, 1, 5, 4, 3, 6}));
  ExpectSound(m, "GAS added");
}

// Every refusal says why and writes nothing.
TEST(ChartEdit, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(Session&)> op;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a name in use", [](Session& s) { books::AddAccount(s, {"POWER", 30103, 0, 0, 0}); }, "An account of that name already exists"},
      {"a blank name", [](Session& s) { books::AddAccount(s, {"   ", 30103, 0, 0, 0}); }, "An account needs a name"},
      {"a free-slot name", [](Session& s) { books::AddAccount(s, {"~X", 30103, 0, 0, 0}); }, "A name cannot start with \"~\""},
      {"a group's number", [](Session& s) { books::AddAccount(s, {"RENT", 30100, 0, 0, 0}); }, "There is no category 30100"},
      {"no such category", [](Session& s) { books::AddAccount(s, {"RENT", 30104, 0, 0, 0}); }, "There is no category 30104"},
      {"a tax code of 128", [](Session& s) { books::AddAccount(s, {"RENT", 30103, 0, 128, 0}); }, "A tax code is 0 to 127"},
      {"kind 43", [](Session& s) { books::AddAccount(s, {"BANK", 102, 43, 0, 0}); }, "An account kind is 0 to 42"},
      {"delete a balance", [](Session& s) { books::DeleteAccount(s, kChecking); }, "Its balance is not zero: it cannot be deleted"},
      {"delete a used one", [](Session& s) { books::DeleteAccount(s, kPower); }, "Transactions use this account: it cannot be deleted"},
      {"delete the equity", [](Session& s) { books::DeleteAccount(s, kEquity); }, "The equity account cannot be deleted"},
      {"delete a free slot", [](Session& s) { books::DeleteAccount(s, kFreeSlot); }, "There is no such account"},
      {"move across", [](Session& s) { books::MoveAccount(s, kChecking, 30103); },
       "An account cannot move between the balance sheet and the income statement"},
      {"income start", [](Session& s) { books::SetStartingBalance(s, kSalary, 100); },
       "Income and expense accounts have no starting balance"},
      {"a huge start", [](Session& s) { books::SetStartingBalance(s, kChecking, 3e9); }, "The balance would be too large to store"},
      {"a class", [](Session& s) { books::AddHeading(s, 10000, "X", 0); }, "The four classes cannot be added"},
      {"a heading in use", [](Session& s) { books::AddHeading(s, 102, "X", 0); }, "Number 102 is already in use"},
      {"no group", [](Session& s) { books::AddHeading(s, 10201, "X", 0); }, "There is no group 10200 for it"},
      {"a full category", [](Session& s) { books::DeleteHeading(s, 30103); }, "Only an empty group or category can be deleted"},
      {"a full group", [](Session& s) { books::DeleteHeading(s, 100); }, "Only an empty group or category can be deleted"},
      {"delete a class", [](Session& s) { books::DeleteHeading(s, 20000); }, "The four classes cannot be deleted"},
      {"category to a group number", [](Session& s) { books::MoveCategory(s, 30103, 30200); },
       "A category's number is not a multiple of 100"},
      {"category across", [](Session& s) { books::MoveCategory(s, 30103, 150); },
       "Its accounts cannot move between the balance sheet and the income statement"},
      {"rename to a taken name", [](Session& s) { books::ChangeAccount(s, kWater, {"POWER", 0, 0}); },
       "An account of that name already exists"},
  };
  for (const Case& c : cases) {
    Machine m;
    const Files before = m.Snapshot();
    try {
      c.op(m.s());
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const ChartRefused& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
    EXPECT_EQ(Changed(before, m.Snapshot()), std::vector<std::string>{}) << c.what;
  }
}

// An account named by a payee's automatic entry stays.
TEST(ChartEdit, AnAutomaticEntryKeepsItsAccount) {
  std::string book(kBook);
  book.replace(book.find("[[payee]]\nname = \"CITY POWER\"\n"), 30,
               "[[payee]]\nname = \"CITY POWER\"\nentries = [ { code = 16, account = \"WATER\" } ]\n");
  Machine m(book);
  try {
    books::DeleteAccount(m.s(), kWater);
    ADD_FAILURE() << "deleted";
  } catch (const ChartRefused& e) {
    EXPECT_STREQ(e.what(), "An automatic entry of CITY POWER uses this account: it cannot be deleted");
  }
}

// Deleting an unused account: its slot becomes "~", its line and index
// entry go, and its budget leaves the net-income record.
TEST(ChartEdit, DeletingAnAccountFreesItsSlotAndTakesItsBudget) {
  Machine m;
  const Files before = m.Snapshot();
  books::DeleteAccount(m.s(), kWater);
  EXPECT_EQ(Changed(before, m.Snapshot()), (std::vector<std::string>{"ACT0.DAT", "IAC0.IDX", "IGR0.IDX"}));
  // Record 8: -20000 = B1E0 (E0 B1), "~" and 25 blanks, zeros.
  EXPECT_EQ(m.Record("ACT0.DAT", 8, 128), Bytes({0xE0, 0xB1}) + "~" + std::string(25, ' ') + std::string(100, '\0'));
  // The net-income budget was -6000 x m: now -5000 x m. Month 1: -5000 =
  // FFFF EC78; month 12: -60000 = high -1 (FFFF), low 5536 = 15A0.
  const std::string ni = m.Record("ACT0.DAT", 1, 128);
  EXPECT_EQ(ni.substr(28, 4), Bytes({0xFF, 0xFF, 0x78, 0xEC}));
  EXPECT_EQ(ni.substr(28 + 44, 4), Bytes({0xFF, 0xFF, 0xA0, 0x15}));
  EXPECT_EQ(ni.substr(76), RecordOf(before.at("ACT0.DAT"), 1, 128).substr(76));
  // 17 lines now; the file's 19th record (old line 18) stays after them.
  std::vector<std::string> lines = BookLines();
  lines.pop_back();
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines) + Line(30103, 6, 1));
  EXPECT_EQ(m.File("IAC0.IDX"), IndexBytes({2, 1, 5, 4, 3}) + Bytes({6, 0}));
  ExpectSound(m, "WATER deleted");
  // The freed slot takes the next new account.
  EXPECT_EQ(books::AddAccount(m.s(), {"SEWER", 30103, 0, 0, 0}), kWater);
  ExpectSound(m, "SEWER in WATER's slot");
}

// A starting balance moves all 13 amounts of the account and the net-worth
// record by the difference; the equity account's moves it the other way.
TEST(ChartEdit, StartingBalancesMoveTheNetWorthRecord) {
  Machine m;
  const Files before = m.Snapshot();
  books::SetStartingBalance(m.s(), kVisa, 35000);  // owes 350.00: stored -35000
  EXPECT_EQ(Changed(before, m.Snapshot()), std::vector<std::string>{"ACT0.DAT"});
  // -35000: high -1, low 30536 = 7748.
  EXPECT_EQ(m.Record("ACT0.DAT", 5, 128).substr(76), AreaB(Bytes({0xFF, 0xFF, 0x48, 0x77})));
  // Net worth -(100000 - 35000) = -65000: high -1, low 536 = 0218.
  EXPECT_EQ(m.Record("ACT0.DAT", 2, 128).substr(76), AreaB(Bytes({0xFF, 0xFF, 0x18, 0x02})));
  ExpectSound(m, "VISA CARD owes 350.00");

  // Equity 500.00 (a liability number: stored -50000); stored net worth =
  // -(100000 - 35000) - (-50000) = -15000.
  books::SetStartingBalance(m.s(), kEquity, 50000);
  EXPECT_EQ(m.Record("ACT0.DAT", 3, 128).substr(76), AreaB(Bytes({0xFF, 0xFF, 0xB0, 0x3C})));  // -50000
  EXPECT_EQ(m.Record("ACT0.DAT", 2, 128).substr(76), AreaB(Bytes({0xFF, 0xFF, 0x68, 0xC5})));  // -15000
  ExpectSound(m, "equity 500.00");

  // CHECKING has had January's transactions: month-end balances move by the
  // same difference as the start (100000 -> 125000, every month).
  books::SetStartingBalance(m.s(), kChecking, 125000);
  for (size_t j = 0; j <= 12; ++j) EXPECT_EQ(m.Account(kChecking).balance[j], 125000) << j;
  EXPECT_EQ(m.Account(0).balance[7], -40000);  // -(125000 - 35000) + 50000
  ExpectSound(m, "CHECKING 1,250.00");
}

// Renaming moves the index entry; the kind and tax code are written in
// place; a move puts the line under the new category and the number with it.
TEST(ChartEdit, ChangingAndMovingAnAccount) {
  Machine m;
  books::ChangeAccount(m.s(), kVisa, {"AMEX", 35, 0});
  EXPECT_EQ(m.File("IAC0.IDX"), IndexBytes({3, 2, 1, 5, 4, 6}));
  EXPECT_EQ(m.Record("ACT0.DAT", 5, 128).substr(2, 26), Name26("AMEX"));
  EXPECT_EQ(static_cast<int>(m.Record("ACT0.DAT", 5, 128)[75]), 35);
  ExpectSound(m, "VISA CARD renamed");

  books::ChangeAccount(m.s(), kPower, {"POWER", 0, 64});
  std::vector<std::string> lines = BookLines();
  lines[16] = Line(30103, 5, 64 * 2 + 1);
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));

  const Files before = m.Snapshot();
  books::MoveAccount(m.s(), kChecking, 103);
  EXPECT_EQ(Changed(before, m.Snapshot()), (std::vector<std::string>{"ACT0.DAT", "IGR0.IDX"}));
  EXPECT_EQ(m.Record("ACT0.DAT", 4, 128).substr(0, 2), Bytes({0x67, 0x00}));
  lines.erase(lines.begin() + 3);                         // out from under 102
  lines.insert(lines.begin() + 4, Line(103, kChecking, 1));  // after category 103
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));
  ExpectSound(m, "CHECKING moved to Savings");
}

// A new category takes the next GRP0.DAT record (14, appended); deleted, its
// record is blanked and taken again by the next heading.
TEST(ChartEdit, HeadingsAreAddedInNumberOrderAndTheirRecordsReused) {
  Machine m;
  const Files before = m.Snapshot();
  books::AddHeading(m.s(), 104, "Money Market", 0);
  EXPECT_EQ(Changed(before, m.Snapshot()), (std::vector<std::string>{"GRP0.DAT", "IGR0.IDX"}));
  EXPECT_EQ(m.File("GRP0.DAT"), before.at("GRP0.DAT") + Bytes({104, 0}) + Name26("Money Market") + std::string(4, '\0'));
  std::vector<std::string> lines = BookLines();
  lines.insert(lines.begin() + 5, Line(104, 14, 0));  // after 103, before class 10000
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));
  ExpectSound(m, "category 104");

  books::AddHeading(m.s(), 10500, "LONG-TERM LIABILITIES", 0);  // a group: after 10101's account
  lines.insert(lines.begin() + 10, Line(10500, 15, 0));
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));
  books::AddHeading(m.s(), 10501, "Mortgage", 0);
  lines.insert(lines.begin() + 11, Line(10501, 16, 0));
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));
  EXPECT_EQ(books::AddAccount(m.s(), {"HOME LOAN", 10501, 33, 0, 9000000}), kFreeSlot);
  lines.insert(lines.begin() + 12, Line(10501, kFreeSlot, 1));
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));
  ExpectSound(m, "a mortgage");

  books::DeleteHeading(m.s(), 104);
  EXPECT_EQ(RecordOf(m.File("GRP0.DAT"), 14, 32), std::string(2, '\0') + std::string(26, ' ') + std::string(4, '\0'));
  books::ChangeHeading(m.s(), 30103, "Gas & Electric", 64);
  EXPECT_EQ(RecordOf(m.File("GRP0.DAT"), 13, 32).substr(2, 26), Name26("Gas & Electric"));
  books::AddHeading(m.s(), 30104, "Phone", 0);
  EXPECT_EQ(RecordOf(m.File("GRP0.DAT"), 14, 32).substr(0, 28), Bytes({0x98, 0x75}) + Name26("Phone"));
  ExpectSound(m, "104 gone, Phone in its record");
}

// A category moves with its accounts: the lines as a block to their new
// place, the numbers of the category record and of its accounts.
TEST(ChartEdit, ACategoryMovesWithItsAccounts) {
  Machine m;
  books::AddHeading(m.s(), 30200, "LIVING", 0);
  const Files before = m.Snapshot();
  books::MoveCategory(m.s(), 30103, 30201);
  EXPECT_EQ(Changed(before, m.Snapshot()), (std::vector<std::string>{"ACT0.DAT", "GRP0.DAT", "IGR0.IDX"}));
  // 30201 = 0x75F9.
  EXPECT_EQ(RecordOf(m.File("GRP0.DAT"), 13, 32).substr(0, 2), Bytes({0xF9, 0x75}));
  EXPECT_EQ(m.Record("ACT0.DAT", 7, 128).substr(0, 2), Bytes({0xF9, 0x75}));
  EXPECT_EQ(m.Record("ACT0.DAT", 8, 128).substr(0, 2), Bytes({0xF9, 0x75}));
  std::vector<std::string> lines = BookLines();
  lines.resize(15);  // up to group 30100, now empty
  lines.push_back(Line(30200, 14, 0));
  for (const std::string& l : {Line(30201, 13, 0), Line(30201, 5, 1), Line(30201, 6, 1)}) lines.push_back(l);
  EXPECT_EQ(m.File("IGR0.IDX"), OutlineFile(lines));
  ExpectSound(m, "Utilities moved to 30201");
}

// A disk error on any operation of any file a writer uses goes to the
// disk-error dialogue once; Retry repeats the operation and the diskette
// comes out as without the error.
TEST(ChartEdit, ADiskErrorOnAnyOperationIsRetriedToTheSameChart) {
  const auto op = [](Session& s) { books::AddAccount(s, {"SAVINGS", 103, 2, 0, 25000}); };
  const std::vector<std::string> names = {"ACT0.DAT", "GRP0.DAT", "IGR0.IDX", "IAC0.IDX"};
  Machine clean;
  std::map<std::string, long> count;
  for (const std::string& n : names) count[n] = -clean.files().OperationCount(n);
  op(clean.s());
  clean.files().CloseAll();
  const Files after = clean.Snapshot();
  for (const std::string& n : names) {
    count[n] += clean.files().OperationCount(n);
    EXPECT_GT(count[n], 0) << n;
  }
  for (const std::string& n : names) {
    for (long k = 1; k <= count[n]; ++k) {
      SCOPED_TRACE(n + " operation " + std::to_string(k));
      Machine m;
      int asked = 0;
      m.s().disk_error_handler = [&](Session&, const platform::FileError& e) {
        ++asked;
        EXPECT_EQ(e.code(), platform::dos_error::kWriteProtected);
        return diskerr::Answer::kRetry;
      };
      m.files().InjectFault(n, m.files().OperationCount(n) + k, platform::dos_error::kWriteProtected);
      op(m.s());
      m.files().CloseAll();
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(Changed(after, m.Snapshot()), std::vector<std::string>{});
    }
  }
}

// Each writer stopped after every disk step, with and without a power cut:
// the next start-up finds the chart as before or as after.
TEST(ChartEdit, EveryStopLeavesTheOldChartOrTheNew) {
  const std::vector<std::pair<const char*, std::function<void(Session&)>>> ops = {
      {"add", [](Session& s) { books::AddAccount(s, {"SAVINGS", 103, 2, 0, 25000}); }},
      {"delete", [](Session& s) { books::DeleteAccount(s, kWater); }},
      {"move category", [](Session& s) { books::MoveCategory(s, 30103, 150 + 30000); }},
      {"add heading", [](Session& s) { books::AddHeading(s, 104, "Money Market", 0); }},
      {"empty chart, the year started over", [](Session& s) {
         books::InstallChart(s, selection::ReadStartingChart(selection::StartingCharts()[2]), true);
       }},
  };
  for (const auto& [what, op] : ops) {
    Machine clean;
    const Files before = clean.Snapshot();
    op(clean.s());
    clean.files().CloseAll();
    const Files after = clean.Snapshot();
    ASSERT_NE(Changed(before, after), std::vector<std::string>{}) << what;
    for (bool power_cut : {false, true}) {
      bool finished = false;
      long steps = 0;
      for (long n = 0; !finished && n < 400; ++n) {
        SCOPED_TRACE(std::string(what) + " stopped after step " + std::to_string(n) + (power_cut ? " (power cut)" : ""));
        Machine m;
        m.files().CrashAfter(n, power_cut);
        try {
          op(m.s());
          m.files().CloseAll();
          finished = true;
          steps = n;
          EXPECT_EQ(Changed(after, m.Snapshot()), std::vector<std::string>{});
          continue;
        } catch (const platform::SimulatedCrash&) {
        }
        Machine next;
        for (const auto& [name, bytes] : m.Snapshot()) WriteBytes(next.DataDir() / name, bytes);
        EXPECT_NE(change::Recover(next.s(), 'B'), change::Outcome::kDamaged);
        const Files recovered = next.Snapshot();
        EXPECT_TRUE(Changed(before, recovered).empty() || Changed(after, recovered).empty());
      }
      EXPECT_TRUE(finished) << what;
      EXPECT_GT(steps, 2) << what;
    }
  }
}

}  // namespace
}  // namespace tw::test::chart
