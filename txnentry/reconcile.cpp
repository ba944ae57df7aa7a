// txnentry: Reconcile ... Statement. The statement's ending balance is
// typed; the outstanding transactions of the account (last year's that the
// new year kept, then this year's up to the active month) are listed a
// page at a time and marked cleared one by one while the
// cleared balance and its difference to the statement follow every mark.
// Enter records the marks as status C in one change; Last Menu leaves
// without writing (after a question when something is marked).
#include <string>
#include <utility>
#include <vector>

#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "framework/files/encoding.h"
#include "framework/report/format.h"
#include "framework/report/line.h"
#include "framework/report/register_captions.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"
#include "txnentry/reconcile_items.h"
#include "txnentry/screens.h"

namespace tw::txnentry {

namespace {

constexpr int kAccountRow = 8, kBalanceRow = 9, kCountRow = 10, kHeadingRow = 11, kRuleRow = 12;
constexpr int kFirstItemRow = 13, kItemRows = 9, kMessageRow = 22;
constexpr int kPromptColumn = 5, kFieldColumn = 31, kFieldWidth = 12;
constexpr int kClearedLabelColumn = 48, kClearedColumn = 66;
// Item columns: reference, date, payee, money in, money out, status, and
// "LY" after the status of last year's.
constexpr int kReferenceColumn = 2, kDateColumn = 8, kPayeeColumn = 19, kInColumn = 47, kOutColumn = 59,
              kStatusColumn = 74, kLastYearColumn = 76;
// Must stay equal to kCleared in reconcile_items.cpp, which sorts the transactions by it. It is
// both the status written by Record and the index of the letter ItemLine shows for a marked item.
constexpr int kClearedStatus = 2;
constexpr std::string_view kSpaceBar = " ";

// One visit to the reconcile screen. The outstanding items are gathered once at the start and stay
// fixed; marking only flips flags in marked_, from which the counts, the cleared balance and the
// difference are worked out anew at each drawing. Nothing reaches the books before Record, so
// leaving the screen needs no undoing.
class Reconcile {
 public:
  // The members are built in the order of their declaration, and each step needs the ones before:
  // the gathering reads the books and the account, and marked_ takes its size from the gathered
  // list. Without the earlier batches last year's outstanding transactions would be missing.
  explicit Reconcile(Session& s)
      : s_(s),
        books_(books::LoadBooks(s, books::LoadOptions{.payees = true, .earlier_batches = true})),
        account_(s.state.CurrentAccount),
        book_(GatherReconcile(books_, account_, s.state.ActiveMonth)),
        captions_(books_.AccountNumber(account_)),
        marked_(book_.outstanding.size(), false) {}

  void Run() {
    screen::HelpTopicScope topic(s_);
    DrawScreen();
    // The list opens only after a first balance was accepted, so statement_given_ is true
    // throughout the loop below.
    if (!EnterBalance(true)) return;
    for (;;) {
      DrawItems();
      DrawSummary();
      DrawListKeys();
      screen::CursorOff(s_);
      const std::string key = screen::GetCommandKey(s_);
      const SharedState& b = s_.state;
      if (Is(key, b.DownKey)) Move(1);
      else if (Is(key, b.UpKey)) Move(-1);
      else if (Is(key, b.PageDownKey)) MovePage(1);
      else if (Is(key, b.PageUpKey)) MovePage(-1);
      else if (key == kSpaceBar && !Empty()) ToggleMark();
      else if (Is(key, b.LeftKey)) EnterBalance(false);
      else if (Is(key, b.EnterKey)) {
        if (Record()) return;
      } else if (Is(key, b.LastMenuKey)) {
        if (MayLeave()) return;
      } else if (Is(key, b.MasterMenuKey)) {
        if (MayLeave()) MasterMenu(s_);
      } else {
        screen::KeyNotAvailable(s_);
      }
    }
  }

 private:
  bool Empty() const { return book_.outstanding.empty(); }
  int Count() const { return static_cast<int>(book_.outstanding.size()); }
  // Rounds up: 20 items at 9 a page give 28 / 9 = 3 pages. An empty list still counts as one page,
  // for the "Page 1 of 1" display and the modulo in MovePage.
  int Pages() const { return Empty() ? 1 : (Count() + kItemRows - 1) / kItemRows; }
  int Marked() const {
    int n = 0;
    for (bool m : marked_) n += m ? 1 : 0;
    return n;
  }

  // The cleared balance with the marks of the moment, as the account shows it.
  double Cleared() const {
    // The sum is built in stored signs and turned to the shown sign once, at the end. For a
    // sign-adjusted account with -50000 cleared and a marked item of -2500, -52500 is shown as
    // 52500. Starting from book_.cleared each time means that an unmarked item leaves no trace.
    double stored = book_.cleared;
    for (size_t i = 0; i < marked_.size(); ++i)
      if (marked_[i]) stored += book_.outstanding[i].amount;
    return Shown(books_, account_, stored);
  }
  // Both sides are in the shown sign, as the statement is typed that way. A positive result means
  // that the statement stands above the cleared balance.
  double Difference() const { return statement_ - Cleared(); }

  void DrawScreen() {
    screen::Normal(s_);
    screen::ClearScreen(s_);
    screen::MenuFrame(s_, s_.state.ItemCaption);
    screen::DoubleRule(s_);
    screen::ClearStatusRows(s_);
    screen::OfferHelp(s_, screen::help_topic::kReconcile);
    screen::PrintAt(s_, kAccountRow, kPromptColumn, "Account: " + text::TrimRight(books_.Account(account_).name));
    screen::PrintAt(s_, kBalanceRow, kPromptColumn, "Statement Ending Balance:");
    screen::PrintAt(s_, kBalanceRow, kClearedLabelColumn, "Cleared Balance:");
    screen::PrintAt(s_, kCountRow, kClearedLabelColumn, "Difference:");
    const std::string heading = report::Line(79)
                                    .Put(1, captions_.ReferenceHeading())
                                    .Put(kDateColumn + 3, "DATE")
                                    .Put(kPayeeColumn, "PAYEE/PAYOR")
                                    .Put(kInColumn + 3, captions_.MoneyInHeading())
                                    .Put(kOutColumn + 3, captions_.MoneyOutHeading())
                                    .Put(kStatusColumn - 2, "STATUS")
                                    .Text();
    screen::PrintAt(s_, kHeadingRow, 1, heading);
    screen::PrintAt(s_, kRuleRow, 1, std::string(79, '-'));
    // No bar yet, since the keys go to the balance field first; Run draws the list again with the
    // bar once a balance is accepted.
    DrawItems(false);
    DrawSummary();
  }

  std::string ItemLine(size_t i) const {
    const ReconcileItem& item = book_.outstanding[i];
    const files::TransactionRecord& t = item.transaction;
    report::Line l(79);
    // The captions are those of the register the transaction was entered in, not captions_: for a
    // transfer from another register the reference belongs to that account's kind.
    l.Put(kReferenceColumn, report::RegisterCaptions(books_.AccountNumber(t.register_account)).Reference(t.reference));
    l.Put(kDateColumn, files::DateText(t.date));
    const files::StatusPayee sp = t.Status();
    // The stored sign of what the item posts to this account picks the column. An amount of zero
    // has no direction, so the transaction's own deposit flag decides.
    const bool money_in = report::IsZero(item.amount) ? t.IsDeposit() : item.amount > 0;
    if (const files::PayeeRecord* p = books_.Payee(sp.payee, s_.state.PayeeFlagOffset)) {
      l.Put(kPayeeColumn, p->name);
    } else if (t.register_account != account_) {
      // A transfer entered in the other account's register.
      const std::string other = text::TrimRight(books_.Account(t.register_account).name);
      // 26 characters from column 19 end in column 44, short of the money-in column at 47.
      l.Put(kPayeeColumn, ((money_in ? "From " : "To ") + other).substr(0, 26));
    }
    l.Put(money_in ? kInColumn : kOutColumn, report::MoneyCommas(item.amount < 0 ? -item.amount : item.amount, 8));
    const std::string& letters = s_.state.StatusLetters;
    // A marked item shows the cleared letter at once, though its stored status changes only in
    // Record.
    const int status = marked_[i] ? kClearedStatus : sp.status;
    // A status outside the letters shows "?" instead of reading past them; a negative one turns
    // into a huge size_t and ends there too.
    l.Put(kStatusColumn, static_cast<size_t>(status) < letters.size() ? letters.substr(static_cast<size_t>(status), 1) : "?");
    if (item.kept) l.Put(kLastYearColumn, "LY");
    return l.Text();
  }

  void DrawItems(bool highlight = true) {
    // The page follows from the bar alone: item 20 is on page 20 / 9 = 2, counted from 0, which
    // lists items 18 to 26. Moving the bar over a page edge therefore turns the page by itself.
    const int page = current_ / kItemRows;
    for (int r = 0; r < kItemRows; ++r) {
      const int i = page * kItemRows + r;
      screen::Normal(s_);
      // The row is blanked before the count is tested, so a short last page leaves no items of the
      // page before.
      screen::PrintAt(s_, kFirstItemRow + r, 1, std::string(79, ' '));
      if (i >= Count()) continue;
      if (highlight && i == current_) screen::Bar(s_);
      screen::PrintAt(s_, kFirstItemRow + r, 1, ItemLine(static_cast<size_t>(i)));
    }
    screen::Normal(s_);
    if (Empty()) {
      const std::string none = "** No Outstanding Transactions **";
      screen::PrintAt(s_, kFirstItemRow, 40 - static_cast<int>(none.size()) / 2, none);
    }
    screen::PrintAt(s_, kAccountRow, 63,
                    "Page " + text::RightAligned(page + 1, 3) + " of " + text::RightAligned(Pages(), 3));
  }

  void DrawSummary() {
    screen::Normal(s_);
    screen::PrintAt(s_, kCountRow, kPromptColumn,
                    "Outstanding:" + text::RightAligned(Count(), 5) + "   Marked:" + text::RightAligned(Marked(), 5));
    screen::PrintAt(s_, kBalanceRow, kClearedColumn, report::MoneyCommas(Cleared()));
    // Until a balance is accepted there is nothing to compare with, so blanks stand here instead
    // of a difference to zero.
    screen::PrintAt(s_, kCountRow, kClearedColumn,
                    statement_given_ ? report::MoneyCommas(Difference()) : std::string(kFieldWidth, ' '));
    // Run draws the summary before each command key, so this also clears a question or refusal
    // left on the message row.
    screen::PrintAt(s_, kMessageRow, 1, std::string(79, ' '));
    if (statement_given_ && report::IsZero(Difference())) {
      const std::string agree = " Statement and Cleared Balance Agree ";
      screen::Bar(s_);
      screen::PrintAt(s_, kMessageRow, 40 - static_cast<int>(agree.size()) / 2, agree);
      screen::Normal(s_);
    }
  }

  void DrawListKeys() {
    const SharedState& b = s_.state;
    screen::ClearStatusRows(s_);
    screen::ShowKeyAt(s_, 24, 1, b.EnterKey.label, " Record");
    screen::ShowKeyAt(s_, 25, 1, b.LastMenuKey.label, " Last Menu");
    screen::ShowKeyAt(s_, 24, 17, b.UpKey.label, " Up");
    screen::ShowKeyAt(s_, 25, 17, b.DownKey.label, " Down");
    screen::ShowKeyAt(s_, 24, 29, b.PageUpKey.label, " Page Up");
    screen::ShowKeyAt(s_, 25, 29, b.PageDownKey.label, " Page Down");
    screen::ShowKeyAt(s_, 24, 47, "Space Bar", " Mark/Unmark");
    screen::ShowKeyAt(s_, 25, 47, b.LeftKey.label, " Statement Balance");
  }

  void ShowStatement() {
    screen::Normal(s_);
    screen::PrintAt(s_, kBalanceRow, kFieldColumn,
                    statement_given_ ? report::MoneyCommas(statement_) : std::string(kFieldWidth, ' '));
  }

  // The statement's ending balance. The first time Last Menu leaves the
  // screen (false); later it keeps the balance there was. A text that is
  // no amount, or one beyond 8 dollar places, beeps and is asked again.
  bool EnterBalance(bool first) {
    const SharedState& b = s_.state;
    for (;;) {
      screen::ClearStatusRows(s_);
      screen::ShowKeyAt(s_, 24, 1, b.EnterKey.label, " Accept");
      screen::ShowKeyAt(s_, 25, 1, b.LastMenuKey.label, first ? " Last Menu" : " Keep Balance");
      const screen::FieldResult r =
          screen::NumberEdit(s_, kBalanceRow, kFieldColumn, kFieldWidth, typed_, b.Digits + ".-");
      if (Is(r.key, b.LastMenuKey)) {
        // Puts the accepted balance, or blanks if there is none, back over whatever was half typed
        // in the field.
        ShowStatement();
        return !first;
      }
      if (const std::optional<double> v = report::ParseMoney(r.value)) {
        typed_ = r.value;
        statement_ = *v;
        statement_given_ = true;
        ShowStatement();
        // The difference and the agreement message depend on the balance just taken, so they are
        // drawn again here.
        DrawSummary();
        return true;
      }
      screen::Beep(s_);
    }
  }

  void Move(int by) {
    if (Empty()) {
      screen::KeyNotAvailable(s_);
      return;
    }
    // Wraps at both ends. The count is added because % keeps a negative sign: from item 0 of 20,
    // going up gives (0 - 1 + 20) % 20 = 19. The test for an empty list above also prevents a
    // modulo by zero.
    current_ = (current_ + by + Count()) % Count();
  }

  void MovePage(int by) {
    if (Pages() < 2) {
      screen::KeyNotAvailable(s_);
      return;
    }
    // Pages wrap like items: from page 0 of 3, going back gives (0 - 1 + 3) % 3 = 2. The bar lands
    // on the first item of the new page, which exists because Pages counts no empty page once
    // there are two.
    const int page = (current_ / kItemRows + by + Pages()) % Pages();
    current_ = page * kItemRows;
  }

  // The mark goes on or off and the bar moves on to the next item.
  void ToggleMark() {
    const size_t i = static_cast<size_t>(current_);
    marked_[i] = !marked_[i];
    // On the last item the bar stays instead of wrapping, so a second press of the space bar there
    // takes the mark off again.
    if (current_ + 1 < Count()) ++current_;
  }

  // A question on the message row; true for Y.
  bool Ask(std::string_view question) {
    screen::Normal(s_);
    screen::PrintAt(s_, kMessageRow, 1, std::string(79, ' '));
    screen::PrintAt(s_, kMessageRow, kPromptColumn, question);
    screen::ClearStatusRows(s_);
    screen::ShowKeyAt(s_, 25, 1, s_.state.LastMenuKey.label, " Last Menu");
    screen::FlushBeforePrompt(s_);
    // The answer stands directly after the question, so the texts passed in end with a blank of
    // their own.
    const std::string answer = screen::AskYesNo(s_, kMessageRow, kPromptColumn + static_cast<int>(question.size()));
    screen::CursorOff(s_);
    return answer == "Y";
  }

  bool MayLeave() {
    // With no marks there is nothing to lose, and the question is skipped.
    return Marked() == 0 || Ask("Leave without recording the cleared transactions? (Y/N) ");
  }

  // Writes the marks as status C; true when the screen is done. Nothing
  // marked writes nothing. A difference that is not zero asks first.
  bool Record() {
    if (Marked() == 0) return true;
    if (!report::IsZero(Difference()) && !Ask("The difference is not zero. Record the cleared ones? (Y/N) "))
      return false;
    // Each pair is a transaction record number and its new status. Last year's items go in
    // alongside this year's, since both carry their record number.
    std::vector<std::pair<long, int>> statuses;
    for (size_t i = 0; i < marked_.size(); ++i)
      if (marked_[i]) statuses.emplace_back(book_.outstanding[i].record, kClearedStatus);
    try {
      books::SetStatuses(s_, statuses);
    } catch (const books::PostingRefused& e) {
      screen::Normal(s_);
      screen::PrintAt(s_, kMessageRow, 1, std::string(79, ' '));
      screen::Bar(s_);
      screen::PrintAt(s_, kMessageRow, kPromptColumn, std::string(e.what()).substr(0, 74));
      screen::Beep(s_);
      screen::LastMenuWait(s_);
      // A refusal keeps the screen open with the marks as they were, so they can be changed or
      // recorded again. After success the screen ends, which is why book_ is not brought up to
      // date.
      return false;
    }
    return true;
  }

  Session& s_;
  books::Books books_;
  int account_;
  ReconcileBook book_;
  report::RegisterCaptions captions_;
  // Runs parallel to book_.outstanding, one flag for each index; the list must not be sorted or
  // resized while marks are held.
  std::vector<bool> marked_;
  int current_ = 0;
  std::string typed_;
  double statement_ = 0;
  // Tells a typed balance of zero from none given yet, which statement_ alone could not.
  bool statement_given_ = false;
};

}  // namespace

void ReconcileStatement(Session& s) { Reconcile(s).Run(); }

}  // namespace tw::txnentry
