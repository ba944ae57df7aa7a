// txnimport: the Import Statement screen.
#include "txnimport/import_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "framework/books/choosers.h"
#include "framework/books/payee_edit.h"
#include "framework/files/encoding.h"
#include "framework/forms/field.h"
#include "framework/forms/questions.h"
#include "framework/import/plan.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/text/text.h"

namespace tw::txnimport {

namespace {

// Takes a statement from file names to posted transactions in a loop: ask for the files, read and
// plan them, then preview until the user posts or leaves. The stages share items_, the plan that
// the preview keys edit in place, with bar_ as the index of the item they act on. The planned
// transactions stay in memory until Post hands the list to PostImport, while a new payee goes to
// the books at once and books_ is then loaded again. A failed read or leaving the preview returns
// to the file names, and leaving those ends the screen.
constexpr char kRuleChar = static_cast<char>(196);
// Rules frame the list at rows kHeading + 1 = 5 and kFirstRow + kRows = 19. A larger kRows moves
// the lower rule down onto kDetail.
constexpr int kHeading = 4, kFirstRow = 6, kRows = 13;  // item rows 6..18
// kFound also holds the prompts of the choosers, and kCounts the yes/no questions. Their normal
// text comes back because Preview draws the whole screen before each key.
constexpr int kDetail = 20, kFound = 21, kCounts = 22;

std::string Cut(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}
// Gives exactly `width` characters, so a shorter text also covers what stood in its columns
// before.
std::string Fit(std::string text, size_t width) {
  text = Cut(std::move(text), width);
  text.resize(width, ' ');
  return text;
}
// Text as wide as the column or wider keeps its leading characters, so the columns after it never
// shift.
std::string Right(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : std::string(width - text.size(), ' ') + text;
}

// The bank's text as the screen shows it: code page 437 has ASCII below 128.
std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127 ? c : '?';
  return out;
}

void Title(Session& s, const std::string& title) {
  screen::Normal(s);
  screen::ClearScreen(s);
  const std::string t = Cut(title, 70);
  // Centres on column 40: a title of 30 characters starts at 40 - 15 = 25. The cut at 70
  // characters keeps the start at column 5 or later.
  screen::PrintAt(s, 2, std::max(1, 40 - static_cast<int>(t.size()) / 2), t);
  screen::ShowModeWord(s);
  screen::DoubleRule(s);
  screen::OfferHelp(s, screen::help_topic::kImportStatement);
}

// One object serves one visit to the screen. It holds references into the caller's session, so it
// must not outlive that session.
class ImportScreen {
 public:
  ImportScreen(Session& s, int account) : s_(s), st_(s.state), account_(account) {}

  bool Run() {
    // The books must be loaded first: the title, the plan and the choosers all read books_.
    books_ = import::LoadImportBooks(s_);
    title_ = "Import Statement - " + text::TrimRight(books_.Account(account_).name);
    for (;;) {
      if (!AskFiles()) return false;
      // Read has already shown its message when it fails. The names stay in file_ and rules_, so
      // the user corrects them instead of typing them again.
      if (!Read()) continue;
      switch (Preview()) {
        case Outcome::kPosted: return true;
        case Outcome::kLeft: return false;
        // This continues the for loop, not the switch, and so asks for the files again.
        case Outcome::kOtherFile: continue;
      }
    }
  }

 private:
  enum class Outcome { kPosted, kLeft, kOtherFile };

  // --- The statement and rules files -------------------------------------------------

  bool AskFiles() {
    Title(s_, title_);
    screen::Normal(s_);
    screen::PrintAt(s_, 6, 5, "The statement downloaded from the bank: an OFX, QFX or CSV file,");
    screen::PrintAt(s_, 7, 5, "and for a CSV file the rules that read it (Enter for none).");
    screen::PrintAt(s_, 9, 5, "Statement file:");
    screen::PrintAt(s_, 11, 5, "Rules file:");
    // The statement field starts with the data drive, such as "C:", so the user types only the
    // rest. Ask counts a bare drive as no name.
    if (file_.empty()) file_ = DataDrive();
    // Both fields are drawn before the first is edited, so a rules name from an earlier round is
    // in view from the start.
    screen::PrintAt(s_, 9, 22, forms::Shown(Spec(9), file_));
    screen::PrintAt(s_, 11, 22, forms::Shown(Spec(11), rules_));
    const std::vector<forms::Step> steps = {
        [&](Session& s) { return Ask(s, 9, file_, true); },
        [&](Session& s) { return Ask(s, 11, rules_, false); },
    };
    return forms::AskInTurn(s_, steps);
  }

  // The display and the edit of a name both use this layout, so they keep the same column and
  // width.
  forms::FieldSpec Spec(int row) const {
    forms::FieldSpec spec{.row = row, .col = 22, .kind = forms::Kind::kText, .width = 56};
    spec.accepted = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:.-_~!@#$%&()'\\";
    return spec;
  }

  forms::Turn Ask(Session& s, int row, std::string& name, bool required) {
    forms::FieldSpec spec = Spec(row);
    spec.refuse = [&](const forms::FieldValue& v) -> std::optional<std::string> {
      const std::string t = text::Trim(v.text);
      // A field left at the bare data drive counts as empty: an error for the statement, "no
      // rules" for the rules file.
      if (t.empty() || t == DataDrive()) {
        if (required) return " ENTER THE STATEMENT FILE ";
        return std::nullopt;
      }
      if (!Exists(t)) return " FILE NOT FOUND: " + Cut(t, 50) + " ";
      return std::nullopt;
    };
    const forms::FieldValue v = forms::EditField(s, spec, name);
    // Leaving happens before the assignment below, so the text edited in the field is dropped and
    // the earlier name stays.
    if (Is(v.key, st_.LastMenuKey)) return forms::Turn::Back();
    name = text::Trim(v.text);
    return forms::Turn::Next();
  }

  std::string DataDrive() const {
    // Takes the drive from the path of the accounts module: a path starting "D:" gives "D:". A
    // path without a colon in second place gives an empty string, and the field then starts blank.
    const std::string& data = st_.ModuleTable[entry::kAccounts];
    return data.size() >= 2 && data[1] == ':' ? data.substr(0, 2) : std::string();
  }

  // The host file a DOS name stands for, or "" when it names none.
  std::string HostPath(const std::string& name) const {
    try {
      return s_.platform.files.Resolve(name).string();
    } catch (const platform::FileError&) {
      // A name that cannot be resolved becomes an empty path, so the callers test one value and
      // need no handler of their own.
      return {};
    }
  }
  bool Exists(const std::string& name) const {
    const std::string path = HostPath(name);
    // The error_code form of is_regular_file reports a file system failure as false instead of
    // throwing out of the field's check.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
  }

  bool Read() {
    // An unused rules field may hold nothing or just the drive; both pass an empty path to
    // ReadStatement.
    const std::string rules = rules_.empty() || rules_ == DataDrive() ? std::string() : HostPath(rules_);
    try {
      statement_ = import::ReadStatement(HostPath(file_), rules);
    } catch (const import::StatementError& e) {
      std::string what = e.what();
      // The host path in front says nothing the user typed.
      for (const std::string& path : {HostPath(file_), rules}) {
        // rfind at position 0 is a starts-with test. The form with ": " must be tried first:
        // "path: bad date" becomes "bad date", where the plain path test would turn it into "the
        // file: bad date".
        if (!path.empty() && what.rfind(path + ": ", 0) == 0) what = what.substr(path.size() + 2);
        else if (!path.empty() && what.rfind(path, 0) == 0) what = "the file" + what.substr(path.size());
      }
      forms::Refuse(s_, " " + Cut(text::Upper(what.substr(0, 1)) + what.substr(1), 74) + " ");
      return false;
    }
    // The plan is made against the books as loaded. The bar and the scroll position restart at 0
    // because the old ones could lie past the end of a shorter statement.
    items_ = import::PlanImport(books_, st_, account_, statement_);
    bar_ = 0;
    top_ = 0;
    return true;
  }

  // --- The preview ------------------------------------------------------------------

  Outcome Preview() {
    for (;;) {
      Draw();
      const std::string key = screen::GetCommandKey(s_);
      // An empty list gives -1. The items_.empty() branch below comes before every key that uses
      // `last` or Current(), so neither is reached without an item.
      const int last = static_cast<int>(items_.size()) - 1;
      // Only one-character keys are folded to upper case; longer key strings are compared as they
      // came.
      const std::string k = key.size() == 1 ? std::string(1, screen::UpperCase(key[0])) : key;
      if (Is(key, st_.LastMenuKey)) {
        // The question comes only when something is marked to post; otherwise there is nothing to
        // lose. Any answer but yes stays in the preview with the marks kept.
        if (Count(import::ItemState::kPost) == 0 ||
            forms::YesNoQuestion(s_, kCounts, 1, "Leave without posting anything? (Y/N)") == forms::Answer::kYes)
          return Outcome::kOtherFile;
      } else if (items_.empty()) {
        screen::KeyNotAvailable(s_);
      } else if (Is(key, st_.UpKey)) {
        // Up and Down wrap around the ends of the list, while the page keys stop there.
        bar_ = bar_ == 0 ? last : bar_ - 1;
      } else if (Is(key, st_.DownKey) || Is(key, st_.EnterKey)) {
        bar_ = bar_ == last ? 0 : bar_ + 1;
      } else if (Is(key, st_.PageUpKey)) {
        bar_ = std::max(0, bar_ - kRows);
      } else if (Is(key, st_.PageDownKey)) {
        // With 20 items `last` is 19, so a page down from item 10 gives min(19, 23) = 19.
        bar_ = std::min(last, bar_ + kRows);
      } else if (k == "A") {
        Accept(Current());
      } else if (k == "C") {
        ChangeAccount(Current());
      } else if (k == "P") {
        ChangePayee(Current());
      } else if (k == "N") {
        AddPayee(Current());
      } else if (k == "D") {
        // Only the state changes. The draft keeps its lines, so A can mark the item for posting
        // again.
        Current().state = import::ItemState::kDropped;
      } else if (k == "S") {
        // A refused or declined posting returns false and the preview goes on with every mark as
        // it was.
        if (Post()) return Outcome::kPosted;
      } else {
        screen::KeyNotAvailable(s_);
      }
    }
  }

  import::ImportItem& Current() { return items_[static_cast<size_t>(bar_)]; }

  int Count(import::ItemState state) const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [&](const import::ImportItem& i) { return i.state == state; }));
  }

  void Accept(import::ImportItem& item) {
    if (item.state == import::ItemState::kOutsideYear) {
      // The check on the year comes first, so an item in this state cannot be marked by A or be
      // given an account.
      forms::Refuse(s_, " DATE NOT IN THIS DATA YEAR ");
    } else if (item.draft.lines.empty() || item.state == import::ItemState::kRefused) {
      // An item without lines has no other account, and a refused one needs a different choice, so
      // accepting either means choosing an account first.
      ChangeAccount(item);
    } else {
      // An item marked as a duplicate gets here too when it has lines, so A is how the user
      // overrides that finding.
      item.state = import::ItemState::kPost;
    }
  }

  void ChangeAccount(import::ImportItem& item) {
    if (item.state == import::ItemState::kOutsideYear) {
      forms::Refuse(s_, " DATE NOT IN THIS DATA YEAR ");
      return;
    }
    // The chooser prompts on kFound, where the finding of the current item still stands.
    ClearBelowList();
    screen::IndexChooserTexts texts;
    texts.row = kFound;
    texts.prompt_column = 2;
    texts.field_column = 11;
    const std::optional<int> a = books::ChooseAccount(s_, books_, texts);
    // Leaving the chooser changes nothing in the item; the next Draw restores the rows cleared
    // above.
    if (!a) return;
    // The register account is already one side of each imported transaction, so it cannot also be
    // the account on the other side.
    if (*a == account_) {
      forms::Refuse(s_, " NOT THE REGISTER ACCOUNT ITSELF ");
      return;
    }
    import::PlaceItem(item, *a, "you");
  }

  void ChangePayee(import::ImportItem& item) {
    if (item.state == import::ItemState::kOutsideYear) {
      forms::Refuse(s_, " DATE NOT IN THIS DATA YEAR ");
      return;
    }
    ClearBelowList();
    screen::IndexChooserTexts texts;
    texts.row = kFound;
    texts.prompt_column = 2;
    texts.prompt = "Payee:";
    texts.field_column = 11;
    texts.not_found = " Payee NOT found";
    const std::optional<int> entry = books::ChoosePayee(s_, books_, texts);
    if (!entry) return;
    // The chooser may return an entry with PayeeFlagOffset added, and SetPayee gets the plain
    // number. Were the offset 1000, entry 1012 would give 12 and entry 12 would stay 12.
    const int number = *entry >= st_.PayeeFlagOffset ? *entry - st_.PayeeFlagOffset : *entry;
    import::SetPayee(books_, st_, item, number);
  }

  // A new payee (a payor for money in) named as the bank names it, or as
  // typed; every line of the same bank name without a payee takes it.
  void AddPayee(import::ImportItem& item) {
    if (item.state == import::ItemState::kOutsideYear) {
      forms::Refuse(s_, " DATE NOT IN THIS DATA YEAR ");
      return;
    }
    ClearBelowList();
    screen::Normal(s_);
    screen::PrintAt(s_, kFound, 2, "New payee:");
    forms::FieldSpec spec{.row = kFound, .col = 13, .kind = forms::Kind::kText, .width = 26};
    spec.refuse = [](const forms::FieldValue& v) -> std::optional<std::string> {
      if (text::Trim(v.text).empty()) return " ENTER THE NAME ";
      return std::nullopt;
    };
    // The bank's name is made printable, put in upper case and cut to the 26 columns of the field,
    // then offered as the text to edit.
    const forms::FieldValue v = forms::EditField(s_, spec, Cut(text::Upper(Shown(item.line.name)), 26));
    if (Is(v.key, st_.LastMenuKey)) return;
    files::PayeeRecord p;
    p.name = text::Trim(v.text);
    // The sign of the bank amount picks the kind: above zero is money in and makes a payor; zero
    // or less makes a payee.
    p.flags.kind = item.line.amount > 0 ? files::kPayorKind : files::kPayeeKind;
    int number = 0;
    try {
      number = books::AddPayee(s_, p);
    } catch (const books::PayeeRefused& e) {
      forms::Refuse(s_, " " + Cut(e.what(), 74) + " ");
      return;
    } catch (const files::EncodingError& e) {
      forms::Refuse(s_, " " + Cut(e.what(), 74) + " ");
      return;
    }
    // books_ is a loaded copy that does not know the new payee, so it must be read again before
    // SetPayee uses the number. `item` stays valid because items_ is not touched here.
    books_ = import::LoadImportBooks(s_);
    const std::string bank = item.line.name;
    // The current item takes the payee even if it had one. Another item needs payee 0, exactly the
    // same bank name and a draft date other than 0, so a choice made earlier is not overwritten.
    for (import::ImportItem& other : items_)
      if (&other == &item || (other.draft.payee == 0 && other.line.name == bank && other.draft.date != 0))
        import::SetPayee(books_, st_, other, number);
  }

  bool Post() {
    // Counted once, before posting, so the question and the closing message give the same number.
    const int n = Count(import::ItemState::kPost);
    if (n == 0) {
      forms::Refuse(s_, " NOTHING TO POST ");
      return false;
    }
    const std::string question =
        "Post " + std::to_string(n) + " transaction" + (n == 1 ? "" : "s") + " to " +
        text::TrimRight(books_.Account(account_).name) + "? (Y/N)";
    if (forms::YesNoQuestion(s_, kCounts, 1, question) != forms::Answer::kYes) return false;
    try {
      import::PostImport(s_, items_);
    } catch (const books::PostingRefused& e) {
      forms::Refuse(s_, " " + Cut(e.what(), 74) + " ");  // nothing was posted
      return false;
    } catch (const files::EncodingError& e) {
      forms::Refuse(s_, " " + Cut(e.what(), 74) + " ");
      return false;
    }
    screen::Normal(s_);
    screen::PrintAt(s_, kCounts, 1, std::string(79, ' '));
    // Refuse also serves to show a plain notice, here the success message.
    forms::Refuse(s_, " " + std::to_string(n) + " TRANSACTION" + (n == 1 ? "" : "S") + " POSTED ");
    return true;
  }

  // --- Drawing ----------------------------------------------------------------------

  void ClearBelowList() {
    screen::Normal(s_);
    for (int row = kDetail; row <= kCounts; ++row) screen::PrintAt(s_, row, 1, std::string(79, ' '));
  }

  static std::string Action(import::ItemState state) {
    switch (state) {
      case import::ItemState::kPost: return "Post";
      case import::ItemState::kDuplicate: return "Dup";
      case import::ItemState::kOutsideYear: return "Year";
      case import::ItemState::kUnmatched: return "None";
      case import::ItemState::kDropped: return "Drop";
      case import::ItemState::kRefused: return "Ref";
    }
    // The switch has no default, so a state added to the enum without a case here shows an empty
    // action.
    return "";
  }

  std::string DateOf(const import::ImportItem& item) const {
    // A zero draft date means the item has no date in the books' form, so the bank's own month,
    // day and year are shown in nine columns.
    if (item.draft.date) return files::DateText(item.draft.date);
    const import::StatementLine& l = item.line;
    return Fit(std::to_string(l.month) + "/" + std::to_string(l.day) + "/" + std::to_string(l.year), 9);
  }

  std::string PayeeText(const import::ImportItem& item) const {
    const files::PayeeRecord* p = books_.Payee(item.draft.payee, st_.PayeeFlagOffset);
    // With no payee record the bank's name is shown, made printable because it comes from the
    // file.
    return p ? text::TrimRight(p->name) : Shown(item.line.name);
  }

  std::string ItemLine(const import::ImportItem& item) const {
    std::string line = Right(std::to_string(item.line.line), 5) + " " + DateOf(item) + " ";
    // A missing reference becomes five blanks to keep the later columns in place.
    line += item.draft.reference > 0 ? Right(std::to_string(item.draft.reference), 5) : std::string(5, ' ');
    line += " " + report::MoneyCommas(item.line.amount) + " ";
    line += Fit(PayeeText(item), 22) + " ";
    // Only the first line's account is shown. The emptiness test guards front(), since an item not
    // yet placed has no lines.
    const std::string account =
        item.draft.lines.empty() ? std::string() : text::TrimRight(books_.Account(item.draft.lines.front().account).name);
    line += Fit(account, 15) + " " + Action(item.state);
    return Fit(line, 79);
  }

  std::string FoundText(const import::ImportItem& item) const {
    switch (item.state) {
      case import::ItemState::kDuplicate:
        // duplicate_of holds the matching transaction number; zero means the match is an earlier
        // line of this same statement.
        return item.duplicate_of ? "Already in the books: transaction " + std::to_string(item.duplicate_of)
                                 : "Already earlier in this statement";
      case import::ItemState::kOutsideYear: return "Dated outside this data year: not imported";
      case import::ItemState::kRefused: return Shown(item.problem);
      case import::ItemState::kDropped: return "Dropped: not imported";
      case import::ItemState::kUnmatched: return "No account found: C to choose one";
      case import::ItemState::kPost: break;
    }
    std::string t = "Account by " + item.account_from;
    if (!item.payee_from.empty()) t += ", payee by " + item.payee_from;
    return t;
  }

  // Clears and repaints the whole screen. It also does the scrolling: the key handlers move only
  // bar_, and top_ follows here.
  void Draw() {
    Title(s_, title_);
    screen::Normal(s_);
    screen::PrintAt(s_, kHeading, 1,
                    Fit(" Line Date       Check       Amount Payee / Description    Account         Do", 79));
    screen::Rule(s_);
    screen::PrintAt(s_, kHeading + 1, 1, std::string(79, kRuleChar));
    screen::PrintAt(s_, kFirstRow + kRows, 1, std::string(79, kRuleChar));
    screen::Normal(s_);
    if (items_.empty()) {
      screen::PrintAt(s_, kFirstRow, 7, "The statement holds no transactions.");
    } else {
      if (bar_ < top_) top_ = bar_;
      // Keeps the bar within the 13 rows: with top_ at 0, moving to item 13 sets top_ to 1 and
      // shows items 1 to 13.
      if (bar_ >= top_ + kRows) top_ = bar_ - kRows + 1;
      for (int i = 0; i < kRows; ++i) {
        const int k = top_ + i;
        // Rows after the last item need no blanks, because Title has cleared the screen.
        if (k >= static_cast<int>(items_.size())) break;
        if (k == bar_) screen::Bar(s_);
        else screen::Normal(s_);
        screen::PrintAt(s_, kFirstRow + i, 1, ItemLine(items_[static_cast<size_t>(k)]));
      }
      screen::Normal(s_);
      const import::ImportItem& item = items_[static_cast<size_t>(bar_)];
      std::string bank = "Bank: " + Shown(item.line.name);
      if (!item.line.memo.empty()) bank += "  " + Shown(item.line.memo);
      if (!item.line.fitid.empty()) bank += "  ID " + Shown(item.line.fitid);
      screen::PrintAt(s_, kDetail, 1, Fit(bank, 79));
      screen::PrintAt(s_, kFound, 1, Fit(FoundText(item), 79));
    }
    std::string counts = "Post " + std::to_string(Count(import::ItemState::kPost)) + "  Duplicates " +
                         std::to_string(Count(import::ItemState::kDuplicate)) + "  Other years " +
                         std::to_string(Count(import::ItemState::kOutsideYear)) + "  No account " +
                         std::to_string(Count(import::ItemState::kUnmatched)) + "  Dropped " +
                         std::to_string(Count(import::ItemState::kDropped));
    // The balance is optional in a statement and is left out when the file gave none.
    if (statement_.closing_balance) counts += "  Balance " + text::Trim(report::MoneyCommas(*statement_.closing_balance));
    screen::PrintAt(s_, kCounts, 1, Fit(counts, 79));
    screen::ClearStatusRows(s_);
    screen::ShowKeyAt(s_, 24, 1, "A", " Accept");
    screen::ShowKeyAt(s_, 25, 1, "D", " Drop");
    screen::ShowKeyAt(s_, 24, 14, "C", " Change Account");
    screen::ShowKeyAt(s_, 25, 14, "P", " Payee");
    screen::ShowKeyAt(s_, 25, 24, "N", " New");
    screen::ShowKeyAt(s_, 24, 35, "S", " Post All");
    screen::ShowKeyAt(s_, 25, 35, st_.LastMenuKey.label, " Last Menu");
    screen::ShowKeyAt(s_, 24, 56, st_.UpKey.label, " Up");
    screen::ShowKeyAt(s_, 25, 56, st_.DownKey.label, " Down");
  }

  Session& s_;
  SharedState& st_;
  int account_;
  std::string title_;
  // A copy of the books taken when Run starts and again after a payee is added.
  books::Books books_;
  std::string file_, rules_;
  import::Statement statement_;
  std::vector<import::ImportItem> items_;
  // bar_ is an index into items_ and has meaning only when the list is not empty; top_ is the
  // first item shown.
  int bar_ = 0, top_ = 0;
};

}  // namespace

// The screen object lives for this call only, so file names typed in one visit are not offered in
// the next.
bool ImportStatement(Session& s, int account) {
  screen::HelpTopicScope topic(s);  // the entry form's topic when the screen is left
  return ImportScreen(s, account).Run();
}

}  // namespace tw::txnimport
