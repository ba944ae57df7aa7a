// Tallywick acctinfo: the detail area of an asset or liability account.
// The form is the type's template: every caption stands where Asset &
// Liability Information prints it, and its value is typed where the report
// shows the value.
#include <string>
#include <vector>

#include "acctinfo/fields.h"
#include "acctinfo/screens.h"
#include "framework/forms/field.h"
#include "framework/books/account_edit.h"
#include "framework/books/kinds.h"
#include "framework/files/encoding.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/screen/chooser.h"
#include "framework/text/text.h"

namespace tw::acctinfo {

namespace {

constexpr int kAccountRow = 8;
constexpr int kTypeRow = 10;
// Twelve template fields, three to a line, fill rows 13 to 16.
constexpr int kFirstLineRow = 13;  // the template's four lines, one after the other

// A detail field of the form: which member of the area a format letter
// names, its kind and width.
struct Slot {
  FieldKind kind;
  int width;
  int shift;  // the value starts this many columns left of the value column
};

// Decides whether a template letter gets an entry field at all; nullopt makes DetailScreen skip
// it. Text, Problem and Apply switch on the same letters, so a letter added here needs a case in
// each of them, or its value is neither shown nor stored.
std::optional<Slot> SlotOf(char format) {
  switch (format) {
    case 'B': return Slot{FieldKind::kWord, 6, 0};  // printed in 4 columns; room for -32768
    case 'C': return Slot{FieldKind::kText, files::kDetailTextLength, 0};
    case 'D':
    case 'F': return Slot{FieldKind::kFigure, 7, 0};
    case 'G':
    case 'H':
    case 'M': return Slot{FieldKind::kMoney, 11, 0};
    case 'I':
    case 'J':
    case 'K': return Slot{FieldKind::kDate, 9, 0};
    case 'L': return Slot{FieldKind::kFigure, 7, 0};
    case 'N':
    case 'O':
    case 'P': return Slot{FieldKind::kFigure, 8, 0};
    default: return std::nullopt;  // A (the name, shown) and E (empty)
  }
}

// Fills a field from the area. Several letters share one member: D, F and L show rate2, and N, O
// and P show rate1. Zero numbers, figures and dates come out blank, and Apply turns a blank number
// or figure back into zero.
std::string Text(const files::AccountDetail& d, char format) {
  switch (format) {
    case 'B': return d.word1 == 0 ? std::string() : std::to_string(d.word1);
    case 'C': return text::TrimRight(d.text);
    case 'D':
    case 'F':
    case 'L': return FigureText(d.rate2);
    case 'G': return forms::MoneyText(d.amount1);
    case 'H': return forms::MoneyText(d.amount2);
    case 'M': return forms::MoneyText(d.amount3);
    case 'I': return d.date2 == 0 ? std::string() : files::DateText(d.date2);
    case 'J': return d.date3 == 0 ? std::string() : files::DateText(d.date3);
    case 'K': return d.date4 == 0 ? std::string() : files::DateText(d.date4);
    case 'N':
    case 'O':
    case 'P': return FigureText(d.rate1);
    default: return {};
  }
}

// Returns the message for a text that cannot stand, or an empty string. EditForm calls it for each
// field, so Apply can count on texts that have passed.
std::string Problem(char format, std::string_view typed) {
  const std::string t = text::Trim(typed);
  switch (format) {
    case 'B': {
      if (t.empty()) return {};
      const std::optional<double> v = FigureValue(t);
      // A fraction is refused because cutting it changes the value: 12.5 becomes 12. The limits
      // are those of a signed 16-bit number.
      if (!v || *v != static_cast<double>(static_cast<long>(*v)) || *v < -32768 || *v > 32767)
        return " NUMBER NOT VALID: -32768 TO 32767 ";
      return {};
    }
    case 'G':
    case 'H':
    case 'M':
      return t.empty() || report::ParseMoney(t) ? std::string() : std::string(" AMOUNT NOT VALID ");
    case 'I':
    case 'J':
    case 'K': return books::DetailDate(typed) ? std::string() : std::string(" DATE NOT VALID: Mmm dd yy ");
    case 'C': return {};
    // Reached by the figure letters D, F, L, N, O and P; A and E never get a field and so never
    // get here.
    default: {
      const std::optional<double> v = FigureValue(t);
      if (!v) return " FIGURE NOT VALID ";
      try {
        // The converted value is thrown away. The conversion is tried only to learn whether the
        // figure fits the stored format, so the message appears at the field and not when the
        // record is written.
        files::DoubleToMbf(*v);
      } catch (const files::EncodingError&) {
        return " FIGURE TOO LARGE TO BE STORED ";
      }
      return {};
    }
  }
}

// The reverse of Text: puts one typed field into the member its letter names. Letters that share a
// member overwrite each other, so if a template used both D and F, the later field would decide
// rate2.
void Apply(files::AccountDetail& d, char format, std::string_view typed) {
  const std::string t = text::Trim(typed);
  switch (format) {
    case 'B': d.word1 = static_cast<Int>(FigureValue(t).value_or(0)); break;
    case 'C': d.text = std::string(typed); break;
    case 'D':
    case 'F':
    case 'L': d.rate2 = FigureValue(t).value_or(0); break;
    case 'G': d.amount1 = report::ParseMoney(t).value_or(0); break;
    case 'H': d.amount2 = report::ParseMoney(t).value_or(0); break;
    case 'M': d.amount3 = report::ParseMoney(t).value_or(0); break;
    case 'I': d.date2 = books::DetailDate(typed).value_or(0); break;
    case 'J': d.date3 = books::DetailDate(typed).value_or(0); break;
    case 'K': d.date4 = books::DetailDate(typed).value_or(0); break;
    case 'N':
    case 'O':
    case 'P': d.rate1 = FigureValue(t).value_or(0); break;
    default: break;
  }
}

// The type chosen by name (1..42); nullopt on Last Menu.
std::optional<int> ChooseKind(Session& s, int current) {
  std::vector<std::string> names;
  // Starts at 1, so kind 0 is not offered and a position in the list is the kind number itself.
  // Skipping a kind here would shift every number after it.
  for (int k = 1; k < books::kKindCount; ++k) names.emplace_back(books::TypeName(k));
  screen::IndexChooserTexts texts;
  texts.row = kTypeRow;
  texts.prompt_column = 10;
  texts.prompt = "Type:";
  texts.field_column = 16;
  texts.not_found = " Type NOT found";
  screen::IndexFieldOptions options;
  options.initial = current;
  for (;;) {
    const screen::IndexChoice c = screen::ChooseInIndex(s, names, texts, options);
    if (c.key == s.state.LastMenuKey.key) return std::nullopt;
    if (c.position >= 1) {
      std::string name(books::TypeName(c.position));
      // Padded or cut to 26 columns, so the bar has the same length for every type.
      name.resize(26, ' ');
      screen::Bar(s);
      screen::PrintAt(s, kTypeRow, texts.field_column, name);
      screen::Normal(s);
      return c.position;
    }
    // Neither Last Menu nor a type from the list: beep and ask again.
    screen::Beep(s);
  }
}

}  // namespace

// Runs in two stages: the type is chosen, then the fields of that type's template are built,
// edited and written. Last Menu in the fields goes back to the type, and Last Menu at the type
// leaves without saving.
void DetailScreen(Session& s, const books::Books& books, int index) {
  const std::string name = books.Account(index).name;
  files::AccountDetail shown = books::ShownDetail(books, index);
  for (;;) {
    Frame(s);
    screen::PrintAt(s, kAccountRow, 10, "Details of " + text::TrimRight(name));
    const std::optional<int> kind = ChooseKind(s, shown.kind);
    if (!kind) return;
    // Only the kind changes in this copy before a save. The chooser therefore opens at the last
    // chosen type, and the other values carry over to the new type wherever its template has a
    // field for them.
    shown.kind = *kind;
    // The template's fields: the captions and the account name and type
    // as the report prints them, a field wherever a value goes.
    ClearRows(s, kFirstLineRow - 1, 22);
    std::vector<FormField> fields;
    // Runs parallel to fields: formats[i] is the letter of fields[i]. The template number k cannot
    // serve as index, because captions without a value add no field.
    std::vector<char> formats;
    for (int k = 1; k <= books::kTemplateFields; ++k) {
      const books::TemplateField f = books::FieldOf(*kind, k);
      // Fields 1 to 3 fall on row 13 and 4 to 6 on row 14; field 12 gives 13 + 11 / 3 = 16.
      const int row = kFirstLineRow + (k - 1) / 3;
      screen::Normal(s);
      if (!f.caption.empty()) screen::PrintAt(s, row, f.column, f.caption);
      if (f.format == 'A') screen::PrintAt(s, row, f.column, text::TrimRight(name));
      // Field 2 is on the first line, and the type is printed before field 3 is handled, so a
      // caption of field 3 that meets the type name is written over it.
      if (k == 2) {
        screen::PrintAt(s, row, books::kFmtColumn, books::kFmt);
        screen::PrintAt(s, row, books::kTypeNameColumn, books::TypeName(*kind));
      }
      const std::optional<Slot> slot = SlotOf(f.format);
      if (!slot) continue;
      // D and F start one column further left than the template says, as in the report: a value
      // column of 40 puts the field at 39.
      const int col = f.format == 'D' || f.format == 'F' ? f.value_column - 1 : f.value_column - slot->shift;
      fields.push_back({row, col, slot->width, slot->kind, Text(shown, f.format)});
      formats.push_back(f.format);
    }
    const FieldCheck check = [&](size_t i, std::string_view t) { return Problem(formats[i], t); };
    size_t first = 0;
    for (;;) {
      // A type without fields (34) is saved as chosen.
      if (!fields.empty() && EditForm(s, fields, check, " Save Details", first) == FormEnd::kLeave) break;
      // Each attempt starts from the whole area as shown, so members for which this type has no
      // field are written back unchanged and not zeroed.
      files::AccountDetail typed = shown;
      for (size_t i = 0; i < fields.size(); ++i) Apply(typed, formats[i], fields[i].text);
      try {
        books::WriteDetail(s, index, typed);
        s.files().CloseAll();
        Notice(s, "The details of " + text::TrimRight(name) + " are saved.");
        screen::LastMenuWait(s);
        return;
      } catch (const books::EditRefused& e) {
        forms::Refuse(s, RefusalText(e.what()));
        first = 0;
      }
    }
  }
}

}  // namespace tw::acctinfo
