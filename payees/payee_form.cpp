// payees: the payee form and the add, change and delete screens.
#include <array>
#include <string>
#include <vector>

#include "framework/books/payee_edit.h"
#include "framework/files/encoding.h"
#include "framework/forms/form.h"
#include "framework/forms/questions.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"
#include "payees/choice.h"
#include "payees/screens.h"

namespace tw::payees {

namespace {

// Lets the user add, change and delete payees through one form. Fields turns a record into form
// texts with their checks, RecordOf turns the typed texts back into a record, and EditAndSave
// repeats the two around a writer passed in by the screen until it accepts the record or the user
// leaves. The Field order is shared by all of these, since its values index the form's table. A
// due date of 0 stands throughout for a payee without a periodic transaction.
constexpr int kFieldCol = 22, kHintRow = 19;

// The fields in the order they are asked.
enum Field : size_t { kName, kKind, kFor, kPeriodic, kDue, kOften, kEvery, kSet };

// The position of a word is the frequency code kept in the record, so the order must not change;
// FrequencyOf accepts just the digits 0 to 7 to match.
constexpr std::array<std::string_view, 8> kFrequencyWords = {"irreg",     "day(s)", "week(s)", "1st/15th",
                                                             "15th/EOM", "month(s)", "EOM",    "year(s)"};
// The position is the stored kind: blank 0, P 1, R 2, B 3. Fields reads it one way and RecordOf
// the other.
constexpr std::string_view kKinds = " PRB";

void Hint(Session& s, std::string_view text) {
  screen::Normal(s);
  // Blanks the row first, or the tail of a longer hint would stay behind a shorter one.
  screen::PrintAt(s, kHintRow, 1, std::string(79, ' '));
  screen::PrintAt(s, kHintRow, 5, text);
}

// Returns the refusal text, or nullopt to accept. Blank passes, 255 passes, 256 is refused. The
// text must begin with a number, because stoi throws otherwise.
std::optional<std::string> Byte(std::string_view text) {
  const std::string t = text::Trim(text);
  if (!t.empty() && std::stoi(t) > 255) return std::string(" ENTER A NUMBER FROM 0 TO 255 ");
  return std::nullopt;
}

int NumberOf(std::string_view text) {
  const std::string t = text::Trim(text);
  return t.empty() ? 0 : std::stoi(t);
}

// The form's table: each field with its place, caption, check and hint.
// The frequency codes with their words: "5 month(s)".
const NameList& Frequencies() {
  // Built at the first call and kept for the whole run, so the reference handed out stays valid.
  static const NameList list = [] {
    NameList l;
    for (size_t k = 0; k < kFrequencyWords.size(); ++k) {
      std::string name = std::to_string(k) + " " + std::string(kFrequencyWords[k]);
      // Brings the names to one width: "5 month(s)" has 10 characters and gets 16 blanks.
      name.resize(26, ' ');
      l.names.push_back(name);
      l.values.push_back(static_cast<int>(k));
    }
    return l;
  }();
  return list;
}

// The frequency code a field's text begins with ("5" or "5 month(s)").
std::optional<int> FrequencyOf(std::string_view text) {
  const std::string t = text::Trim(text);
  // A second character must be a blank, so "5 month(s)" gives 5 while "55" and "8" give nothing.
  if (t.empty() || t[0] < '0' || t[0] > '7' || (t.size() > 1 && t[1] != ' ')) return std::nullopt;
  return t[0] - '0';
}

std::vector<forms::FormField> Fields(Session& s, const files::PayeeRecord& p) {
  std::vector<forms::FormField> f(8);
  auto field = [&](size_t i, int row, forms::Kind kind, int width, std::string caption, std::string initial,
                   std::string hint) {
    f[i].field = {.row = row, .col = kFieldCol, .kind = kind, .width = width};
    f[i].caption = std::move(caption);
    f[i].caption_col = 5;
    f[i].initial = std::move(initial);
    // The hint is captured by copy, because the parameter is gone by the time the form calls this.
    f[i].before_edit = [hint](Session& s) { Hint(s, hint); };
  };
  // Without a due date the periodic fields start blank, whatever else the record holds.
  const bool periodic = p.due_date != 0;
  field(kName, 8, forms::Kind::kText, 26, "Name:", text::TrimRight(p.name), "The name as it is to be listed");
  // The clamp keeps a stored kind outside 0 to 3 from indexing past kKinds. Kind 0 shows as a
  // blank, which the check below refuses.
  field(kKind, 9, forms::Kind::kText, 1, "Type:", std::string(1, kKinds[static_cast<size_t>(std::clamp(p.flags.kind, 0, 3))]),
        "P Payee (you pay)   R Payor (pays you)   B Both");
  field(kFor, 10, forms::Kind::kText, 13, "For/From:", text::TrimRight(p.for_text),
        "Shown after the name; tells two names alike apart");
  field(kPeriodic, 12, forms::Kind::kYesNo, 1, "Periodic:", periodic ? "Y" : "N",
        "Y: a transaction due again and again, offered in Enter Transactions");
  field(kDue, 13, forms::Kind::kDate, 9, "Due Date:", periodic ? files::DateText(p.due_date) : std::string(9, ' '),
        "When it is next due");
  // This assignment replaces the whole table entry, so the initial text and the hint are set after
  // it.
  f[kOften] = ChooserField(s, Frequencies(), 14, kFieldCol, "How Often:", 5, " TYPE 0 TO 7 ", 11);
  f[kOften].initial = periodic ? Frequencies().NameOf(std::clamp(p.flags.frequency, 0, 7)) : "";
  f[kOften].before_edit = [](Session& ss) { Hint(ss, "0 to 7, or scan the words"); };
  field(kEvery, 15, forms::Kind::kNumber, 3, "Every:", periodic ? std::to_string(p.frequency_count) : "",
        "Every n days, weeks, months or years (1 when blank)");
  field(kSet, 16, forms::Kind::kNumber, 3, "Set Number:", periodic ? std::to_string(p.set_number) : "",
        "Its place in the set order (blank: none)");

  f[kName].validate = [](const forms::Form&, std::string_view t) -> std::optional<std::string> {
    if (text::Trim(t).empty()) return std::string(" ENTER THE NAME ");
    return std::nullopt;
  };
  f[kKind].validate = [](const forms::Form&, std::string_view t) -> std::optional<std::string> {
    // The blank needs its own test since it is a member of kKinds; the size test comes first so
    // that t[0] exists.
    if (t.size() != 1 || kKinds.find(t[0]) == std::string_view::npos || t[0] == ' ')
      return std::string(" TYPE P, R OR B ");
    return std::nullopt;
  };
  f[kDue].validate = [](const forms::Form& form, std::string_view t) -> std::optional<std::string> {
    // The due date counts only while Periodic reads Y, so an N lets any text here pass.
    if (form.Text(kPeriodic) != "Y") return std::nullopt;
    Int packed = 0;
    try {
      // Text that cannot be packed throws; it is turned into 0 so that it gets the same message as
      // a blank or impossible date.
      packed = files::PackDate(t);
    } catch (const files::EncodingError&) {
      packed = 0;
    }
    if (packed == 0 || !files::UnpackDate(packed)) return std::string(" ENTER THE DUE DATE ");
    return std::nullopt;
  };
  f[kOften].validate = [](const forms::Form& form, std::string_view t) -> std::optional<std::string> {
    if (form.Text(kPeriodic) == "Y" && !FrequencyOf(t)) return std::string(" TYPE 0 TO 7 ");
    return std::nullopt;
  };
  f[kEvery].validate = [](const forms::Form&, std::string_view t) { return Byte(t); };
  f[kSet].validate = [](const forms::Form&, std::string_view t) { return Byte(t); };
  return f;
}

// The record the form holds, over `p` (what the form does not show stays).
files::PayeeRecord RecordOf(const forms::Form& form, files::PayeeRecord p) {
  p.name = form.Text(kName);
  p.for_text = form.Text(kFor);
  // The letter's position is the code, so "R" gives 2; an empty field is taken as a blank and
  // gives 0.
  p.flags.kind = static_cast<int>(kKinds.find(form.Text(kKind).empty() ? ' ' : form.Text(kKind)[0]));
  if (form.Text(kPeriodic) == "Y") {
    // Counts on the due date's check having passed, as PackDate throws on text it cannot encode.
    p.due_date = files::PackDate(form.Text(kDue));
    p.flags.frequency = FrequencyOf(form.Text(kOften)).value_or(0);
    // A blank or 0 becomes 1, so a periodic payee has a count of at least one.
    p.frequency_count = std::max(1, NumberOf(form.Text(kEvery)));
    p.set_number = NumberOf(form.Text(kSet));
  } else {
    // Answering N drops the old schedule; the zero due date makes the form open as not periodic
    // next time.
    p.due_date = 0;
    p.flags.frequency = 0;
    p.frequency_count = 0;
    p.set_number = 0;
  }
  return books::Normalized(p);
}

void SaveHint(Session& s) {
  screen::Normal(s);
  screen::ShowKeyAt(s, 21, 2, s.state.PageDownKey.label, " Save");
}

// Edits the form until `save` takes the record (true) or the user leaves
// it (false); a refusal is shown and the form stays as typed.
template <class Save>
bool EditAndSave(Session& s, const files::PayeeRecord& p, std::string_view title, Save save) {
  Frame(s, title);
  forms::Form form(s, Fields(s, p));
  form.Draw();
  SaveHint(s);
  for (;;) {
    if (form.Run() == forms::Reaction::kLeave) return false;
    try {
      // RecordOf works on a copy of p, so each attempt starts from the original record and a
      // refused one leaves nothing behind.
      save(RecordOf(form, p));
      screen::Click(s);
      return true;
    } catch (const books::PayeeRefused& e) {
      forms::Refuse(s, e.what());
    }
  }
}

}  // namespace

bool Confirm(Session& s, std::string_view question) {
  return forms::YesNoQuestion(s, 22, 2, question) == forms::Answer::kYes;
}

void AddPayeeScreen(Session& s, std::string_view title) {
  files::PayeeRecord blank = files::DecodePayee(files::BlankPayee());
  blank.flags = {files::kPayeeKind, false, 0, false, false};
  // Each saved payee brings up a fresh blank form; leaving the form ends the loop.
  while (EditAndSave(s, blank, title, [&](const files::PayeeRecord& r) { books::AddPayee(s, r); })) {
  }
}

void ChangePayeeScreen(Session& s, std::string_view title) {
  for (;;) {
    Frame(s, title);
    // Loaded anew each round, so the record lookup sees what the last round saved.
    const books::Books books = books::LoadBooks(s, {.payees = true, .transactions = false});
    const std::optional<int> number = ChooseListedPayee(s, books, "Change:");
    if (!number) return;
    const files::PayeeRecord* p = books.Payee(*number, s.state.PayeeFlagOffset);
    if (!p) continue;
    // The result is not needed: saved or left, the user comes back to the chooser. The record p
    // points into books, which lives until the round ends.
    EditAndSave(s, *p, title, [&](const files::PayeeRecord& r) { books::ChangePayee(s, *number, r); });
  }
}

void DeletePayeeScreen(Session& s, std::string_view title) {
  for (;;) {
    Frame(s, title);
    const books::Books books = books::LoadBooks(s, {.payees = true, .transactions = false});
    const std::optional<int> number = ChooseListedPayee(s, books, "Delete:");
    if (!number) return;
    const files::PayeeRecord* p = books.Payee(*number, s.state.PayeeFlagOffset);
    // The null test comes first because the question reads the name. A No returns to the chooser.
    if (!p || !Confirm(s, "Delete " + text::TrimRight(p->name) + " (Y/N)?")) continue;
    try {
      books::DeletePayee(s, *number);
      screen::Click(s);
    } catch (const books::PayeeRefused& e) {
      // A refused delete shows its reason, then the chooser comes up again.
      forms::Refuse(s, e.what());
    }
  }
}

}  // namespace tw::payees
