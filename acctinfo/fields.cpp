// Tallywick acctinfo: the entry fields.
#include "acctinfo/fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/text/text.h"

namespace tw::acctinfo {

namespace {

std::string_view Allowed(FieldKind kind) {
  switch (kind) {
    case FieldKind::kMoney:
    case FieldKind::kFigure: return "-0123456789.";
    case FieldKind::kWord: return "-0123456789";
    default: return "";
  }
}

bool RightAligned(FieldKind kind) { return kind == FieldKind::kMoney || kind == FieldKind::kFigure || kind == FieldKind::kWord; }

struct Edited {
  std::string text;
  std::string key;
};

Edited EditOne(Session& s, const FormField& f) {
  const std::vector<std::string> accept = {s.state.PageDownKey.key};
  if (RightAligned(f.kind)) {
    const screen::FieldResult r =
        screen::NumberEdit(s, f.row, f.col, f.width, f.text, Allowed(f.kind), {}, std::span<const std::string>(accept));
    return {text::Trim(r.value), r.key};
  }
  s.state.FieldLength = static_cast<Int>(f.width);
  const screen::LineEditResult r = screen::LineEdit(s, f.row, f.col, f.text, true, std::span<const std::string>(accept));
  return {r.value, r.key};
}

}  // namespace

void DrawField(Session& s, const FormField& f) {
  std::string shown = f.text.substr(0, static_cast<size_t>(f.width));
  const size_t pad = static_cast<size_t>(f.width) - shown.size();
  shown = RightAligned(f.kind) ? std::string(pad, ' ') + shown : shown + std::string(pad, ' ');
  screen::Normal(s);
  screen::PrintAt(s, f.row, f.col, shown);
}

FormEnd EditForm(Session& s, std::vector<FormField>& fields, const FieldCheck& check, std::string_view hint,
                 size_t first) {
  const SharedState& st = s.state;
  for (const FormField& f : fields) DrawField(s, f);
  if (fields.empty()) return FormEnd::kLeave;
  size_t i = std::min(first, fields.size() - 1);
  // Row 22: the line editor clears the status rows for its own keys.
  auto show_hint = [&] {
    ClearRows(s, 22, 22);
    screen::ShowKeyAt(s, 22, 2, st.PageDownKey.label, hint);
    screen::ShowKeyAt(s, 22, 30, st.LastMenuKey.label, " Previous Field");
  };
  for (;;) {
    show_hint();
    const Edited e = EditOne(s, fields[i]);
    if (e.key == st.LastMenuKey.key) {
      DrawField(s, fields[i]);
      if (i == 0) return FormEnd::kLeave;
      --i;
      continue;
    }
    if (const std::string problem = check(i, e.text); !problem.empty()) {
      Refuse(s, problem);
      fields[i].text = e.text;
      DrawField(s, fields[i]);
      continue;
    }
    fields[i].text = e.text;
    DrawField(s, fields[i]);
    const bool save = e.key == st.PageDownKey.key || i + 1 == fields.size();
    if (!save) {
      ++i;
      continue;
    }
    // Every field again: the first that does not stand is edited again.
    bool sound = true;
    for (size_t k = 0; k < fields.size() && sound; ++k) {
      if (const std::string problem = check(k, fields[k].text); !problem.empty()) {
        Refuse(s, problem);
        i = k;
        sound = false;
      }
    }
    if (sound) return FormEnd::kSave;
  }
}

void Refuse(Session& s, std::string_view message) {
  screen::ClearStatusRows(s);
  screen::Bar(s);
  const std::string m(message);
  screen::PrintAt(s, 24, std::max(1, 40 - static_cast<int>(m.size()) / 2), m);
  screen::Normal(s);
  screen::ShowKeyAt(s, 25, 1, s.state.EnterKey.label, " Continue");
  screen::Beep(s);
  screen::WaitForKey(s, {s.state.EnterKey.key, s.state.LastMenuKey.key});
  screen::ClearStatusRows(s);
}

void Notice(Session& s, std::string_view text) {
  ClearRows(s, 22, 22);
  screen::Normal(s);
  screen::PrintAt(s, 22, 10, text);
}

void ClearRows(Session& s, int first, int last) {
  screen::Normal(s);
  for (int r = first; r <= last; ++r) screen::PrintAt(s, r, 1, std::string(79, ' '));
}

std::string MoneyText(double cents) {
  if (report::IsZero(cents)) return "";
  return text::Trim(report::Money(cents, 9));
}

std::string FigureText(double value) {
  if (value == 0) return "";
  return text::Trim(report::Figure(value));
}

std::optional<double> FigureValue(std::string_view text) {
  const std::string t = text::Trim(text);
  if (t.empty()) return 0.0;
  double v = 0;
  const char* end = t.data() + t.size();
  const auto [p, ec] = std::from_chars(t.data(), end, v, std::chars_format::fixed);
  if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace tw::acctinfo
