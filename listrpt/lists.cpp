// Tallywick listrpt: the bodies of the lists.
#include "listrpt/lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "framework/books/auto_entries.h"
#include "framework/books/chart.h"
#include "framework/dates/day_numbers.h"
#include "framework/files/detail.h"
#include "framework/files/indexes.h"
#include "framework/report/headings.h"
#include "framework/report/line.h"
#include "framework/report/qualifier.h"
#include "framework/text/text.h"
#include "framework/books/tax_lines.h"

namespace tw::listrpt {

using books::TaxLineName;

namespace {

using report::Line;
using books::AccountMonth;
using books::ActionName;

// The width in characters of the lines built here; the ruled headings below add up to it.
constexpr int kWidth = 79;
// Keep-together reserves: a class heading needs 10 lines, a payee with a
// multiple distribution 6, any other payee of the automatic entries 2.
constexpr int kClassRoom = 9, kMultipleRoom = 5, kPayeeRoom = 1;
// A reserve no page has room for: the line goes to a new page.
constexpr int kNewPage = 99;

// Indexed by the frequency code. Every word is padded to 11 characters, since the list lines are
// joined end to end.
constexpr std::array<std::string_view, 8> kFrequencyWords = {" irreg     ", " day(s)    ", " week(s)   ",
                                                             " 1st/15th  ", " 15th/EOM  ", " month(s)  ",
                                                             " EOM       ", " year(s)   "};

// Gives exactly `width` characters, cutting a longer text, so the columns after it stay in place.
std::string Pad(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Right(7, 3) gives "  7". A number wider than the field keeps all its digits and moves what
// follows to the right.
std::string Right(long n, size_t width) {
  const std::string digits = std::to_string(n);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

std::string Trimmed(std::string_view text) { return text::TrimRight(text, text::kBlankOrNul); }

// The fixed class titles of the page heading, by class number.
std::string_view ClassTitle(int number) {
  // An empty title is a signal to ChartBody: the page heading cannot stand for such a class, so
  // the class prints its own heading.
  switch (number) {
    case 0: return "  ASSETS   ";
    case 10000: return "LIABILITIES";
    case 20000: return "  INCOME   ";
    case 30000: return " EXPENSES  ";
    default: return {};
  }
}

// Heading line 31: the class title at column 35 (over the rule of line 32).
std::string ClassTitleLine(int number) {
  std::string line(36, ' ');
  // Eleven characters from column 35 end at column 45, the middle of the rule, which runs from
  // column 29 to 51.
  report::Overwrite(line, 35, ClassTitle(number));
  return line;
}

bool Qualifies(const ListBooks& b, const SharedState& st, int index) {
  return report::AccountQualifies(st, b.AccountName(index));
}

// The outline line of a heading by its number and level (0 when none).
int FindHeading(const files::Outline& o, int number, int level) {
  // The level has to match as well as the number: account number 20015 looks for 20000 both as its
  // class and as its group. Lines count from 1, which leaves 0 free for "none".
  for (int k = 1; k <= o.Count(); ++k)
    if (o.Level(k) == level && o.number[static_cast<size_t>(k)] == number) return k;
  return 0;
}

std::string HeadingName(const ListBooks& b, int k) {
  return k > 0 && static_cast<size_t>(k) < b.headings.size() ? b.headings[static_cast<size_t>(k)] : std::string();
}

}  // namespace

std::string FrequencyWord(int frequency) {
  // Codes outside 0 to 7 are drawn to the nearest end, so a damaged record cannot index past the
  // table.
  return std::string(kFrequencyWords[static_cast<size_t>(std::clamp(frequency, 0, 7))]);
}

std::string FrequencyCount(int frequency, int count) {
  // Irregular, 1st/15th and 15th/EOM have no count. Three blanks take its place to keep the
  // column; code 5 with count 2 reads "  2 month(s)".
  if (frequency == 0 || frequency == 3 || frequency == 4) return "   ";
  return Right(count, 3);
}

std::vector<std::string> ListHeadings(const SharedState& st, std::string_view title, bool qualified) {
  // One set of heading lines serves all the lists. They are placed by their `line` constants, so
  // the order of the assignments has no meaning.
  std::vector<std::string> h(line::kCount);
  h[line::kBlank] = "";
  h[line::kToday] = report::TodayLine(st, kWidth);
  h[line::kUser] = report::UserLine(st, 39);
  std::string t(title);
  // The account qualifier follows the title after a slash, so a printed list shows that it may be
  // partial.
  if (qualified && !st.AccountQualifier.empty()) t += "/" + st.AccountQualifier;
  h[line::kTitle] = report::CentreOn(39, t);
  // The parts add up to the full width: 20 + 7 + 21 + 31 = 79.
  h[line::kPayorPeriodic] = std::string(20, '-') + " PAYOR " + std::string(21, '-') + " --- PERIODIC TRANSACTIONS ----";
  h[line::kPayeePeriodic] = std::string(20, '-') + " PAYEE " + std::string(21, '-') + " --- PERIODIC TRANSACTIONS ----";
  h[line::kPayeeColumns] = "Number      Name" + std::string(23, ' ') + "For:      Set#  Due Date    How Often";
  h[line::kRule] = std::string(79, '-');
  h[line::kPayorColumns] = "Number      Name" + std::string(23, ' ') + "From:     Set#  Due Date    How Often";
  h[line::kPeriodicRule] =
      std::string(19, '-') + " PAYEE/PAYOR " + std::string(17, '-') + " --- PERIODIC TRANSACTIONS ---";
  h[line::kPeriodicColumns] = "Type Number        Name" + std::string(15, ' ') + "For:/From:  Set#  Due Date  How Often";
  h[line::kAccountRule] = "----- ACCOUNT -------------------";
  h[line::kAccountColumns] = "Number            Name                 CLASS              GROUP/CATEGORY";
  h[line::kAutoRule] = "--------------------  PAYEE  ---------------------- ---- AUTOMATIC ENTRIES ----";
  h[line::kAutoPayee] = "Number    Name                        For:          Set# Due Date   How Often";
  h[line::kAutoAction] = "        Account                     Action               Chg/Dep      Amount";
  // A starting value; ChartBody puts in the class at hand before it prints a heading.
  h[line::kClassTitle] = ClassTitleLine(0);
  h[line::kClassRule] = std::string(28, ' ') + std::string(23, '-');
  h[line::kWithNames] = std::string(24, ' ') + "with Account Names and Numbers";
  return h;
}

ListBooks LoadListBooks(Session& s) {
  ListBooks b;
  // Transactions are not loaded: the lists work from the account and payee records alone.
  b.books = books::LoadBooks(s, books::LoadOptions{.payees = true, .transactions = false});
  // Needs the outline, so it follows the loading of the books.
  b.headings = books::HeadingNames(s, b.books.outline);
  const SharedState& st = s.state;
  // The index lists are kept in the session state and read from disk only when they are empty
  // there.
  if (files::ListCount(st.AccountList) == 0) files::LoadAccountList(s);
  if (files::ListCount(st.PayeeList) == 0) files::LoadPayeeList(s);
  b.accounts = st.AccountList;
  b.payees = st.PayeeList;
  // Payee entries are decoded with this offset, so it has to be the one that belongs to the list
  // taken above.
  b.flag_offset = st.PayeeFlagOffset;
  return b;
}

// --- The chart forms ------------------------------------------------------------------

void ChartBody(report::Report& r, const ListBooks& b, bool master) {
  const SharedState& st = r.session().state;
  const files::Outline& o = b.books.outline;
  const int m = o.Count();
  // On an account line the outline's reference is the account's index, which the qualifier test
  // needs to find the name.
  auto account_shown = [&](int k) {
    return o.Level(k) == files::kAccountLevel && Qualifies(b, st, o.reference[static_cast<size_t>(k)]);
  };
  // The marks decide which outline lines the print loop visits. The master form then adds every
  // line that is not an account, so headings appear even where no account below them qualifies.
  std::vector<bool> marks = books::MarkChart(o, account_shown, books::Classes::kAlways);
  if (master)
    for (int k = 1; k <= m; ++k)
      if (o.Level(k) != files::kAccountLevel) marks[static_cast<size_t>(k)] = true;

  // The page heading carries the title of the class it starts with.
  for (int k = 1; k <= m; ++k)
    if (o.Level(k) == files::kClassLevel) {
      r.Headings[line::kClassTitle] = ClassTitleLine(o.number[static_cast<size_t>(k)]);
      break;
    }
  // Comes after the search above, because the heading prints whatever class title is set at this
  // moment.
  r.PrintHeading();

  bool first_class = true;
  bool after_class = false;  // no blank line before a group right under its class
  for (int k = 1; k <= m; ++k) {
    if (!marks[static_cast<size_t>(k)]) continue;
    const int number = o.number[static_cast<size_t>(k)];
    const int tax = o.TaxCode(k);
    switch (o.Level(k)) {
      case files::kClassLevel: {
        const std::string_view title = ClassTitle(number);
        // Every class after the first starts a new page, whose heading
        // shows its title.
        r.Headings[line::kClassTitle] = ClassTitleLine(number);
        // The title has to be set before this, since the reserve of 99 lines starts the new page
        // and so prints the heading. The first class is already under the heading printed before
        // the loop.
        if (!first_class) {
          r.SkipRuleAtTop = true;
          r.Output("", kNewPage);
        }
        first_class = false;
        // Set before the early exit below, so the first group under a class gets no blank line
        // even when the page heading stands for the class.
        after_class = true;
        // At the top of a page the heading's class title stands for the
        // class heading; a class without a title prints its own.
        if (r.JustHeaded && !title.empty()) break;
        // The blank line carries the reserve, so that the class name, its rule and the first lines
        // below stay on the same page.
        r.Output("", kClassRoom);
        // Padding is trimmed first; blanks at the end of the stored name would pull the text off
        // centre.
        r.Output(report::CentreOn(40, Trimmed(HeadingName(b, k))));
        r.Output(Line(kWidth).Put(27, std::string(28, '-')).Text());
        break;
      }
      case files::kGroupLevel:
        if (!after_class) r.Output("");
        after_class = false;
        r.Output(Line(kWidth).Put(11, HeadingName(b, k)).Text());
        break;
      case files::kCategoryLevel: {
        after_class = false;
        Line l(kWidth);
        l.Put(15, HeadingName(b, k));
        // A category shows its tax line in the master form only, while an account with a tax code
        // shows it in both forms.
        if (master && tax > 0) l.Put(52, TaxLineName(tax));
        r.Output(l.Text());
        break;
      }
      default: {
        // This case takes every level not named above; the test lets through account lines that
        // qualify and nothing else.
        if (!account_shown(k)) break;
        after_class = false;
        const int index = o.reference[static_cast<size_t>(k)];
        Line l(kWidth);
        // The number in brackets is the account's index, not its account number.
        l.Put(19, Trimmed(b.AccountName(index)) + "  (" + std::to_string(index) + ")");
        if (tax > 0) l.Put(52, TaxLineName(tax));
        r.Output(l.Text());
        break;
      }
    }
  }
}

void AccountListBody(report::Report& r, const ListBooks& b, bool numerical) {
  const SharedState& st = r.session().state;
  const files::Outline& o = b.books.outline;
  r.PrintHeading();
  auto print = [&](int index) {
    if (!Qualifies(b, st, index)) return;
    Line l(kWidth);
    l.Put(2, Right(index, 3));
    l.Put(8, b.AccountName(index));
    // The equity account is printed with index and name alone; class and group are not looked up
    // for it.
    if (index == files::kEquityIndex) {
      r.Output(l.Text());
      return;
    }
    const int number = b.books.AccountNumber(index);
    // Integer division cuts the number down to its headings: 20315 gives class 20000 and group
    // 20300, and is itself looked up as the category. With 20300 the remainder is 0, so there is
    // no category.
    l.Put(37, HeadingName(b, FindHeading(o, number / 10000 * 10000, files::kClassLevel)));
    l.Put(51, HeadingName(b, FindHeading(o, number / 100 * 100, files::kGroupLevel)));
    const int category = number % 100 != 0 ? FindHeading(o, number, files::kCategoryLevel) : 0;
    r.Output(l.Text());
    // The category goes on a second line under the group, and only when the outline has it.
    if (category > 0) r.Output(Line(kWidth).Put(54, HeadingName(b, category)).Text());
  };
  const int listed = files::ListCount(b.accounts);
  if (!numerical) {
    // The index list is already alphabetical, so walking it is enough.
    files::WalkList(b.accounts, print);
    return;
  }
  // Slot by slot: free slots ("~") and never-used blank records are passed
  // over, until as many accounts as the index lists have been seen.
  const int last = static_cast<int>(b.books.accounts.size()) - 2;
  int seen = 0;
  for (int index = files::kEquityIndex; index <= last && seen < listed; ++index) {
    const files::AccountRecord& a = b.books.Account(index);
    if (!a.name.empty() && a.name[0] == '~') continue;
    // Both signs are needed: a record with the blank number but a name is still treated as an
    // account.
    if (a.number == files::kBlankAccountNumber && Trimmed(a.name).empty()) continue;
    // Counted before `print` applies the qualifier, because `listed` includes accounts that do not
    // qualify. Counting printed lines instead would carry the search past the last listed account.
    ++seen;
    print(index);
  }
}

// --- Payees and payors ------------------------------------------------------------------

namespace {

// Bit 1 marks a payee and bit 2 a payor, so a record with both appears in either list.
bool OfKind(const files::PayeeRecord& p, int kind_bit) { return (p.flags.kind & kind_bit) != 0; }

// Payee numbers in the order of the alphabetical index, or in number order
// (the numbers the index lists: a slot it does not list is free).
std::vector<int> PayeeNumbers(const ListBooks& b, bool numerical) {
  std::vector<int> numbers;
  // An index entry can carry the periodic mark as well as the number, so it is decoded before it
  // is used or sorted.
  files::WalkList(b.payees, [&](int entry) { numbers.push_back(files::PayeeOfEntry(entry, b.flag_offset)); });
  if (numerical) std::stable_sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

void NameListBody(report::Report& r, const ListBooks& b, int kind_bit, bool numerical) {
  r.PrintHeading();
  for (int number : PayeeNumbers(b, numerical)) {
    const files::PayeeRecord* p = b.books.Payee(number, b.flag_offset);
    // An entry without a record is passed over, as is one of the other kind.
    if (p == nullptr || !OfKind(*p, kind_bit)) continue;
    // The line is joined from parts of fixed width, not placed by column, so a change to one width
    // moves everything to its right.
    r.Output(Right(number, 3) + "   " + Pad(p->name, 26) + "    " + Pad(p->for_text, 13) + Right(p->set_number, 3) +
             "  " + files::DateText(p->due_date) + FrequencyCount(p->flags.frequency, p->frequency_count) +
             FrequencyWord(p->flags.frequency));
  }
}

void PeriodicBody(report::Report& r, const ListBooks& b, bool by_set, std::string_view title) {
  struct Due {
    long key;
    int number;
    const files::PayeeRecord* payee;
  };
  // Entries are gathered first and printed after sorting. The payee pointers lead into `b`, which
  // outlives this list.
  std::vector<Due> due;
  files::WalkList(b.payees, [&](int entry) {
    if (!files::HasPeriodicMark(entry, b.flag_offset)) return;
    const int number = files::PayeeOfEntry(entry, b.flag_offset);
    const files::PayeeRecord* p = b.books.Payee(number, b.flag_offset);
    if (p == nullptr) return;
    // 0 means no set or no due date; such an entry has no place in the order asked for and is left
    // out.
    if (by_set ? p->set_number == 0 : p->due_date == 0) return;
    // Due dates sort by their day numbers, so years from 2044 (stored in
    // the negative form) come after the earlier ones.
    const long key = by_set ? p->set_number : dates::DayNumber(p->due_date);
    due.push_back({key, number, p});
  });
  // Entries with the same set or the same day keep the order of the index.
  std::stable_sort(due.begin(), due.end(), [](const Due& x, const Due& y) { return x.key < y.key; });

  r.PrintHeading();
  // An empty list says so under its heading, so the page is not taken for an unfinished one.
  if (due.empty()) {
    r.Output(" NO " + std::string(title));
    return;
  }
  static constexpr std::array<std::string_view, 4> kKinds = {"      ", " PAYEE", " PAYOR", " BOTH "};
  for (const Due& d : due) {
    const files::PayeeRecord& p = *d.payee;
    // The mask keeps the index within the four words, whatever other bits `kind` holds.
    r.Output(std::string(kKinds[static_cast<size_t>(p.flags.kind & 3)]) + Right(d.number, 3) + " " + Pad(p.name, 26) +
             " " + Pad(p.for_text, 13) + Right(p.set_number, 3) + "  " + files::DateText(p.due_date) +
             FrequencyCount(p.flags.frequency, p.frequency_count) + FrequencyWord(p.flags.frequency));
  }
}

void AutomaticBody(report::Report& r, const ListBooks& b, int kind_bit, int month) {
  r.PrintHeading();
  files::WalkList(b.payees, [&](int entry) {
    const int number = files::PayeeOfEntry(entry, b.flag_offset);
    const files::PayeeRecord* p = b.books.Payee(number, b.flag_offset);
    if (p == nullptr || !OfKind(*p, kind_bit)) return;
    const files::AutoEntries actions = files::UnpackAutoEntries(p->action_codes, p->action_params, p->flags.multiple);
    // Code 0 ends the actions, so a 0 in first place means there are none, and the payee is left
    // out altogether.
    if (actions[0].code == 0) return;

    Line head(kWidth);
    head.Put(1, Right(number, 3));
    head.Put(5, p->name);
    head.Put(37, p->for_text);
    head.Put(53, Right(p->set_number, 3));
    head.Put(59, files::DateText(p->due_date));
    head.Put(68, FrequencyCount(p->flags.frequency, p->frequency_count));
    head.Put(71, FrequencyWord(p->flags.frequency));
    // The reserve keeps the payee's line on the same page as the first of its actions.
    r.Output(head.Text(), p->flags.multiple ? kMultipleRoom : kPayeeRoom);

    for (size_t i = 0; i < actions.size(); ++i) {
      const files::AutoEntry& a = actions[i];
      if (a.code == 0) break;
      // The sign of the code tells charge from deposit and the rest names the action: -20 is
      // action 20 as a deposit.
      const int magnitude = std::abs(a.code);
      const ActionName name = books::NameOf(magnitude);
      Line l(kWidth);
      // Codes 16 to 111 work on an account; the others show no account name and get no figures.
      const bool has_account = magnitude >= 16 && magnitude < 112;
      AccountMonth figures;
      // Stays null unless this action names an account of its own, which tells Preview that there
      // are no figures. Otherwise it points to `figures`, which lives until the end of this pass.
      const AccountMonth* account = nullptr;
      // The first action of a multiple distribution carries the mark
      // whatever its code; only one that takes an account has none of its
      // own (the register account of the transaction entered).
      if (i == 0 && p->flags.multiple) {
        l.Put(8, "** MULTIPLE DISTRIBUTION");
      } else if (has_account && !a.current_account) {
        l.Put(8, b.AccountName(a.account));
        // The figures are those of the report month, so the previewed amount changes with the
        // month chosen for the list.
        figures = books::AccountMonthOf(b.books.Account(a.account), month);
        account = &figures;
      }
      l.Put(35, name.shown);
      l.Put(61, a.code > 0 ? "Chg" : "Dep");
      l.Put(name.preview == "M" ? 73 : 67, books::Preview(a, p->flags.frequency, account));
      r.Output(l.Text());
    }
    // Sets the payees apart; a payee left out above returns earlier and leaves no blank line.
    r.Output("");
  });
}

}  // namespace tw::listrpt
