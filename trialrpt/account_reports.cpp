// trialrpt: transactions by account, for tax accounts and for all accounts.
#include "trialrpt/account_reports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/dates/dates.h"
#include "framework/files/transactions.h"
#include "framework/report/format.h"
#include "framework/report/qualifier.h"
#include "framework/report/register_captions.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/text/text.h"
#include "trialrpt/headings.h"

namespace tw::trialrpt {

namespace {

using report::IsZero;
using report::MoneyCommas;

// Column captions by class: heading captions of the two money columns and
// the captions of their total lines.
struct ClassCaptions {
  // Both headings are padded to 8 characters and both total captions to 9, so one set of print
  // positions serves all four classes.
  std::string_view first, second, first_total, second_total;
};
constexpr std::array<ClassCaptions, 4> kClassCaptions = {{
    {"Deposit ", "  Charge", " DEPOSITS", "  CHARGES"},
    {"Payment ", "  Charge", " PAYMENTS", "  CHARGES"},
    {"Decrease", "Increase", "DECREASES", "INCREASES"},
    {"Increase", "Decrease", "INCREASES", "DECREASES"},
}};

constexpr std::string_view kColumnHeading = "         DATE             PAYEE/PAYOR      FOR:/FROM:  *";
constexpr std::string_view kAmountRule = "---- AMOUNT -----";
constexpr int kFirstAmount = 58, kSecondAmount = 67;
constexpr int kFirstBalance = 57, kSecondBalance = 66;
constexpr std::string_view kRule = "--------------";
constexpr std::string_view kDoubleRule = "==============";

// The classes each class menu entry (20..26) lists.
constexpr std::array<std::array<bool, 4>, 7> kSetClasses = {{
    {true, false, false, false},
    {false, true, false, false},
    {false, false, true, false},
    {false, false, false, true},
    {true, true, false, false},
    {false, false, true, true},
    {true, true, true, true},
}};

// Classes 0 and 3 grow with the first money column, the other two with the second; the balance
// columns and the change figure both rest on this.
bool DebitClass(int cls) { return cls == 0 || cls == 3; }

// The first balance column holds a debit figure: positive for an asset or
// expense account, negative (as shown) for a liability or income account.
int BalanceColumn(int cls, double value) {
  // 250 stands at column 57 for class 0 but at 66 for class 1, where -250 would stand at 57. A
  // figure that counts as zero fails both tests and goes to the second column for every class.
  const bool first = DebitClass(cls) ? value > 0 && !IsZero(value) : value < 0 && !IsZero(value);
  return first ? kFirstBalance : kSecondBalance;
}

class Listing {
 public:
  Listing(Session& s, report::Report& r, const books::Books& b, int index, int first, int last)
      : s_(s), r_(r), b_(b), index_(index), first_(first), last_(last) {
    const files::AccountRecord& a = b.Account(index);
    number_ = files::AccountNumberOf(a.number);
    cls_ = files::ClassOf(number_);
    name_ = TrimRight(a.name);
    // Both balances take the same sign here, giving the shown figures that BalanceColumn and the
    // change computation in Print expect.
    const double sign = files::IsSignAdjusted(number_) ? -1.0 : 1.0;
    // Element m is the balance after month m and element 0 the one before month 1, so months 3..5
    // begin with balance[2] and end with balance[5]. `first` must be at least 1.
    begin_ = sign * a.balance[static_cast<size_t>(first - 1)];
    end_ = sign * a.balance[static_cast<size_t>(last)];
  }

  void SetHeadings() {
    auto& h = r_.Headings;
    // The account's entries are put in the table even when Print does not print a heading at once,
    // so a heading printed later in this listing does not take the previous account's.
    h[heading::kAccountName] = report::CentreOn(38, name_);
    report::Line columns(kLineWidth);
    columns.Put(1, kColumnHeading);
    // kColumnHeading leaves its first nine columns blank, and this account's reference caption is
    // laid over them.
    columns.Put(1, report::RegisterCaptions(number_).ReferenceHeading());
    columns.Put(63, kClassCaptions[static_cast<size_t>(cls_)].first);
    // Eight characters from column 72 end exactly at column 79, the line width.
    columns.Put(72, kClassCaptions[static_cast<size_t>(cls_)].second);
    h[heading::kColumns] = columns.Text();
  }

  // The balances come from the account record and the totals from `entries`; the change line
  // reports where the two disagree. The entries must therefore cover the same account and months
  // the Listing was made for.
  void Print(const std::vector<ListingEntry>& entries, bool first_account) {
    SetHeadings();
    if (first_account) r_.PrintHeading();
    else r_.Output("", 4);
    r_.Output("     " + name_, 6);
    r_.Output("     ==========================", 1);
    report::Line begin(kLineWidth);
    // Balances are printed without a sign, so the column alone tells on which side the figure
    // stands.
    begin.Put(6, "BEGINNING BALANCE").Put(BalanceColumn(cls_, begin_), MoneyCommas(std::fabs(begin_)));
    r_.Output(begin.Text(), 0);

    std::array<int, 2> items{};
    std::array<double, 2> totals{};
    for (const ListingEntry& e : entries) {
      r_.Output(EntryLine(e), 1);
      ++items[static_cast<size_t>(e.column)];
      totals[static_cast<size_t>(e.column)] += e.amount;
    }

    const ClassCaptions& cap = kClassCaptions[static_cast<size_t>(cls_)];
    r_.Output("", 4);
    // The count decides, not the sum: entries adding up to 0 still get their total line, and a
    // column without entries gets none.
    if (items[0] > 0) {
      r_.Output(std::string(56, ' ') + std::string(kRule), 3);
      // With a three-character count the text before the amount is 28 + 9 + 8 + 3 + 8 = 56
      // characters, so the amount starts at column 57, under the rule. The second total reaches
      // column 66 the same way from 37 blanks.
      r_.Output(std::string(28, ' ') + std::string(cap.first_total) + ": Items=" + text::Number3(items[0]) + "  Total=" +
              MoneyCommas(totals[0]),
          2);
    }
    if (items[1] > 0) {
      r_.Output(std::string(65, ' ') + std::string(kRule), 3);
      r_.Output(std::string(37, ' ') + std::string(cap.second_total) + ": Items=" + text::Number3(items[1]) + "  Total=" +
              MoneyCommas(totals[1]),
          2);
    }
    r_.Output("", 0);

    const double net = totals[0] - totals[1];
    // The balance movement is compared with the listed entries. An asset going from 100 to 180
    // with 90 in the first column and 30 in the second has net 60, leaving a change of 20. A
    // liability falls by its first column: from 100 to 80 with 50 and 30 gives -20 + 20 = 0, and
    // no line is printed.
    const double change = DebitClass(cls_) ? (end_ - begin_) - net : (end_ - begin_) + net;
    if (!IsZero(change)) {
      report::Line line(kLineWidth);
      line.Put(6, "Changes in Account Balances").Put(BalanceColumn(cls_, change), MoneyCommas(std::fabs(change)));
      r_.Output(line.Text(), 4);
    }

    const int column = BalanceColumn(cls_, end_);
    r_.Output("", 1);
    // The rules are 14 wide and start two columns left of the balance, at 55 or 64.
    r_.Output(report::Line(kLineWidth).Put(column - 2, kRule).Text(), 3);
    r_.Output(report::Line(kLineWidth).Put(16, "ENDING BALANCE").Put(column, MoneyCommas(std::fabs(end_))).Text(), 2);
    r_.Output(report::Line(kLineWidth).Put(column - 2, kDoubleRule).Text(), 1);
  }

 private:

  // The captions of a register account (by index), made once for each
  // register the entries come from (a few; their entries interleave).
  const report::RegisterCaptions& CaptionsOf(int register_account) {
    for (const auto& [index, captions] : captions_)
      if (index == register_account) return captions;
    // Adding an element can move those already stored, so a returned reference holds only until
    // the next register is added. EntryLine finishes with it before asking again.
    return captions_.emplace_back(register_account, report::RegisterCaptions(b_.AccountNumber(register_account)))
        .second;
  }

  // One line buffer for every entry.
  const std::string& EntryLine(const ListingEntry& e) {
    // The captions follow the register the transaction was entered in, which need not be the
    // listed account.
    const report::RegisterCaptions& captions = CaptionsOf(e.register_account);
    // The returned text belongs to this buffer and changes with the next entry; Print outputs it
    // before that.
    report::Line& line = line_.Reset(kLineWidth);
    // A share shows a marker in place of the transaction's reference, chosen by the share's own
    // side.
    if (e.share) line.Put(1, e.column == 0 ? captions.ChargeMarker() : captions.DepositMarker());
    else line.Put(1, captions.Reference(e.reference));
    line.Put(6, files::DateText(e.date));
    if (const files::PayeeRecord* p = b_.Payee(files::SplitStatusPayee(e.status_payee).payee, s_.state.PayeeFlagOffset)) {
      // The cuts keep the fields apart: the name fills columns 16..41, the text 43..55, and the
      // asterisk of a share follows at 56. Without a payee record both fields stay blank.
      line.Put(16, std::string_view(p->name).substr(0, 26));
      line.Put(43, std::string_view(p->for_text).substr(0, 13));
    }
    if (e.share) line.Put(56, "*");
    line.Put(e.column == 0 ? kFirstAmount : kSecondAmount, MoneyCommas(e.amount, 8));
    return line.Text();
  }

  report::Line line_;
  std::vector<std::pair<int, report::RegisterCaptions>> captions_;

  Session& s_;
  report::Report& r_;
  const books::Books& b_;
  int index_, first_, last_;
  int number_ = 0, cls_ = 0;
  std::string name_;
  double begin_ = 0, end_ = 0;
};

}  // namespace

namespace {

// The entry of a posting with the absolute amount of its transaction.
ListingEntry EntryOf(const books::Posting& p) {
  const files::TransactionRecord& t = p.record;
  // Column and share keep their defaults here; the callers set them, and for a share they replace
  // the amount as well.
  ListingEntry e;
  e.amount = std::fabs(t.amount);
  e.record = static_cast<int32_t>(p.number);
  e.register_account = static_cast<Int>(t.register_account);
  e.date = t.date;
  e.reference = t.reference;
  e.status_payee = t.status_payee;
  return e;
}

// The batches of the range month by month, the transactions not deleted.
books::Walk RangeWalk(const books::Books& b, int first, int last, const books::Poll& poll) {
  books::Walk walk(b, {first, last}, books::BatchOrder::kByMonth);
  walk.Where(books::NotDeleted()).Polling(poll);
  return walk;
}

}  // namespace

std::vector<ListingEntry> ListingEntries(const books::Books& books, int index, int first, int last,
                                         const books::Poll& poll) {
  std::vector<ListingEntry> out;
  RangeWalk(books, first, last, poll).ForEach([&](const books::Posting& p) {
    const files::TransactionRecord& t = p.record;
    const bool payment = !t.IsDeposit();
    ListingEntry e = EntryOf(p);
    // The register side is tested first and returns, so a transaction naming the account on both
    // sides gives one entry, not two.
    if (t.register_account == index) {
      // The register side: a payment is money out (second column).
      e.column = payment ? 1 : 0;
      out.push_back(e);
      return;
    }
    if (!books::IsSplit(books, t)) {
      if (t.account != index) return;
      // The other account mirrors the register: a payment of 40 stands in the register's second
      // column and in this account's first.
      e.column = payment ? 0 : 1;
      out.push_back(e);
      return;
    }
    const std::optional<double> share = books::ShareOf(books, t, index);
    // No value means that no distribution line goes to the account. Lines that cancel out give a
    // share of 0, which is still listed, in the second column.
    if (!share) return;
    e.share = true;
    e.amount = std::fabs(*share);
    // Lines of 70 and -100 to the account make a share of -30, listed as 30 in the second column.
    e.column = *share > 0 ? 0 : 1;
    out.push_back(e);
  });
  return out;
}

std::vector<std::vector<ListingEntry>> ListingEntriesByAccount(const books::Books& books, int first, int last,
                                                               const books::Poll& poll) {
  // One pass for every account at once, giving each account the entries
  // ListingEntries gives it, in the same order.
  std::vector<std::vector<ListingEntry>> out(256);
  // Room for each account's entries from the start: at most one for each
  // transaction of its register, each transaction to it and each
  // distribution line to it. No list then grows (and is copied) on the way.
  std::array<size_t, 256> room{};
  for (const files::TransactionRecord& t : books.transactions) {
    // The mask maps an index onto the 256 lists, so -1 would count under 255. The entries are
    // filed with the same mask below, and PrintSetReport looks them up with it.
    ++room[static_cast<size_t>(t.register_account & 255)];
    ++room[static_cast<size_t>(t.account & 255)];
  }
  for (const files::DistributionRecord& d : books.distributions) ++room[static_cast<size_t>(d.account & 255)];
  for (size_t a = 0; a < out.size(); ++a) out[a].reserve(room[a]);
  std::vector<std::pair<int, double>> shares;
  RangeWalk(books, first, last, poll).ForEach([&](const books::Posting& p) {
    const files::TransactionRecord& t = p.record;
    const bool payment = !t.IsDeposit();
    ListingEntry e = EntryOf(p);
    const int reg = t.register_account;
    e.column = payment ? 1 : 0;
    // The list receives a copy, so `e` can be turned into the other account's entry afterwards.
    out[static_cast<size_t>(reg & 255)].push_back(e);
    if (!books::IsSplit(books, t)) {
      // Both sides name one account, which already has its entry from the register side.
      if (t.account == reg) return;
      e.column = payment ? 0 : 1;
      out[static_cast<size_t>(t.account & 255)].push_back(e);
      return;
    }
    // The vector is shared by all transactions and must be emptied, or shares of the previous
    // split would be listed again.
    shares.clear();
    books::ForEachDistributionOf(books, t, [&](const files::DistributionRecord& d) {
      // A split line back to the register is passed over, matching the early return for the
      // register side in ListingEntries.
      if (d.account == reg) return;
      // Lines to one account merge into a single share: 40 to account 5, 25 to account 7 and -10
      // to account 5 leave 30 and 25, in order of first appearance.
      auto it = std::find_if(shares.begin(), shares.end(), [&](const auto& sh) { return sh.first == d.account; });
      if (it == shares.end()) shares.emplace_back(d.account, d.amount);
      else it->second += d.amount;
    });
    for (const auto& [account, share] : shares) {
      ListingEntry d = e;
      d.share = true;
      d.amount = std::fabs(share);
      d.column = share > 0 ? 0 : 1;
      out[static_cast<size_t>(account & 255)].push_back(d);
    }
  });
  return out;
}

std::vector<int> SetAccounts(const SharedState& state, const books::Books& books, int class_entry, bool tax_only) {
  std::vector<int> out;
  // Entry 20 selects row 0 and entry 26 row 6; a number outside that range takes the nearer end.
  const size_t set = static_cast<size_t>(std::clamp(class_entry, entry_no::kAssets, entry_no::kEverything) -
                                         entry_no::kAssets);
  const files::Outline& o = books.outline;
  int class_number = -1;
  for (int k = 1; k <= o.Count(); ++k) {
    const files::OutlineLine line = o.Line(k);
    if (line.level == files::kClassLevel) class_number = line.number;
    if (line.level != files::kAccountLevel) continue;
    // An account takes the class of the last class line above it in the outline. Before the first
    // class line the number is still -1, and the account's own number decides.
    const int cls = files::ClassOf(class_number >= 0 ? class_number : books.AccountNumber(line.reference));
    if (!kSetClasses[set][static_cast<size_t>(cls)]) continue;
    if (tax_only && line.tax_code == 0) continue;
    if (!report::AccountQualifies(state, books.Account(line.reference).name)) continue;
    out.push_back(line.reference);
  }
  return out;
}

// Call this once before the first PrintListing: it sets the layout and the entries the accounts
// share, while Listing::SetHeadings fills in the account name and column captions.
void BuildListingHeadings(Session& s, report::Report& report, int first, int last, const std::string& title) {
  BuildCommonHeadings(s, report, first, last);
  auto& h = report.Headings;
  h[heading::kTitle] = report::CentreOn(39, title + " ");
  // After 62 blanks the 17-character rule covers columns 63..79, exactly the span of the two
  // amount captions.
  h[heading::kAmountRule] = std::string(62, ' ') + std::string(kAmountRule);
  h[heading::kColumns] = report::Line(kLineWidth).Put(1, kColumnHeading).Text();
  h[heading::kBelowHyphens] = "";
  report.HeadingLayout = std::string(kAccountLayout);
  report.ShortHeadingOnLaterPages = true;
}

// Each call makes a new Listing, so its line buffer and register captions last for one account.
void PrintListing(Session& s, report::Report& report, const books::Books& books, int index, int first, int last,
                  const std::vector<ListingEntry>& entries, bool first_account) {
  Listing(s, report, books, index, first, last).Print(entries, first_account);
}

int PrintSetReport(Session& s, report::Report& report, const books::Books& books, const std::vector<int>& accounts,
                   int first, int last) {
  int listed = 0;
  const int total = static_cast<int>(accounts.size());
  // One pass over the range's batches for every account; a key pressed
  // during it halts the report as between lines.
  const std::vector<std::vector<ListingEntry>> by_account =
      ListingEntriesByAccount(books, first, last, [&report] { report.PollForHalt(); });
  for (int n = 1; n <= total; ++n) {
    // The account being examined.
    screen::Normal(s);
    const std::string counter = "Account " + text::Number3(n) + " of " + text::Number3(total);
    // A report shown on the screen has its counter in the top left corner; otherwise it goes to
    // row 21.
    if (report.OnScreen()) screen::PrintAt(s, 1, 1, counter);
    else screen::PrintAt(s, 21, 31, counter);
    const int index = accounts[static_cast<size_t>(n - 1)];
    const std::vector<ListingEntry>& entries = by_account[static_cast<size_t>(index & 255)];
    if (entries.empty()) continue;  // no transaction in the range: not listed
    // The heading depends on accounts listed, not on `n`: if the first two have no entries, the
    // third still gets it.
    PrintListing(s, report, books, index, first, last, entries, listed == 0);
    ++listed;
  }
  // 0 means that nothing was sent to the report, not even a heading.
  return listed;
}

void ShowNoActivity(Session& s, int first, int last) {
  screen::NoticeUntilLastMenu(s, 19, "No Activity " + report::RangeText(s.state, first, last));
}

}  // namespace tw::trialrpt
