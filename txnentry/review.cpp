// txnentry: "Review/Change ... Transactions": the register of the account
// for the active month, paged through with a bar on one transaction, which
// is changed in the transaction form, voided or deleted, each after a Y/N
// question.
#include <algorithm>
#include <string>

#include "framework/books/posting.h"
#include "framework/books/register.h"
#include "framework/dates/dates.h"
#include "framework/files/encoding.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"
#include "txnentry/form.h"
#include "txnentry/frame.h"
#include "txnentry/screens.h"

namespace tw::txnentry {

namespace {

constexpr int kBrowseRows = 16;  // register lines while paging (rows 5..20)
constexpr int kFormRows = 7;     // while the form is open (rows 5..11)
constexpr std::string_view kChoices = " C - Change     V - Void     D - Delete ";
const std::string kCaption = "Change Transaction";

// The top line of a pane of `rows` lines that shows entry `bar` (line
// bar + 1), moving `top` no more than needed; the first transaction comes
// with the beginning balance above it.
int TopFor(int top, int bar, int rows) {
  const int line = bar + 1;
  if (line < top) return line == 1 ? 0 : line;
  if (line >= top + rows) return line - rows + 1;
  return top;
}

class Review {
 public:
  explicit Review(Session& s) : s_(s), st_(s.state), account_(s.state.CurrentAccount), title_(ScreenTitle(s, true)) {}

  void Run() {
    screen::HelpTopicScope topic(s_);
    Load();
    bar_ = static_cast<int>(reg_.entries.size()) - 1;
    top_ = LastPageTop(s_, books_, account_, reg_, kBrowseRows);
    for (;;) {
      if (reg_.entries.empty()) {
        DrawFrame();
        DrawRegister(s_, books_, account_, reg_, RegisterPane{3, kBrowseRows, 0, -1});
        const std::string month = text::TrimRight(dates::FullMonthName(st_.MonthNames, st_.ActiveMonth));
        const std::string text = " No Entries For " + text::TrimRight(books_.Account(account_).name) + " In " + month + " ";
        screen::NoticeUntilLastMenu(s_, std::max(1, 40 - static_cast<int>(text.size()) / 2), text);
        return;
      }
      bar_ = std::clamp(bar_, 0, static_cast<int>(reg_.entries.size()) - 1);
      top_ = TopFor(top_, bar_, kBrowseRows);
      DrawFrame();
      DrawRegister(s_, books_, account_, reg_, RegisterPane{3, kBrowseRows, top_, bar_});
      BrowseKeys();
      const std::string key = screen::GetCommandKey(s_);
      const int last = static_cast<int>(reg_.entries.size()) - 1;
      if (Is(key, st_.LastMenuKey)) return;
      if (Is(key, st_.MasterMenuKey)) MasterMenu(s_);
      else if (Is(key, st_.UpKey)) bar_ = bar_ == 0 ? last : bar_ - 1;
      else if (Is(key, st_.DownKey)) bar_ = bar_ == last ? 0 : bar_ + 1;
      else if (Is(key, st_.PageUpKey)) bar_ = std::max(0, bar_ - kBrowseRows);
      else if (Is(key, st_.PageDownKey)) bar_ = std::min(last, bar_ + kBrowseRows);
      else if (Is(key, st_.EnterKey)) Act();
      else screen::KeyNotAvailable(s_);
    }
  }

 private:
  void Load() {
    books_ = books::LoadBooks(s_, {.payees = true, .memo_texts_when_walked = true});
    reg_ = books::ReadRegister(books_, account_, {st_.ActiveMonth, st_.ActiveMonth});
  }

  void DrawFrame() {
    screen::Normal(s_);
    screen::ClearScreen(s_);
    DrawTitle(s_, books_, account_, title_);
    screen::DoubleRule(s_);
    screen::OfferHelp(s_, screen::help_topic::kReview);
  }

  void BrowseKeys() {
    screen::ClearStatusRows(s_);
    screen::ShowKeyAt(s_, 24, 1, st_.EnterKey.label, " Choose");
    screen::ShowKeyAt(s_, 25, 1, st_.LastMenuKey.label, " Last Menu");
    screen::ShowKeyAt(s_, 24, 17, st_.MasterMenuKey.label, " Master Menu");
    screen::ShowKeyAt(s_, 24, 37, st_.PageUpKey.label, " Page Up");
    screen::ShowKeyAt(s_, 25, 37, st_.PageDownKey.label, " Page Down");
    screen::ShowKeyAt(s_, 24, 66, st_.UpKey.label, " Up");
    screen::ShowKeyAt(s_, 25, 66, st_.DownKey.label, " Down");
  }

  // The chosen transaction: change, void or delete.
  void Act() {
    const long record = reg_.entries[static_cast<size_t>(bar_)].record;
    screen::Normal(s_);
    screen::PrintAt(s_, 22, 1, std::string(79, ' '));
    const int col = 40 - static_cast<int>(kChoices.size()) / 2;
    screen::Bright(s_);
    screen::PrintAt(s_, 22, col, kChoices);
    screen::Normal(s_);
    screen::ClearStatusRows(s_);
    screen::ShowKeyAt(s_, 24, 1, st_.LastMenuKey.label, " Last Menu");
    const std::string choice = screen::ChooseOne(s_, 22, col + static_cast<int>(kChoices.size()), "CVD");
    if (Is(choice, st_.LastMenuKey)) return;
    try {
      if (choice == "C") {
        // A saved change hands the books back with it: only the register is
        // gathered again.
        if (Change(record)) {
          reg_ = books::ReadRegister(books_, account_, {st_.ActiveMonth, st_.ActiveMonth});
          return;
        }
      } else if (choice == "V") {
        if (Confirm(s_, "Void this transaction (Y/N)?")) books::Void(s_, record);
      } else if (Confirm(s_, "Delete this transaction (Y/N)?")) {
        books::Delete(s_, record);
      }
    } catch (const books::PostingRefused& e) {
      Message(s_, RefusalText(e));
    } catch (const files::EncodingError& e) {
      // A damaged record the writer cannot write back: its change is undone.
      Message(s_, RefusalText(e));
    }
    Load();
  }

  // True when the change was saved (and books_ updated with it).
  bool Change(long record) {
    Form form = FormOf(s_, books::DraftOf(books_, record));
    for (;;) {
      DrawFrame();
      const int top = TopFor(LastPageTop(s_, books_, account_, reg_, kFormRows), bar_, kFormRows);
      DrawRegister(s_, books_, account_, reg_, RegisterPane{3, kFormRows, top, bar_});
      if (EditForm(s_, books_, account_, form, kCaption, DateRule::kDataYear) == FormOutcome::kLeave) return false;
      if (!Confirm(s_, "Save the changes to this transaction (Y/N)?")) continue;
      try {
        books::Replace(s_, record, DraftOf(s_, account_, form), books_);
        return true;
      } catch (const books::PostingRefused& e) {
        Message(s_, RefusalText(e));  // the form as it was, to be changed or saved again
      } catch (const files::EncodingError& e) {
        Message(s_, RefusalText(e));
      }
    }
  }

  Session& s_;
  SharedState& st_;
  int account_;
  std::string title_;
  books::Books books_;
  books::AccountRegister reg_;
  int bar_ = 0, top_ = 0;
};

}  // namespace

void ReviewTransactions(Session& s) { Review(s).Run(); }

}  // namespace tw::txnentry
