// Tallywick acctinfo: the entry fields.
#include "acctinfo/fields.h"

#include <charconv>
#include <cmath>

#include "framework/forms/form.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"

namespace tw::acctinfo {

namespace {

// The accepted characters only limit the keys; a text such as "1-2" can still be typed and is left
// to the check. Dates go in as text because they contain letters.
forms::FieldSpec SpecOf(const FormField& f) {
  forms::FieldSpec spec;
  spec.row = f.row;
  spec.col = f.col;
  spec.width = f.width;
  switch (f.kind) {
    case FieldKind::kMoney: spec.kind = forms::Kind::kMoney; break;
    case FieldKind::kFigure:
      spec.kind = forms::Kind::kNumber;
      spec.accepted = "-0123456789.";
      break;
    case FieldKind::kWord:
      spec.kind = forms::Kind::kNumber;
      spec.accepted = "-0123456789";
      break;
    case FieldKind::kDate:
    case FieldKind::kText: spec.kind = forms::Kind::kText; break;
  }
  return spec;
}

}  // namespace

FormEnd EditForm(Session& s, std::vector<FormField>& fields, const FieldCheck& check, std::string_view hint,
                 size_t first) {
  // With nothing to edit the answer is kLeave, so a caller that wants to save an empty form has to
  // test for it first, as DetailScreen does.
  if (fields.empty()) return FormEnd::kLeave;
  const std::string save_hint(hint);
  std::vector<forms::FormField> table;
  for (size_t i = 0; i < fields.size(); ++i) {
    forms::FormField f;
    f.field = SpecOf(fields[i]);
    f.initial = fields[i].text;
    // The check is held by reference, which works because the form does not outlive this call. The
    // index is copied, so each field passes its own number to the caller's check.
    f.validate = [&check, i](const forms::Form&, std::string_view t) -> std::optional<std::string> {
      std::string problem = check(i, text::Trim(t));
      if (problem.empty()) return std::nullopt;
      return problem;
    };
    // Row 22: the line editor clears the status rows for its own keys.
    f.before_edit = [save_hint](Session& session) {
      ClearRows(session, 22, 22);
      screen::ShowKeyAt(session, 22, 2, session.state.PageDownKey.label, save_hint);
      screen::ShowKeyAt(session, 22, 30, session.state.LastMenuKey.label, " Previous Field");
    };
    table.push_back(std::move(f));
  }
  forms::Form form(s, std::move(table));
  form.SetCurrent(first);
  form.Draw();
  const forms::Reaction r = form.Run();
  // Copied back on leaving as well as on saving, so a caller whose write is refused can open the
  // form again with what was typed.
  for (size_t i = 0; i < fields.size(); ++i) fields[i].text = text::Trim(form.Text(i));
  ClearRows(s, 22, 22);
  return r == forms::Reaction::kSave ? FormEnd::kSave : FormEnd::kLeave;
}

std::string RefusalText(std::string_view reason) {
  // Appended piece by piece: a literal put in front with operator+ draws a
  // false -Wrestrict from GCC 12 in optimised builds.
  std::string out(1, ' ');
  out.append(reason);
  out.push_back(' ');
  return out;
}

void Notice(Session& s, std::string_view text) {
  ClearRows(s, 22, 22);
  screen::Normal(s);
  screen::PrintAt(s, 22, 10, text);
}

// Both ends are included: 22, 22 clears one row. The screen is left in normal display for whatever
// prints next.
void ClearRows(Session& s, int first, int last) {
  screen::Normal(s);
  for (int r = first; r <= last; ++r) screen::PrintAt(s, r, 1, std::string(79, ' '));
}

std::string FigureText(double value) {
  if (value == 0) return "";
  return text::Trim(report::Figure(value));
}

std::optional<double> FigureValue(std::string_view text) {
  const std::string t = text::Trim(text);
  // Blank counts as zero, which matches FigureText showing zero as blank.
  if (t.empty()) return 0.0;
  double v = 0;
  const char* end = t.data() + t.size();
  // The fixed format takes no exponent: "1e5" stops at the e, the end is not reached and the text
  // is refused, as is "12.5x". A leading plus sign is refused too.
  const auto [p, ec] = std::from_chars(t.data(), end, v, std::chars_format::fixed);
  if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace tw::acctinfo
