// What a payee's automatic entries propose to transaction entry: the
// distribution lines (account, side, how the amount is found, the amount)
// and the memo lines, over a small hand-made book. Every figure is worked
// out by hand in the comments.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/books/auto_entries.h"
#include "framework/files/records.h"
#include "framework/state/state.h"

namespace tw::books {
namespace {

// Account indexes of the book.
constexpr int kChecking = 2, kMortgage = 3, kUtilities = 4, kStock = 5, kSalary = 6, kTaxes = 7,
              kInterest = 8;

// Only the number is set here; every other field keeps the record's own default, so a figure
// Book() does not fill in is one the account simply lacks.
files::AccountRecord Account(Int number) {
  files::AccountRecord a;
  a.number = number;
  return a;
}

// Figures of March (month 3 of a data year from January 1987):
//   checking 102: balance 1,500.00
//   mortgage 10201: balance 80,000.00 owed (stored -8,000,000 cents), rate 9 %, payment 750.00
//     (stored -75,000 cents)
//   utilities 30100: cumulative budget 200.00 in February, 320.00 in March
//   stock 210: price 12.5, quantity 40, cost basis 400.00, balance 450.00
Books Book() {
  // An account index sits one slot further on in the vector, hence 1 + k... throughout. Ten slots
  // make kInterest (8) the last valid one, at slot 9; a higher index needs a larger resize.
  Books b;
  b.accounts.resize(10);
  b.accounts[1 + kChecking] = Account(102);
  b.accounts[1 + kChecking].balance[3] = 150000;
  b.accounts[1 + kMortgage] = Account(10201);
  // Owed money is stored negative, yet the proposals use its size: 8,000,000 cents x 9 / 100 / 12
  // periods gives the 60,000 cents of the interest case.
  b.accounts[1 + kMortgage].balance[3] = -8000000;
  b.accounts[1 + kMortgage].detail.rate1 = 9;
  b.accounts[1 + kMortgage].detail.amount3 = -75000;  // stored debit-positive, as its balance
  b.accounts[1 + kUtilities] = Account(30100);
  // Budgets are cumulative, so a month's own budget is the difference of two neighbouring slots:
  // 32000 - 20000 = 12000 cents for March. Both slots are needed for the budget case.
  b.accounts[1 + kUtilities].budget[2] = 20000;
  b.accounts[1 + kUtilities].budget[3] = 32000;
  b.accounts[1 + kStock] = Account(210);
  b.accounts[1 + kStock].detail.rate1 = 12.5;
  b.accounts[1 + kStock].detail.rate2 = 40;
  // Cost basis and balance are chosen close together so that the two stock formulas stay small:
  // 45000 - 40000 = 5000, and 12.5 x 40 = 500.00 less 450.00 is 5000 cents as well.
  b.accounts[1 + kStock].detail.amount1 = 40000;
  b.accounts[1 + kStock].balance[3] = 45000;
  b.accounts[1 + kSalary] = Account(20100);
  b.accounts[1 + kTaxes] = Account(30200);
  b.accounts[1 + kInterest] = Account(30300);
  return b;
}

// The string is twelve three-letter month names from the first month of the data year, followed by
// the four-digit year in which that month falls. Data months count from 1 into these names, so
// month 3 of "JanFebMar..." is March.
SharedState State(const std::string& month_names) {
  SharedState s;
  s.MonthNames = month_names;
  return s;
}

// One automatic entry in short form. A negative code is the same action on the deposit side: 104
// proposes a charge, -104 a deposit. The meaning of factor depends on the code: cents for the
// constant 104, a percentage for 96, a fraction for 64.
struct Action {
  int code;
  int account = 0;
  double factor = 0;
  std::string text = {};
};

// Builds a payee whose actions have gone through the packed form, so the tests read them as
// ProposeEntries finds them in a record. Frequency 5 is monthly, 12 periods a year; 0 has no
// cycle. The default for_text ends in a blank on purpose: the memo lines expected below come out
// without it.
files::PayeeRecord Payee(const std::vector<Action>& actions, bool multiple = false, int frequency = 5,
                         const std::string& for_text = "ACCT 4471-22 ") {
  files::PayeeRecord p;
  p.for_text = for_text;
  p.flags.kind = files::kPayeeKind;
  p.flags.multiple = multiple;
  p.flags.frequency = frequency;
  files::AutoEntries e{};
  // An action's place in the list becomes its entry number, which the memo test later expects back
  // as a position. The list must fit into files::AutoEntries.
  for (size_t i = 0; i < actions.size(); ++i) {
    e[i].code = actions[i].code;
    e[i].account = actions[i].account;
    e[i].factor = actions[i].factor;
    e[i].text = actions[i].text;
  }
  // The same multiple value goes into the flags and the packing, so both describe one layout.
  // Parameter room is limited: a text that does not fit is cut, as "SEE NOTE" to "SEE " in the
  // memo test.
  files::PackAutoEntries(e, multiple, p.action_codes, p.action_params);
  return p;
}

// The part of a proposed line that the table checks. Amounts are in cents, and no amount means
// that it is not known yet, which differs from 0.
struct Want {
  int account;
  bool deposit;
  LineRule rule;
  std::optional<double> amount;
};

// Text for failure messages only. The rule appears as its enumerator's number, and "-" stands for
// an amount not known yet.
std::string Show(const std::vector<ProposedLine>& lines) {
  std::ostringstream out;
  for (const ProposedLine& l : lines) {
    out << "{" << l.account << (l.deposit ? " dep " : " chg ") << static_cast<int>(l.rule) << " ";
    if (l.amount) out << *l.amount;
    else out << "-";
    out << "} ";
  }
  return out.str();
}

TEST(Proposals, LinesOfEachKindOfAction) {
  const Books book = Book();
  const SharedState state = State("JanFebMarAprMayJunJulAugSepOctNovDec1987");
  // F lines carry an amount found from the books or a constant, E lines are left for the user and
  // have none, and R lines depend on the transaction's amount and stay empty until that is known.
  constexpr auto F = LineRule::kFigure, E = LineRule::kEnter, R = LineRule::kRemaining;
  struct Case {
    std::string_view what;
    files::PayeeRecord payee;
    // In order: the register account's index, the data month, whether the transaction is a
    // deposit, and its amount in cents if already typed.
    EntryFacts facts;
    std::vector<Want> want;
    // Expected to be true only in the multiple distribution whose list closes with code 2.
    bool net = false;
  } cases[] = {
      {"enter amount, then a constant of 25.50",
       Payee({{16, kUtilities}, {104, kUtilities, 2550}}), {kChecking, 3, false, std::nullopt},
       {{kUtilities, false, E, std::nullopt}, {kUtilities, false, F, 2550}}},
      {"figures of the month: balance, budget (320 - 200), payment, rate as dollars, rate x qty, balance - cost",
       Payee({{33, kChecking}, {-34, kUtilities}, {35, kMortgage}, {38, kStock}, {40, kStock}, {42, kStock}}),
       {kChecking, 3, false, std::nullopt},
       {{kChecking, false, F, 150000},
        {kUtilities, true, F, 12000},
        {kMortgage, false, F, 75000},
        {kStock, false, F, 1250},      // 12.5 as dollars
        {kStock, false, F, 50000},     // 12.5 x 40 = 500.00
        {kStock, false, F, 5000}}},    // (450 - 400) x 1
      {"monthly interest: 80,000.00 x 9 / 100 / 12 = 600.00",
       Payee({{18, kMortgage}}), {kChecking, 3, false, std::nullopt}, {{kMortgage, false, F, 60000}}},
      {"an irregular payee has no cycle: interest to be entered",
       Payee({{18, kMortgage}}, false, 0), {kChecking, 3, false, std::nullopt}, {{kMortgage, false, E, std::nullopt}}},
      {"payment with its budget limit: the mortgage's payment, 750.00 (a balance-sheet account has no budget)",
       Payee({{20, kMortgage}}), {kChecking, 3, false, std::nullopt}, {{kMortgage, false, F, 75000}}},
      {"(rate x qty) - balance: 500.00 - 450.00", Payee({{19, kStock}}), {kChecking, 3, false, std::nullopt},
       {{kStock, false, F, 5000}}},
      {"the first line of a multiple distribution is the register account; net distribution",
       Payee({{-16}, {-104, kSalary, 200000}, {104, kTaxes, 45000}, {2}}, true), {kChecking, 3, true, std::nullopt},
       {{kChecking, true, E, std::nullopt}, {kSalary, true, F, 200000}, {kTaxes, false, F, 45000}}, true},
      {"sales tax held in 107.00 at 7 %: 7.00, the remaining 100.00",
       Payee({{96, kTaxes, 7}, {32, kUtilities}}), {kChecking, 3, false, 10700},
       {{kTaxes, false, R, 700}, {kUtilities, false, R, 10000}}},
      {"remaining amounts wait for the transaction's amount", Payee({{96, kTaxes, 7}, {32, kUtilities}}),
       {kChecking, 3, false, std::nullopt}, {{kTaxes, false, R, std::nullopt}, {kUtilities, false, R, std::nullopt}}},
      {"a quarter of a 500.00 deposit, then the rest: 125.00 and 375.00",
       Payee({{-64, kSalary, 0.25}, {-32, kSalary}}), {kChecking, 3, true, 50000},
       {{kSalary, true, R, 12500}, {kSalary, true, R, 37500}}},
      {"a charge line on a 1,000.00 deposit: the rest is 1,000.00 + 200.00",
       Payee({{104, kTaxes, 20000}, {-32, kSalary}}), {kChecking, 3, true, 100000},
       {{kTaxes, false, F, 20000}, {kSalary, true, R, 120000}}},
      {"amount from the next account's line", Payee({{17, kInterest}, {33, kChecking}}),
       {kChecking, 3, false, std::nullopt}, {{kInterest, false, F, 150000}, {kChecking, false, F, 150000}}},
      {"amount from a next line that is to be entered, and from no line at all",
       Payee({{17, kInterest}, {16, kChecking}, {17, kInterest}}), {kChecking, 3, false, std::nullopt},
       {{kInterest, false, E, std::nullopt}, {kChecking, false, E, std::nullopt}, {kInterest, false, E, std::nullopt}}},
      {"End Entries stops the list; Skip Entry proposes nothing",
       Payee({{1}, {104, kUtilities, 1000}, {0}, {104, kUtilities, 2000}}), {kChecking, 3, false, std::nullopt},
       {{kUtilities, false, F, 1000}}},
      {"codes without a name propose nothing", Payee({{21, kUtilities}, {31, kUtilities}, {105, kUtilities, 500}}),
       {kChecking, 3, false, std::nullopt}, {}},
  };
  for (const Case& c : cases) {
    const Proposal p = ProposeEntries(book, state, c.payee, c.facts);
    std::vector<ProposedLine> want;
    for (const Want& w : c.want) {
      ProposedLine l;
      l.account = w.account;
      l.deposit = w.deposit;
      l.rule = w.rule;
      l.amount = w.amount;
      want.push_back(l);
    }
    std::vector<ProposedLine> got = p.lines;
    // Want does not cover these three fields, so they are set to the values a fresh ProposedLine
    // must have; otherwise the whole-line comparison would fail. It works on a copy, so that Show
    // still prints what was really proposed.
    for (ProposedLine& l : got) l.position = 0, l.code = 0, l.factor = 1;
    EXPECT_EQ(got, want) << c.what << "\n got " << Show(p.lines);
    EXPECT_EQ(p.net_distribution, c.net) << c.what;
  }
}

TEST(Proposals, NetOfTheDistributionsAndRemainingFilledLater) {
  const Books book = Book();
  const SharedState state = State("JanFebMarAprMayJunJulAugSepOctNovDec1987");
  // Gross salary 2,000.00 in, taxes 450.00 out: the net deposit is 1,550.00;
  // the register account's own line does not count.
  Proposal pay = ProposeEntries(book, state,
                                Payee({{-16}, {-104, kSalary, 200000}, {104, kTaxes, 45000}, {2}}, true),
                                {kChecking, 3, true, std::nullopt});
  // 200000 - 45000 = 155000. The checking line has no amount yet, but naming checking as the
  // register account leaves it out, so it does not block the net.
  EXPECT_EQ(NetOf(pay, kChecking), 155000);
  // With a line to be entered (not the register account's) there is no net yet.
  Proposal open = ProposeEntries(book, state, Payee({{-16, kSalary}, {104, kTaxes, 45000}}),
                                 {kChecking, 3, true, std::nullopt});
  // Here the payee is not multiple, so -16 stays on kSalary. That line counts towards the net, and
  // its missing amount makes the whole result empty rather than a partial sum.
  EXPECT_EQ(NetOf(open, kChecking), std::nullopt);

  // The amount typed after the payee: 53.50 at 7 % holds 3.50 tax, the rest 50.00.
  Proposal shop = ProposeEntries(book, state, Payee({{96, kTaxes, 7}, {32, kUtilities}}),
                                 {kChecking, 3, false, std::nullopt});
  // The price includes the tax, so the tax is 5350 x 7 / 107 = 350, not 7 % of 5350. The later
  // line takes what is left: 5350 - 350 = 5000.
  FillRemaining(shop, false, 5350);
  // An ASSERT, as the lines below index into the vector and must not run on a shorter one.
  ASSERT_EQ(shop.lines.size(), 2u);
  EXPECT_EQ(shop.lines[0].amount, 350);
  EXPECT_EQ(shop.lines[1].amount, 5000);
  // As a split holds them on the transaction's side.
  EXPECT_EQ(shop.lines[0].SideAmount(false), 350);
  // A charge line seen from the deposit side counts against it, hence the changed sign.
  EXPECT_EQ(shop.lines[0].SideAmount(true), -350);
}

TEST(Proposals, MemoLinesOfMonthForAndText) {
  const Books book = Book();
  // The year belongs to July, the first name. Months from the seventh on lie past December and
  // must show 1987.
  const SharedState state = State("JulAugSepOctNovDecJanFebMarAprMayJun1986");
  // Month 7 of a data year from July 1986 is January 1987.
  const Proposal p = ProposeEntries(
      book, state,
      Payee({{114}, {116}, {104, kUtilities, 1000}, {118}, {113}, {119}, {115}, {117}, {122, 0, 0, "SEE NOTE"}}),
      {kChecking, 7, false, std::nullopt});
  // Each memo holds the action's position in the list, the number of distribution lines proposed
  // before it, its text, and whether the user is to type more. The constant at position 2 makes no
  // memo, so positions jump from 1 to 3 while the line count goes from 0 to 1.
  const std::vector<ProposedMemo> want = {
      {0, 0, "January 1987", false},
      {1, 0, "ACCT 4471-22", false},
      {3, 1, "January 1987 ACCT 4471-22", false},  // after the constant's line
      {4, 1, "", true},
      {5, 1, "January 1987 ACCT 4471-22", true},
      {6, 1, "January 1987", true},
      {7, 1, "ACCT 4471-22", true},
      // the text action's bytes: code bytes take none, the constant 5, the text 1 + 4 of "SEE NOTE"
      {8, 1, "SEE ", false},
  };
  EXPECT_EQ(p.memos, want);
  // Both ends of the data year: the first month keeps the stored year, the twelfth has moved on to
  // the next.
  EXPECT_EQ(MonthMemo(state, 1), "July 1986");
  EXPECT_EQ(MonthMemo(state, 12), "June 1987");
  // A blank for/from text leaves the month alone.
  const Proposal blank = ProposeEntries(book, state, Payee({{118}}, false, 5, std::string(13, ' ')),
                                        {kChecking, 9, false, std::nullopt});
  ASSERT_EQ(blank.memos.size(), 1u);
  // Action 118 joins month and for/from text with a blank; with nothing to join, no trailing blank
  // may remain.
  EXPECT_EQ(blank.memos[0].text, "March 1987");
}

}  // namespace
}  // namespace tw::books
