// Tallywick configuration: the new-diskette dialogue.
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "config/screens.h"
#include "framework/change/change.h"
#include "framework/dates/dates.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/help_pages.h"
#include "framework/files/new_diskette.h"
#include "framework/files/user_record.h"
#include "framework/forms/form.h"
#include "framework/forms/questions.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/state/loader.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace tw::config {

using namespace screen;

namespace {

// Asks for the owner, the data year and the sizes of a new data diskette, has the diskette made,
// and loads its user record into the session's state. MakeNewDiskette drives the run: Dialogue
// gathers the answers into one files::NewDiskette, and Create passes them to
// files::CreateNewDiskette until that succeeds or the user gives up. Two scope guards borrow hooks
// of the shared Session, one for help and one for disk errors, and their destructors put the
// earlier hooks back. Giving up in either stage leads to SystemExit.
constexpr int kQuestionRow = 9;
constexpr int kOwnerRow = 11, kOwnerColumn = 31;
constexpr int kMonthRow = 12, kYearRow = 13, kNumberColumn = 40;
constexpr int kFirstSizeRow = 16, kSizeColumn = 25;
constexpr size_t kOwnerLength = 38;

std::string FolderOf(Session& s) {
  const auto dir = s.files().DriveDir(change::DriveOf(s, entry::kUser));
  std::string shown = dir ? platform::Utf8ToCp437(dir->string()) : std::string("(no folder)");
  // Three dots and the last 69 characters make 72, so from column 5 the path ends at column 76. A
  // path of 100 characters loses its first 31 and keeps the end, which tells folders apart best.
  if (shown.size() > 72) shown = "..." + shown.substr(shown.size() - 69);
  return shown;
}

// The numbers of a form's number fields, blank as 0.
int NumberOf(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // The view is copied into a string because atoi needs a terminating NUL, which a string_view
  // does not promise. "  12" gives 12; text that starts with no number gives 0, like a blank
  // field.
  return first == std::string_view::npos ? 0 : std::atoi(std::string(text.substr(first)).c_str());
}

// The dialogue: the first question, then the answers as one form (the
// owner, the data year, the six sizes), each field checked as it is left.
class Dialogue {
 public:
  explicit Dialogue(Session& s) : s_(s), folder_(FolderOf(s)) {
    const std::string clock = s.clock().Date();  // MM-DD-YYYY
    // Characters 6 to 9 are the year: "03-15-1994" gives 1994. The length test also keeps substr
    // from throwing on a short date.
    const int year = clock.size() >= 10 ? std::atoi(clock.substr(6, 4).c_str()) : 1980;
    d_.year = year >= 1980 && year <= 2079 ? year : 1980;
    if (const std::string today = dates::ClockDate(s); !today.empty()) d_.last_use = files::PackDate(today);
  }

  // Runs the dialogue; false when the user makes no diskette.
  bool Ask() {
    Draw();
    if (!Question("Make a new data diskette in this folder? (Y/N) ")) return false;
    // Built once, before the loop, so d_ supplies the initial texts a single time and later passes
    // go on with the same form.
    forms::Form form(s_, Fields(), Keys());
    for (;;) {
      Draw();
      form.Draw();
      if (form.Run() == forms::Reaction::kLeave) {  // Last Menu in the first field: the first question again
        Draw();
        if (!Question("Make a new data diskette in this folder? (Y/N) ")) return false;
        continue;
      }
      // The answers are taken before the question, so Answers() already holds them when Ask
      // returns true. A No goes round to the same form again.
      Take(form);
      if (Question("Make the new data diskette with these answers? (Y/N) ")) return true;
    }
  }

  const files::NewDiskette& Answers() const { return d_; }

 private:
  void Draw() {
    Normal(s_);
    ClearScreen(s_);
    PrintAt(s_, 2, CentreColumn(13), "THE TALLYWICK");
    PrintAt(s_, 4, CentreColumn(19), "A New Data Diskette");
    PrintAt(s_, 5, CentreColumn(23), std::string(23, static_cast<char>(196)));
    PrintAt(s_, 6, 3, "This folder holds no data diskette:");
    Bright(s_);
    PrintAt(s_, 7, 5, folder_);
    Normal(s_);
    PrintAt(s_, kFirstSizeRow - 1, 3, "Records allocated");
    // The limits start at column 32, clear of the size fields, which fill columns 25 to 29.
    for (size_t i = 0; i < files::kSizeRules.size(); ++i)
      PrintAt(s_, kFirstSizeRow + static_cast<int>(i), kSizeColumn + 7,
              "(at most " + std::to_string(files::kSizeRules[i].maximum) + ")");
    DoubleRule(s_);
    OfferHelp(s_, help_topic::kNewDiskette);
  }

  // A Y/N question on the question row: true for Y; N and Last Menu false.
  bool Question(std::string_view text) {
    ClearStatusRows(s_);
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, " No");
    const forms::Answer answer = forms::YesNoQuestion(s_, kQuestionRow, 3, text);
    // Blanks the row so that no old question stays above the form, which is run next without a
    // full redraw in between when Ask has just been answered.
    PrintAt(s_, kQuestionRow, 1, std::string(79, ' '));
    ClearStatusRows(s_);
    return answer == forms::Answer::kYes;
  }

  // The answers as the form holds them, the owner as typed.
  files::NewDiskette From(const forms::Form& form, size_t i, std::string_view text) const {
    // Starting from d_ keeps what the form does not ask for, such as last_use.
    files::NewDiskette d = d_;
    // Field i is read from the text passed in, the others from the form, so a check sees the entry
    // being left. The numbers used here are positions in Fields(): 0 owner, 1 month, 2 year, then
    // the sizes. A change of order there must be made here too.
    auto value = [&](size_t k) { return k == i ? std::string(text) : form.Text(k); };
    d.owner = value(0);
    d.first_month = NumberOf(value(1));
    d.year = NumberOf(value(2));
    // Each rule carries a pointer to its member of sizes, so rule 2, for example, is filled from
    // field 5.
    for (size_t k = 0; k < files::kSizeRules.size(); ++k) d.sizes.*files::kSizeRules[k].member = NumberOf(value(3 + k));
    return d;
  }

  // form.Size() is one past the last field, so it matches no index: every answer comes from the
  // form and the empty text goes unused.
  void Take(const forms::Form& form) { d_ = From(form, form.Size(), ""); }

  // Field i's check: the problem the answers have, when it is this field's.
  std::optional<std::string> Check(const forms::Form& form, size_t i, std::string_view text) const {
    files::NewDiskette d = From(form, i, text);
    if (i > 0) d.owner = "X";  // the owner is its own field's business
    std::string problem = files::NewDisketteProblem(d);
    if (problem.empty()) return std::nullopt;
    // The return above guarantees a first character. The cast is needed because toupper is
    // undefined for negative char values.
    problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
    return " " + problem + " ";
  }

  std::vector<forms::FormField> Fields() {
    std::vector<forms::FormField> fields;
    auto add = [&](int row, int col, forms::Kind kind, int width, std::string caption, int caption_col,
                   std::string initial) {
      // Taken before the push_back, so it is the position this field is about to get; the check
      // captures it by value because it is gone once add returns.
      const size_t i = fields.size();
      forms::FormField f;
      f.field = {.row = row, .col = col, .kind = kind, .width = width};
      f.caption = std::move(caption);
      f.caption_col = caption_col;
      f.initial = std::move(initial);
      // The form's callbacks hold this Dialogue by pointer, so the form must not outlive it; the
      // form is a local of Ask, which ensures that.
      f.validate = [this, i](const forms::Form& form, std::string_view text) { return Check(form, i, text); };
      f.before_edit = [this](Session& s) { Hints(s); };
      fields.push_back(std::move(f));
    };
    add(kOwnerRow, kOwnerColumn, forms::Kind::kText, static_cast<int>(kOwnerLength), "Owner (your report title):", 3,
        d_.owner);
    add(kMonthRow, kNumberColumn, forms::Kind::kNumber, 2, "First month of the data year (1-12):", 3,
        std::to_string(d_.first_month));
    add(kYearRow, kNumberColumn, forms::Kind::kNumber, 4, "Calendar year it starts in:", 3, std::to_string(d_.year));
    // From row 16 on, six sizes reach row 21, just above the message row 22.
    for (size_t i = 0; i < files::kSizeRules.size(); ++i) {
      const files::SizeRule& r = files::kSizeRules[i];
      add(kFirstSizeRow + static_cast<int>(i), kSizeColumn, forms::Kind::kNumber, 5, std::string(r.caption), 5,
          std::to_string(d_.sizes.*r.member));
    }
    return fields;
  }

  // Enter goes on, Last Menu back, Page Down takes the answers.
  std::vector<forms::KeyAction> Keys() const {
    const SharedState& b = s_.state;
    return {{b.EnterKey.key, forms::Action::kNext},
            {b.LastMenuKey.key, forms::Action::kBack},
            {b.PageDownKey.key, forms::Action::kSave}};
  }

  // Writes the key hints anew before a field is edited, since Question leaves the status rows
  // empty.
  void Hints(Session& s) const {
    const SharedState& b = s.state;
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 4, b.LastMenuKey.label, " Back");
    ShowKeyAt(s, 25, 4, b.EnterKey.label, " Next");
    ShowKeyAt(s, 25, 31, b.PageDownKey.label, " Make the diskette with these answers");
  }

  Session& s_;
  std::string folder_;
  // Filled first from the defaults and the clock, then shown as the form's initial texts, and
  // replaced as a whole by Take.
  files::NewDiskette d_;
};

// Gives a phrase without capital or full stop, because Create sets it between "Nothing was
// written: " and ".". An error without wording of its own shows its code.
std::string Reason(const platform::FileError& e) {
  switch (e.code()) {
    case platform::dos_error::kWriteProtected: return "the folder is write-protected";
    case platform::dos_error::kDiskFull: return "the disk is full";
    case platform::dos_error::kNotReady:
    case platform::dos_error::kPathNotFound: return "the folder cannot be reached";
    default: return "disk error " + std::to_string(e.code());
  }
}

// The folder holds no help files yet: while the dialogue is on view the
// Help key shows the standard page of the topic, which the new diskette
// will carry, from the program itself.
class HelpFromTheProgram {
 public:
  // The earlier hook is moved into saved_ before the body installs the new one; the other order
  // would lose it.
  explicit HelpFromTheProgram(Session& s) : s_(s), saved_(std::move(s.help_without_files)), topic_(s) {
    // Captures nothing, so it does not depend on this guard's address. It returns false when no
    // standard page has the topic.
    s.help_without_files = [](Session& session, int topic) {
      for (const files::HelpPageText& page : files::StandardHelpPages()) {
        if (page.page != topic) continue;
        std::vector<HelpPiece> pieces;
        for (const files::HelpItemText& item : page.items) pieces.push_back({item.row, item.column, item.colour, item.text});
        ShowHelpPage(session, pieces);
        return true;
      }
      return false;
    };
  }
  ~HelpFromTheProgram() { s_.help_without_files = std::move(saved_); }
  // A copy would put the hook back a second time, from a saved_ already moved away.
  HelpFromTheProgram(const HelpFromTheProgram&) = delete;
  HelpFromTheProgram& operator=(const HelpFromTheProgram&) = delete;

 private:
  Session& s_;
  HelpWithoutFiles saved_;
  HelpTopicScope topic_;
};

// Disk errors of the creation come back here instead of the dialogue.
class ThrowDiskErrors {
 public:
  explicit ThrowDiskErrors(Session& s) : s_(s), saved_(s.disk_error_handler) {
    // The return type is spelled out because the handler must yield an Answer by type, though it
    // leaves only by throwing.
    s.disk_error_handler = [](Session&, const platform::FileError& e) -> diskerr::Answer { throw e; };
  }
  ~ThrowDiskErrors() { s_.disk_error_handler = saved_; }
  ThrowDiskErrors(const ThrowDiskErrors&) = delete;
  ThrowDiskErrors& operator=(const ThrowDiskErrors&) = delete;

 private:
  Session& s_;
  DiskErrorHandler saved_;
};

// Makes the diskette; false when the user gives up after a failure.
bool Create(Session& s, Dialogue& dialogue) {
  for (;;) {
    Message(s, "Making the new data diskette ...");
    std::string failure;
    try {
      // Lives inside the try block, so unwinding restores the earlier handler before the catch
      // below runs. The prompts after a failure then work with the usual handler.
      ThrowDiskErrors rethrow(s);
      // A false result and a thrown error both end in a failure text and share the prompt below;
      // Retry tries again with the same answers.
      if (files::CreateNewDiskette(s, dialogue.Answers(), false)) return true;
      failure = "Nothing was written: this folder holds data files now.";
    } catch (const platform::FileError& e) {
      failure = "Nothing was written: " + Reason(e) + ".";
    }
    Beep(s);
    Message(s, failure);
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 4, s.state.LastMenuKey.label, " DOS");
    ShowKeyAt(s, 25, 4, s.state.EnterKey.label, " Retry");
    const std::string key = WaitForKey(s, {s.state.EnterKey.key, s.state.LastMenuKey.key});
    if (Is(key, s.state.LastMenuKey)) return false;
  }
}

}  // namespace

void MakeNewDiskette(Session& s) {
  Dialogue dialogue(s);
  {
    // The inner block keeps the program's own help in place through both the questions and the
    // creation, and ends it before the user record is read.
    HelpFromTheProgram help(s);
    if (!dialogue.Ask() || !Create(s, dialogue)) SystemExit(s);
  }
  s.state.SetupStage = 0;
  // Read back from the folder rather than copied from the answers, so the state matches what the
  // diskette holds.
  TakeUserRecord(s.state, files::ReadUserRecord(s));
}

}  // namespace tw::config
