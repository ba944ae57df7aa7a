// Tallywick framework: the field editor of the entry screens.
#include "framework/forms/field.h"

#include <algorithm>

#include "framework/dates/dates.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/text/text.h"

namespace tw::forms {

namespace {

// These are the characters that may be typed, not the form of an amount; KindRefusal checks that
// with ParseMoney once the edit has ended.
constexpr std::string_view kMoneyChars = "0123456789.-";

// An empty key matches nothing, even if the list holds an empty string.
bool OneOf(const std::string& key, const std::vector<std::string>& keys) {
  return !key.empty() && std::find(keys.begin(), keys.end(), key) != keys.end();
}

// True for an empty text as well, so both callers deal with the empty text first.
bool AllDigits(std::string_view t) { return t.find_first_not_of("0123456789") == std::string_view::npos; }

// The one-character Y/N field: Y or N (either case) is shown and ends it
// like Enter; Enter keeps a Y or N already there; Last Menu and the end keys
// end it as it was.
FieldValue YesNoField(Session& s, const FieldSpec& spec, std::string_view current) {
  const SharedState& b = s.state;
  // Only the first character is shown and compared; an empty value becomes a blank so that there
  // is something to print.
  const std::string old = current.empty() ? std::string(" ") : std::string(current.substr(0, 1));
  screen::Normal(s);
  screen::PrintAt(s, spec.row, spec.col, old);
  std::vector<std::string> ends = spec.end_keys;
  ends.push_back(b.EnterKey.key);
  for (;;) {
    const std::string key = screen::ChooseOne(s, spec.row, spec.col, "YN", ends);
    // These keys hand back the whole of `current` unchanged, even when it is neither Y nor N.
    if (Is(key, b.LastMenuKey) || OneOf(key, spec.end_keys)) return {key, std::string(current), 0};
    if (Is(key, b.EnterKey)) {
      // Only capitals count as an answer already there; a blank, or a lower-case "y", beeps and
      // the field waits on.
      if (old == "Y" || old == "N") return {key, old, 0};
      screen::Beep(s);
      continue;
    }
    screen::Normal(s);
    screen::PrintAt(s, spec.row, spec.col, key);
    // The answer itself is the text, and Enter is reported as the key, so a caller such as Form
    // moves on without a case of its own for Y and N.
    return {b.EnterKey.key, key, 0};
  }
}

}  // namespace

double AmountOf(const FieldSpec& spec, std::string_view text) {
  const std::string t = text::Trim(text);
  if (t.empty()) return 0;
  if (spec.kind == Kind::kMoney) return report::ParseMoney(t).value_or(0);
  // Fifteen digits is a length that a double holds exactly for whole numbers; a longer run of
  // digits gives 0.
  if (spec.kind == Kind::kNumber && AllDigits(t) && t.size() <= 15) return std::stod(t);
  return 0;
}

// An empty text passes for every kind, so a field that must be filled in needs its own check,
// `refuse` here or `validate` in a form.
std::optional<std::string> KindRefusal(const FieldSpec& spec, std::string_view text) {
  const std::string t = text::Trim(text);
  if (t.empty()) return std::nullopt;
  if (spec.kind == Kind::kMoney && !report::ParseMoney(t)) return std::string(" AMOUNT NOT VALID ");
  // A field with its own `accepted` set may allow more than digits, so the digit check is left out
  // for it; AmountOf still gives 0 for a text such as "12-".
  if (spec.kind == Kind::kNumber && spec.accepted.empty() && !AllDigits(t)) return std::string(" NUMBER NOT VALID ");
  return std::nullopt;
}

FieldValue EditOnce(Session& s, const FieldSpec& spec, std::string_view current) {
  FieldValue v;
  switch (spec.kind) {
    case Kind::kText: {
      const screen::LineEditResult r = screen::LineEdit(
          s, spec.row, spec.col, current,
          screen::LineEditOptions{spec.width, spec.accepted, spec.blanks_allowed, spec.end_keys,
                                  spec.last_menu.empty() ? std::string_view(" Menu") : std::string_view(spec.last_menu)});
      v = {r.key, r.value, 0};
      break;
    }
    case Kind::kNumber:
    case Kind::kMoney: {
      // The field's own set comes first, then the money set; a plain number field passes an empty
      // view and leaves the choice to NumberEdit.
      const std::string_view chars = !spec.accepted.empty() ? std::string_view(spec.accepted)
                                     : spec.kind == Kind::kMoney ? kMoneyChars
                                                                 : std::string_view();
      const screen::FieldResult r = screen::NumberEdit(s, spec.row, spec.col, spec.width, current, chars, {}, spec.end_keys);
      // With Last Menu the text goes back to `current`, whatever the numeric editor holds by then.
      v = {r.key, Is(r.key, s.state.LastMenuKey) ? std::string(current) : r.value, 0};
      break;
    }
    case Kind::kDate: {
      dates::DateFieldOptions o;
      o.end_keys = spec.end_keys;
      // A day the month has not is refused with its reason, the field's
      // hints drawn again after it.
      o.refuse = [&](std::string_view reason) {
        Refuse(s, reason);
        if (spec.before_edit) spec.before_edit(s);
      };
      const dates::DateResult r = dates::DateField(s, spec.row, spec.col, current, o);
      v = {r.key, r.date, 0};
      break;
    }
    case Kind::kYesNo:
      v = YesNoField(s, spec, current);
      break;
  }
  // Worked out in one place after the switch, from the final text, so the 0 put in by each case is
  // only a filler.
  v.amount = AmountOf(spec, v.text);
  return v;
}

FieldValue EditField(Session& s, const FieldSpec& spec, std::string_view current) {
  std::string text(current);
  for (;;) {
    if (spec.before_edit) spec.before_edit(s);
    const FieldValue v = EditOnce(s, spec, text);
    // Gives back the value from before the first edit, not the last attempt: starting from "5", a
    // refused "7" followed by Last Menu returns "5".
    if (Is(v.key, s.state.LastMenuKey)) return {v.key, std::string(current), AmountOf(spec, current)};
    // The kind's check runs first, so `refuse` is not asked about a money text that does not
    // parse. Other end keys pass through these checks just as Enter does.
    std::optional<std::string> reason = KindRefusal(spec, v.text);
    if (!reason && spec.refuse) reason = spec.refuse(v);
    if (!reason) return v;
    Refuse(s, *reason);
    text = v.text;  // the field is kept for correction
  }
}

std::string Shown(const FieldSpec& spec, std::string_view text) {
  // At least 1, because a negative width turned into size_t would ask for an enormous string.
  const size_t width = static_cast<size_t>(std::max(1, spec.width));
  std::string t(text);
  switch (spec.kind) {
    case Kind::kText:
      t.resize(width, ' ');
      return t;
    case Kind::kNumber:
    case Kind::kMoney:
      // Cut before padding, since width - t.size() is unsigned and would wrap for a longer text.
      // In width 5, "123" gets two blanks in front and "1234567" shows as "12345".
      if (t.size() > width) t.resize(width);
      t.insert(0, width - t.size(), ' ');
      return t;
    case Kind::kDate:
      // The date's nine columns are fixed; spec.width plays no part here.
      t.resize(9, ' ');
      return t;
    case Kind::kYesNo:
      t.resize(1, ' ');
      return t;
  }
  return t;
}

std::string MoneyText(double cents) {
  // Zero is offered as an empty field, which AmountOf reads back as 0, so the round trip keeps the
  // value.
  if (report::IsZero(cents)) return "";
  return text::Trim(report::Money(cents, 9));
}

void Refuse(Session& s, std::string_view message) {
  const SharedState& st = s.state;
  auto draw = [&] {
    screen::ClearStatusRows(s);
    screen::Bar(s);
    // Half the message length is taken from column 40: the 18 characters of " AMOUNT NOT VALID "
    // start at 40 - 9 = 31. A message of 80 or more would come to column 0 or less and is held at
    // column 1.
    screen::PrintAt(s, 24, std::max(1, 40 - static_cast<int>(message.size()) / 2), message);
    screen::ShowKeyAt(s, 25, 31, st.EnterKey.label, " Continue");
    screen::Normal(s);
  };
  draw();
  screen::Beep(s);
  // The drawing is handed over as well, so the wait has the means to put the message up again.
  screen::WaitForKey(s, {st.EnterKey.key, st.LastMenuKey.key}, draw);
  // This also leaves the caller's key hints gone, which is why EditField calls `before_edit` on
  // every round.
  screen::ClearStatusRows(s);
}

}  // namespace tw::forms
