// payees: the payee form and the add, change and delete screens.
#include <array>
#include <string>

#include "framework/books/payee_edit.h"
#include "framework/dates/dates.h"
#include "framework/files/encoding.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/text/text.h"
#include "payees/screens.h"

namespace tw::payees {

namespace {

constexpr int kLabelCol = 5, kFieldCol = 22, kHintCol = 40;

// The fields in the order they are asked.
enum Field { kName, kKind, kFor, kPeriodic, kDue, kOften, kEvery, kSet, kFieldCount };
struct FieldSpec {
  std::string_view label;
  int row;
  std::string_view hint;
};
constexpr std::array<FieldSpec, kFieldCount> kFields = {{
    {"Name:", 8, ""},
    {"Type:", 9, "P Payee   R Payor   B Both"},
    {"For/From:", 10, "Shown after the name"},
    {"Periodic (Y/N):", 12, "A transaction due again and again"},
    {"Due Date:", 13, "When it is next due"},
    {"How Often:", 14, ""},
    {"Every:", 15, "Every n days, weeks, months or years"},
    {"Set Number:", 16, "Its place in the set order (0 none)"},
}};

constexpr std::array<std::string_view, 8> kFrequencyWords = {"irreg",     "day(s)", "week(s)", "1st/15th",
                                                             "15th/EOM", "month(s)", "EOM",    "year(s)"};
constexpr std::string_view kKinds = " PRB";

enum class Step { kNext, kBack, kStay };

class PayeeForm {
 public:
  PayeeForm(Session& s, files::PayeeRecord& p) : s_(s), st_(s.state), p_(p), periodic_(p.due_date != 0) {}

  bool Run() {
    Draw();
    int i = kName;
    for (;;) {
      if (i == kFieldCount) {
        if (Confirm(s_, "Save this name (Y/N)?")) return true;
        i = Previous(i);
        continue;
      }
      const Step step = Edit(i);
      if (step == Step::kStay) continue;
      if (step == Step::kBack) {
        if (i == kName) return false;
        i = Previous(i);
        continue;
      }
      i = Next(i);
      Draw();
    }
  }

 private:
  bool Applies(int i) const {
    if (i >= kDue && !periodic_) return false;
    if (i == kEvery) {
      const int f = p_.flags.frequency;
      return f == 1 || f == 2 || f == 5 || f == 7;
    }
    return true;
  }
  int Next(int i) const {
    do ++i;
    while (i < kFieldCount && !Applies(i));
    return i;
  }
  int Previous(int i) const {
    do --i;
    while (i > kName && !Applies(i));
    return i;
  }

  void Draw() {
    screen::Normal(s_);
    for (int r = 8; r <= 21; ++r) screen::PrintAt(s_, r, 1, std::string(79, ' '));
    for (int i = 0; i < kFieldCount; ++i) {
      const FieldSpec& f = kFields[static_cast<size_t>(i)];
      if (!Applies(i) && i >= kDue) continue;
      screen::PrintAt(s_, f.row, kLabelCol, f.label);
      screen::PrintAt(s_, f.row, kFieldCol, Shown(i));
      if (!f.hint.empty()) screen::PrintAt(s_, f.row, kHintCol, f.hint);
    }
    if (periodic_) {
      std::string words;
      for (size_t k = 0; k < kFrequencyWords.size(); ++k) words += std::to_string(k) + " " + std::string(kFrequencyWords[k]) + " ";
      screen::PrintAt(s_, 18, kLabelCol, text::TrimRight(words));
    }
  }

  std::string Shown(int i) const {
    switch (i) {
      case kName: return p_.name;
      case kKind: return std::string(1, kKinds[static_cast<size_t>(std::clamp(p_.flags.kind, 0, 3))]);
      case kFor: return p_.for_text;
      case kPeriodic: return periodic_ ? "Y" : "N";
      case kDue: return files::DateText(p_.due_date);
      case kOften: {
        const int f = std::clamp(p_.flags.frequency, 0, 7);
        return std::to_string(f) + " " + std::string(kFrequencyWords[static_cast<size_t>(f)]) + "   ";
      }
      case kEvery: return text::RightAligned(p_.frequency_count, 3);
      case kSet: return text::RightAligned(p_.set_number, 3);
      default: return {};
    }
  }

  bool LastMenu(const std::string& key) const { return key == st_.LastMenuKey.key; }

  Step EditText(int i, std::string& field, int width, bool required) {
    st_.FieldLength = width;
    const screen::LineEditResult r =
        screen::LineEdit(s_, kFields[static_cast<size_t>(i)].row, kFieldCol, text::TrimRight(field), true);
    if (LastMenu(r.key)) return Step::kBack;
    if (required && text::Trim(r.value).empty()) {
      Message(s_, " ENTER THE NAME ");
      return Step::kStay;
    }
    field = r.value;
    field.resize(static_cast<size_t>(width), ' ');
    return Step::kNext;
  }

  Step EditNumber(int i, int& field) {
    const screen::FieldResult r = screen::NumberEdit(s_, kFields[static_cast<size_t>(i)].row, kFieldCol, 3,
                                                     text::Trim(text::RightAligned(field, 3)), "0123456789");
    if (LastMenu(r.key)) return Step::kBack;
    const std::string v = text::Trim(r.value);
    const int n = v.empty() ? 0 : std::stoi(v);
    if (n > 255) {
      Message(s_, " ENTER A NUMBER FROM 0 TO 255 ");
      return Step::kStay;
    }
    field = n;
    return Step::kNext;
  }

  Step Edit(int i) {
    const int row = kFields[static_cast<size_t>(i)].row;
    switch (i) {
      case kName: return EditText(i, p_.name, 26, true);
      case kFor: return EditText(i, p_.for_text, 13, false);
      case kKind: {
        const std::string k = screen::ChooseOne(s_, row, kFieldCol, "PRB");
        if (LastMenu(k)) return Step::kBack;
        p_.flags.kind = static_cast<int>(kKinds.find(k[0]));
        return Step::kNext;
      }
      case kPeriodic: {
        const std::string a = screen::AskYesNo(s_, row, kFieldCol);
        if (LastMenu(a)) return Step::kBack;
        periodic_ = a == "Y";
        if (!periodic_) {
          p_.due_date = 0;
          p_.flags.frequency = 0;
          p_.frequency_count = 0;
          p_.set_number = 0;
        }
        return Step::kNext;
      }
      case kDue: {
        const std::string current = p_.due_date != 0 ? files::DateText(p_.due_date) : st_.TodayDate;
        const dates::DateResult r = dates::DateField(s_, row, kFieldCol, current);
        if (LastMenu(r.key)) return Step::kBack;
        Int packed = 0;
        try {
          packed = files::PackDate(r.date);
        } catch (const files::EncodingError&) {
          packed = 0;
        }
        if (packed == 0 || !files::UnpackDate(packed)) {
          Message(s_, " ENTER THE DUE DATE ");
          return Step::kStay;
        }
        p_.due_date = packed;
        return Step::kNext;
      }
      case kOften: {
        const std::string k = screen::ChooseOne(s_, row, kFieldCol, "01234567");
        if (LastMenu(k)) return Step::kBack;
        p_.flags.frequency = k[0] - '0';
        if (p_.frequency_count == 0) p_.frequency_count = 1;
        return Step::kNext;
      }
      case kEvery: return EditNumber(i, p_.frequency_count);
      case kSet: return EditNumber(i, p_.set_number);
      default: return Step::kNext;
    }
  }

  Session& s_;
  SharedState& st_;
  files::PayeeRecord& p_;
  bool periodic_;
};

// Edits and saves until the writer takes the form or the user leaves it.
template <class Save>
void EditAndSave(Session& s, files::PayeeRecord p, std::string_view title, Save save) {
  for (;;) {
    Frame(s, title);
    if (!EditPayeeForm(s, p, title)) return;
    try {
      save(p);
      screen::Click(s);
      return;
    } catch (const books::PayeeRefused& e) {
      Message(s, e.what());
    }
  }
}

}  // namespace

bool EditPayeeForm(Session& s, files::PayeeRecord& p, std::string_view) { return PayeeForm(s, p).Run(); }

void AddPayeeScreen(Session& s, std::string_view title) {
  for (;;) {
    files::PayeeRecord p = files::DecodePayee(files::BlankPayee());
    p.flags = {files::kPayeeKind, false, 0, false, false};
    bool saved = false;
    EditAndSave(s, p, title, [&](const files::PayeeRecord& r) {
      books::AddPayee(s, r);
      saved = true;
    });
    if (!saved) return;
  }
}

void ChangePayeeScreen(Session& s, std::string_view title) {
  for (;;) {
    Frame(s, title);
    const books::Books books = books::LoadBooks(s, {.payees = true, .transactions = false});
    const std::optional<int> number = ChooseListedPayee(s, books, "Change:");
    if (!number) return;
    const files::PayeeRecord* p = books.Payee(*number, s.state.PayeeFlagOffset);
    if (!p) continue;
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
    if (!p || !Confirm(s, "Delete " + text::TrimRight(p->name) + " (Y/N)?")) continue;
    try {
      books::DeletePayee(s, *number);
      screen::Click(s);
    } catch (const books::PayeeRefused& e) {
      Message(s, e.what());
    }
  }
}

}  // namespace tw::payees
