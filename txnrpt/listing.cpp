// txnrpt: the six transaction listings.
#include "txnrpt/listing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/books/walk.h"
#include "framework/dates/dates.h"
#include "framework/files/indexes.h"
#include "framework/report/format.h"
#include "framework/report/line.h"
#include "framework/report/register_captions.h"
#include "framework/text/text.h"
#include "txnrpt/headings.h"
#include "txnrpt/status_select.h"

namespace tw::txnrpt {

namespace {

using report::IsZero;
using report::Line;
using text::TrimRight;

// Selects transactions from the books and prints them as one of six listings, in two passes.
// Gather walks the batches of the month range, filters their postings and groups them by register
// account, or in one group for the payee mode. Printer then clears its sums at the start of a
// register, adds each transaction as it prints it, and closes with totals from those sums. The
// payee mode has one run of totals over all its accounts. Both passes need the same books and
// selection, because the gathered records refer to accounts and payees by index.
constexpr std::string_view kRule = "--------------";
constexpr std::string_view kDoubleRule = "==============";
// "For :", "From:" and "For/From:" on the second line of a transaction, by
// payee kind 1..3, with the column of the text after each.
constexpr std::array<std::string_view, 4> kForLabels = {"", "For :", "From:", "For/From:"};
// Slot 0 is a filler so the payee kind can index both tables directly; the caller must first hold
// the kind within 1..3.
constexpr std::array<int, 4> kForTextColumns = {0, 21, 21, 24};
// The label of the payee listing's summary, before the count and the total.
constexpr std::string_view kItemsLabel = "TRANSACTIONS: Items=";

// A count right-aligned in `width` columns.
std::string Count(int n, size_t width) {
  // A number wider than the column is not cut: 12345 in 4 columns stays five characters.
  std::string t = std::to_string(n);
  return t.size() < width ? std::string(width - t.size(), ' ') + t : t;
}

// The figures of one register account.
struct AccountFacts {
  int index = -1;
  int number = 0;
  std::string name;
  double begin = 0, end = 0;  // month-end balances, normal balances positive
};

// Expects `first` and `last` as months counted from 1 and `index` as a valid account.
AccountFacts ReadAccount(const books::Books& books, int index, int first, int last) {
  AccountFacts a;
  const files::AccountRecord& rec = books.Account(index);
  a.index = index;
  a.number = files::AccountNumberOf(rec.number);
  a.name = TrimRight(rec.name);
  // Accounts for which IsSignAdjusted holds are stored with the opposite sign, so both balances
  // are turned to read positive in the normal case.
  const double sign = files::IsSignAdjusted(a.number) ? -1.0 : 1.0;
  // Slot m holds the balance at the end of month m, and slot 0 the one before month 1. For months
  // 3 to 5 the beginning is balance[2] and the end is balance[5].
  a.begin = sign * rec.balance[static_cast<size_t>(first - 1)];
  a.end = sign * rec.balance[static_cast<size_t>(last)];
  return a;
}

// Holds references to the books, selection and report for the length of one listing; all of them
// must outlive it.
class Printer {
 public:
  Printer(Session& s, report::Report& r, const books::Books& books, const Selection& sel)
      : s_(s), r_(r), books_(books), sel_(sel) {}

  void Print(const Gathered& g) {
    if (sel_.mode == Mode::kPayee) {
      PrintPayeeListing(g);
      return;
    }
    bool first_register = true;
    for (const Register& reg : g.registers) {
      // Must run before the heading is printed, since it puts this account's name, captions and
      // beginning balance into the heading lines.
      StartRegister(reg.account);
      // The session follows the register being printed and is left on the last one when the
      // listing ends.
      s_.state.CurrentAccount = static_cast<Int>(reg.account);
      if (first_register) r_.PrintHeading();
      else NewRegisterPage();
      first_register = false;
      for (const TakenBatch& b : reg.batches) {
        if (sel_.listing == listing::kByBatch) BatchHeading(b);
        for (const files::TransactionRecord& t : b.listed) Transaction(t);
        if (sel_.listing == listing::kByBatch) BatchFooter();
      }
      Summary();
      Legend();
    }
  }

 private:
  void Out(const std::string& text, int keep) { r_.Output(text, keep); }
  // The line being built, one buffer for all the lines of the listing.
  Line line_;

  // --- Registers --------------------------------------------------------------------------

  void StartRegister(int index) {
    facts_ = ReadAccount(books_, index, sel_.first, sel_.last);
    captions_ = report::RegisterCaptions(facts_.number);
    // All counts and sums start over, so the totals of one register never run into the next.
    dep_count_ = chg_count_ = items_ = batch_items_ = 0;
    dep_total_ = chg_total_ = batch_net_ = 0;
    // Has to come before the two uses of facts_.begin below, the running total and the heading.
    if (sel_.listing == listing::kByStatus) facts_.begin = 0;  // the TOTAL column starts from zero
    running_ = facts_.begin;
    SetRegisterHeadings(r_, sel_, facts_.number, facts_.name, facts_.begin);
  }

  // A register after the first starts on a page of its own under its own
  // heading, beginning balance included; on a printer after the printer-ready
  // prompt.
  void NewRegisterPage() {
    r_.AskPrinterReady();
    r_.NewPageUnderFullHeading();
  }

  void BatchHeading(const TakenBatch& b) {
    Line line;
    line.Put(1, "BATCH #:").Put(9, Count(b.number, 4));
    line.Put(17, dates::MonthName(s_.state.MonthNames, b.month));
    const std::string year = std::to_string(dates::YearOf(s_.state, b.month));
    // Only the last two digits are printed: 1987 shows as "87".
    line.Put(21, year.substr(year.size() - 2));
    Out(line.Text(), 2);
  }

  void BatchFooter() {
    // A batch with nothing listed gets no footer.
    if (batch_items_ > 0) {
      Line line;
      line.PutLabelled(11, "Items=", 16, Count(batch_items_, 4)).PutLabelled(28, "Net Amount=", 39, Amount9(batch_net_));
      Out(line.Text(), 0);
      Out("", 0);
    }
    batch_items_ = 0;
    batch_net_ = 0;
  }

  // --- Transactions -----------------------------------------------------------------------

  const files::PayeeRecord* PayeeOf(const files::TransactionRecord& t) const {
    // Link 0 means the transaction has no payee, and callers must allow for the null pointer.
    const int link = t.Status().payee;
    return link == 0 ? nullptr : books_.Payee(link, s_.state.PayeeFlagOffset);
  }

  void Transaction(const files::TransactionRecord& t) {
    if (DistributionStyle(sel_.listing)) DistributionStyleLine(t);
    else RegisterLine(t);
  }

  // Counts by the side of the reference, deposit or charge, not by the sign of the amount.
  // batch_net_ is left to RegisterLine, because it adds up changes to the register and not plain
  // amounts.
  void Tally(const files::TransactionRecord& t) {
    if (t.IsDeposit()) {
      ++dep_count_;
      dep_total_ += t.amount;
    } else {
      ++chg_count_;
      chg_total_ += t.amount;
    }
    ++items_;
    ++batch_items_;
  }

  void RegisterLine(const files::TransactionRecord& t) {
    const double change = books::RegisterChange(facts_.number, t);
    // Added before the line is built, so the line shows the balance after the transaction: 100.00
    // with a change of -25.00 prints 75.00.
    running_ += change;
    batch_net_ += change;
    Tally(t);
    Out(books::RegisterLine(s_.state, books_, captions_, t, running_, books::RegisterFields::kListing), 1);
  }

  // Every register class takes the side of its reference: deposits in the
  // money-in column and totals, charges in the money-out ones.
  void DistributionStyleLine(const files::TransactionRecord& t) {
    const bool deposit = t.IsDeposit();
    Tally(t);
    const report::RegisterCaptions& captions = LineCaptions(t);
    const files::PayeeRecord* payee = PayeeOf(t);
    // All lines of the transaction share the buffer line_. Each must go to Out before the next
    // Reset clears it.
    Line& line = line_.Reset();
    line.Put(1, captions.Reference(t.reference)).Put(6, files::DateText(t.date));
    if (payee) line.Put(16, payee->name);
    // The payee listing leaves out the status letter.
    if (sel_.mode != Mode::kPayee) line.Fill(45, 1, books::StatusLetterOf(s_.state, t.Status().status));
    line.Put(deposit ? 47 : 54, Amount8(t.amount));
    Out(line.Text(), 0);
    if (payee && !text::TrimRightView(payee->for_text).empty()) {
      // A kind outside 1..3 is brought to the nearest end, so 0 reads as 1 and the label tables
      // are never indexed out of range.
      const int kind = std::clamp(payee->flags.kind, 1, 3);
      line.Reset().PutLabelled(16, kForLabels[static_cast<size_t>(kind)], kForTextColumns[static_cast<size_t>(kind)],
                               payee->for_text);
      Out(line.Text(), 0);
    }
    Distributions(t, captions, payee != nullptr);
  }

  // The distribution and memo lines of a transaction, following its link.
  // A transaction without payee link shows its memo lines only.
  void Distributions(const files::TransactionRecord& t, const report::RegisterCaptions& captions,
                     bool with_distributions) {
    const int link = t.DistributionLink();
    // When the transaction names another account, its own side holds for every distribution. When
    // it names the register account itself, the sign of each distribution decides: -40.00 counts
    // as money in.
    auto money_in = [&](double amount) {
      return t.account != t.register_account ? t.IsDeposit() : amount < 0;
    };
    auto distribution = [&](int account, double amount) {
      // Without a payee the distributions are skipped here, in one place, while the chain walk
      // below still prints the memos.
      if (!with_distributions) return;
      const bool in = money_in(amount);
      Line& line = line_.Reset();
      line.Put(1, in ? captions.MoneyInMarker() : captions.MoneyOutMarker());
      const std::string_view name = text::TrimRightView(books_.Account(account).name);
      line.Put(18, name).Put(18 + static_cast<int>(name.size()), " ");
      // A name of 10 characters ends at column 27, a blank follows at 28, and dots run from 29 to
      // 67.
      const int dots = 18 + static_cast<int>(name.size()) + 1;  // dots from here to column 67
      // A name of 49 characters or more leaves no room for dots. Without the test a longer one
      // would make the count negative, and the cast would turn it into a huge length.
      if (dots <= 67) line.Fill(dots, static_cast<size_t>(67 - dots + 1), '.');
      // Put after the dots because the amount takes over their last columns. The sign is dropped,
      // as the marker and the column already tell the side.
      line.Put(in ? 67 : 62, Amount8(std::fabs(amount)));
      Out(line.Text(), 0);
    };
    // Link 0 means there is no chain: the transaction's own account and amount are its one
    // distribution.
    if (link == 0) {
      distribution(t.account, t.amount);
      return;
    }
    // A negative link whose memo chain leads on to distribution records is
    // a split: those records are its distributions, not the single one.
    if (link < 0 && t.account != t.register_account && !books::IsSplit(books_, t)) distribution(t.account, t.amount);
    books::ForEachInChain(books_, t, [&](const files::ChainItem& item) {
      if (item.memo) Out(line_.Reset().Put(1, "memo").Put(18, item.memo_record.text).Text(), 0);
      else distribution(item.distribution.account, item.distribution.amount);
      return true;
    });
  }

  // The captions of a line: the register's, or in the payee mode those of
  // the transaction's own register account.
  const report::RegisterCaptions& LineCaptions(const files::TransactionRecord& t) {
    if (sel_.mode != Mode::kPayee) return captions_;
    // Captions are rebuilt only when the account changes. The reference returned stays good until
    // a call for another account, so the caller must be done with it by then.
    if (line_captions_account_ != t.register_account) {
      line_captions_account_ = t.register_account;
      line_captions_ = report::RegisterCaptions(books_.AccountNumber(t.register_account));
    }
    return line_captions_;
  }

  // --- The payee and payor listings -------------------------------------------------------------

  void PrintPayeeListing(const Gathered& g) {
    int shown_account = -1;
    bool headed = false;
    for (const Register& reg : g.registers) {
      for (const TakenBatch& b : reg.batches) {
        for (const files::TransactionRecord& t : b.listed) {
          // The heading waits for the first transaction because it needs that account's captions.
          // With nothing listed there is no heading, but Summary still runs.
          if (!headed) {
            // The heading takes the captions of the first listed transaction's account.
            const AccountFacts a = ReadAccount(books_, t.register_account, sel_.first, sel_.last);
            // Summary also takes the labels of its totals from these captions, whatever other
            // accounts follow.
            captions_ = report::RegisterCaptions(a.number);
            SetRegisterHeadings(r_, sel_, a.number, a.name, 0);
            r_.PrintHeading();
            headed = true;
          }
          // A new account title is printed at each change of account, not once per account:
          // transactions on accounts 3, 3, 5, 3 give three titles.
          if (t.register_account != shown_account) {
            if (shown_account >= 0) Out("", 0);
            shown_account = t.register_account;
            Out("     " + TrimRight(books_.Account(shown_account).name), 0);
            Out("     " + std::string(26, '='), 0);
          }
          DistributionStyleLine(t);
        }
      }
    }
    Summary();
  }

  // --- Summary ----------------------------------------------------------------------------

  void Summary() {
    const int l = sel_.listing;
    const bool register_style = l == listing::kRegister || l == listing::kByBatch;
    const int dep_column = register_style ? 55 : 57;
    const int chg_column = register_style ? 63 : 64;
    const bool double_rule = DistributionStyle(l);
    const report::RegisterCaptions& captions = captions_;
    Out("", 4);
    // The smallest column passed is 55, so column - 40 leaves at least 15 blanks and the casts to
    // size_t never see a negative number.
    auto totals = [&](int column, const std::string& label, int count, double total) {
      Out(std::string(static_cast<size_t>(column - 12), ' ') + std::string(kRule), 0);
      Out(std::string(static_cast<size_t>(column - 40), ' ') + label + ": Items=" + text::Number3(count) + "  Total=" +
              Amount9(total),
          0);
      if (double_rule) Out(std::string(static_cast<size_t>(column - 12), ' ') + std::string(kDoubleRule), 0);
    };
    // A side without transactions prints no total at all.
    if (dep_count_ > 0) totals(dep_column, captions.MoneyInTotalLabel(), dep_count_, dep_total_);
    if (chg_count_ > 0) totals(chg_column, captions.MoneyOutTotalLabel(), chg_count_, chg_total_);
    // The status listing ends here: its beginning balance was set to 0, so the comparison with the
    // ending balance below would mean nothing.
    if (l == listing::kByStatus) return;

    // Absolute values make the result the same however the charges are signed: deposits of 300 and
    // charges of 120 or -120 both give 180.
    const double net = std::fabs(dep_total_) - std::fabs(chg_total_);
    if (sel_.mode == Mode::kPayee) {
      // The label at 16 reaches column 46: a total that is not negative
      // starts after it, and its rules stand over it.
      const std::string label = std::string(kItemsLabel) + text::Number3(items_) + "  Total=";
      // A negative net goes to the money-out column at 53. IsZero keeps a tiny rounding remainder
      // below zero from being taken for one.
      const int column = Line::ValueColumn(16, label, net < 0 && !IsZero(net) ? 53 : 46);
      Out(Line().Put(column, kRule).Text(), 0);
      Out(Line().PutLabelled(16, label, column, Amount9(net)).Text(), 0);
      Out(Line().Put(column, kDoubleRule).Text(), 0);
      return;
    }
    const double moved = facts_.end - facts_.begin;
    // The part of the balance change that the listed transactions do not explain. For a debit
    // class account going from 500 to 650 with a net of 120 it is 150 - 120 = 30. For the other
    // classes the net works the other way: 60 moved with a net of -50 gives 60 - 50 = 10.
    const double changes = DebitClass(facts_.number) ? moved - net : moved + net;
    const bool distributions = l == listing::kDistributions;
    if (!IsZero(changes)) {
      // Chooses the right-hand of two columns. In the example of a debit account with 30
      // unexplained it is false, so the amount prints at 44, or at 46 in the distribution listing.
      const bool higher = DebitClass(facts_.number) ? changes < 0 : changes > 0;
      const int column = distributions ? (higher ? 53 : 46) : (higher ? 52 : 44);
      Line line;
      line.Put(6, "Changes in Account Balances/Transfers").Put(column, Amount9(std::fabs(changes)));
      // The distribution listing leaves the ending balance out here because it prints it on a line
      // of its own below.
      if (!distributions) line.Put(66, Amount9(facts_.end));
      Out(line.Text(), 0);
    }
    if (distributions) {
      const int column = OnMoneyOutSide(facts_.number, facts_.end) ? 53 : 46;
      Out(Line().Put(column, kRule).Text(), 0);
      Out(Line().Put(16, "ENDING BALANCE").Put(column, Amount9(std::fabs(facts_.end))).Text(), 0);
      Out(Line().Put(column, kDoubleRule).Text(), 0);
    }
  }

  // The status legend: on the screen only, while there is room above row 21.
  void Legend() {
    if (!r_.OnScreen() || r_.LineOnPage() >= 21) return;
    // The table holds these lines in reverse order, so they are named one by one: 15, then 14,
    // then 13.
    for (int line : {heading::kLegendRule, heading::kLegend1, heading::kLegend2})
      Out(r_.Headings[static_cast<size_t>(line)], 0);
  }

  Session& s_;
  report::Report& r_;
  const books::Books& books_;
  const Selection& sel_;

  AccountFacts facts_;
  // Both caption sets start from account number 0 and are replaced before a transaction line uses
  // them.
  report::RegisterCaptions captions_{0};
  report::RegisterCaptions line_captions_{0};
  // No account has index -1, so the first call of LineCaptions always builds the captions.
  int line_captions_account_ = -1;
  double running_ = 0;
  int dep_count_ = 0, chg_count_ = 0, items_ = 0, batch_items_ = 0;
  double dep_total_ = 0, chg_total_ = 0, batch_net_ = 0;
};

}  // namespace

Mode ModeOf(int function_code) {
  // Code 53 gives -3 and means all accounts, 58 gives 2 and means the payee mode; any other code
  // means the current account.
  switch (function_code - 56) {
    case -3: return Mode::kAllAccounts;
    case 2: return Mode::kPayee;
    default: return Mode::kCurrentAccount;
  }
}

bool IsListing(int e) {
  return e == listing::kRegister || e == listing::kDistributions || e == listing::kByPayee ||
         e == listing::kByPayor || e == listing::kByBatch || e == listing::kByStatus;
}

int Register::Listed() const {
  int n = 0;
  for (const TakenBatch& b : batches) n += static_cast<int>(b.listed.size());
  return n;
}

int Gathered::Listed() const {
  int n = 0;
  for (const Register& r : registers) n += r.Listed();
  return n;
}

Gathered Gather(const Session& s, const books::Books& books, const Selection& sel) {
  Gathered g;
  // Batches are shown with their number within the year: if the year starts at batch 41, batch 43
  // becomes 43 - 41 + 1 = 3. A header word of 0 is raised to 1 and leaves the numbers unchanged.
  const int first_of_year = std::max<int>(1, books.header.Word(files::FirstOfYearWord(files::Counted::kBatches)));
  // Looks at every loaded batch, whatever its month, so the caller can tell an account without
  // batches from one with nothing in the range.
  g.account_has_batch = std::any_of(books.batches.begin(), books.batches.end(), [&](const books::Batch& b) {
    return b.record.register_account == sel.account;
  });

  // Registers by account index; the payee mode gathers into one.
  const bool payee = sel.mode == Mode::kPayee;
  // One slot for each value of the low eight bits of an account index. The vector is never
  // resized, so references to its slots hold through the walk.
  std::vector<Register> by_account(payee ? 1 : 256);
  books::Walk walk(books, books::MonthRange{sel.first, sel.last}, books::BatchOrder::kByMonth);
  // All filters must be in place before walk.Run.
  if (sel.mode == Mode::kCurrentAccount) walk.Batches(books::BatchOfRegister(sel.account));
  walk.Where(books::NotDeleted());
  if (payee) walk.Where(books::WithPayee(sel.payee, s.state.PayeeFlagOffset));
  if (sel.listing == listing::kByStatus) walk.Where(books::WithStatus(sel.status));
  TakenBatch* taken = nullptr;
  walk.Run(
      [&](const books::Batch& b) {
        Register& reg = by_account[payee ? 0 : static_cast<size_t>(b.record.register_account & 255)];
        reg.batches.push_back(TakenBatch{b.number - first_of_year + 1, b.record.month, {}});
        // Points at the batch just added, and the postings that follow go there. Adding another
        // batch may move the list, but this line then sets the pointer anew.
        taken = &reg.batches.back();
      },
      [&](const books::Posting& p) { taken->listed.push_back(p.record); });

  auto keep = [&](int account) {
    Register& reg = by_account[static_cast<size_t>(account & 255)];
    // A register with nothing listed is dropped here, even when it has batches in the range, so it
    // gets no page.
    if (reg.Listed() == 0) return;
    // The payee mode does not come through here and leaves the account unset; its listing reads
    // the account from each transaction.
    reg.account = account;
    g.registers.push_back(std::move(reg));
  };
  switch (sel.mode) {
    case Mode::kPayee:
      if (by_account[0].Listed() > 0) g.registers.push_back(std::move(by_account[0]));
      break;
    case Mode::kCurrentAccount:
      keep(sel.account);
      break;
    case Mode::kAllAccounts:
      // Every account with a batch in the range, in name order.
      files::WalkList(s.state.AccountList, [&](int index) {
        // The slots are filled in walk order and read in list order, which is what puts the
        // registers in name order. Entries that are no valid index are passed over.
        if (books::ValidIndex(index)) keep(index);
      });
      break;
  }
  return g;
}

// The shared heading lines must already be in `r`: the Printer sets only those that depend on the
// account, and Legend reads the others.
void PrintListing(Session& s, report::Report& r, const books::Books& books, const Selection& sel, const Gathered& g) {
  Printer(s, r, books, sel).Print(g);
}

}  // namespace tw::txnrpt
