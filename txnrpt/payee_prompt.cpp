// txnrpt: the name of "Transactions by Payee" and "Transactions by Payor".
#include "txnrpt/payee_prompt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/files/indexes.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/session.h"

namespace tw::txnrpt {

namespace {

constexpr int kRow = 19, kPromptColumn = 19, kFieldColumn = 38;
constexpr std::string_view kNotFound = " Name NOT found";
constexpr std::string_view kForLabels = "     For:    From:For/From:";

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = screen::UpperCase(c);
  return out;
}

}  // namespace

std::optional<files::Payee> ChoosePayee(Session& s, bool payors) {
  const SharedState& st = s.state;
  if (files::ListCount(st.PayeeList) == 0) files::LoadPayeeList(s);
  std::vector<files::Payee> index;
  {
    files::PayeeFile file(s);
    files::WalkList(st.PayeeList, [&](int entry) {
      index.push_back(file.Read(files::PayeeOfEntry(entry, st.PayeeFlagOffset)));
    });
    file.Close();
  }
  const int n = static_cast<int>(index.size());
  std::string typed;
  int shown = 0;  // position 1..n of the name on view, 0 none
  bool refused = false;

  auto draw_status = [&] {
    screen::ClearStatusRows(s);
    screen::ShowKeyAt(s, 24, 4, st.LeftKey.label, " Scan Left");
    screen::ShowKeyAt(s, 24, 24, st.RightKey.label, " Scan Right");
    screen::ShowKeyAt(s, 25, 4, st.EnterKey.label, " After Choice");
    screen::ShowKeyAt(s, 25, 24, st.LastMenuKey.label, " Menu");
  };
  auto draw_field = [&](std::string_view text) {
    std::string field(text);
    field.resize(26, ' ');
    screen::Normal(s);
    screen::PrintAt(s, kRow, kPromptColumn, payors ? "      Enter Payor:" : "      Enter Payee:");
    screen::PrintAt(s, kRow, kFieldColumn, std::string(80 - kFieldColumn, ' '));
    screen::Bar(s);
    screen::PrintAt(s, kRow, kFieldColumn, field);
    screen::Normal(s);
    screen::Locate(s, kRow, kFieldColumn + static_cast<int>(shown > 0 ? 0 : typed.size()));
  };
  auto redraw = [&] { draw_field(shown > 0 ? index[static_cast<size_t>(shown - 1)].record.name : typed); };

  // A name found: the wrong kind is refused for a moment, the right one
  // shows its for/from label and text and is taken.
  auto take = [&](int pos) -> bool {
    const files::Payee& p = index[static_cast<size_t>(pos - 1)];
    const int kind = p.record.flags.kind;
    if (!KindServes(kind, payors)) {
      screen::Bright(s);
      screen::PrintAt(s, 21, 30, std::string("*** Not a") + (payors ? " Payor" : " Payee") + " ***");
      screen::Beep(s);
      screen::Normal(s);
      refused = true;  // stays on view until the next key
      return false;
    }
    const size_t k = static_cast<size_t>(std::clamp(kind, 1, 3) - 1);
    std::string_view label = kForLabels.substr(9 * k, 9);
    label.remove_prefix(label.find_first_not_of(' '));
    screen::Normal(s);
    screen::PrintAt(s, kRow + 1, kFieldColumn, std::string(label) + " " + p.record.for_text);
    return true;
  };

  draw_status();
  redraw();
  screen::FlushBeforePrompt(s);
  for (;;) {
    screen::CursorOn(s);
    const std::string key = screen::GetCommandKey(s);
    screen::CursorOff(s);
    if (refused) {
      screen::PrintAt(s, 21, 30, std::string(20, ' '));
      refused = false;
    }
    if (key == st.LastMenuKey.key) return std::nullopt;
    if (n > 0 && (key == st.RightKey.key || key == st.LeftKey.key)) {
      const int from = shown > 0 ? shown : (key == st.RightKey.key ? 0 : 1);
      shown = key == st.RightKey.key ? from % n + 1 : (from + n - 2) % n + 1;
      typed.clear();
      redraw();
      continue;
    }
    if (key == st.EnterKey.key) {
      int pos = shown;
      if (pos == 0 && !typed.empty()) {
        const std::string wanted = Upper(typed);
        for (int i = 1; i <= n && pos == 0; ++i)
          if (Upper(index[static_cast<size_t>(i - 1)].record.name).starts_with(wanted)) pos = i;
        if (pos == 0) {
          draw_field("");
          screen::PrintAt(s, kRow, kFieldColumn, typed + std::string(kNotFound));
          screen::Beep(s);
          typed.clear();
          continue;
        }
      }
      if (pos == 0) {
        screen::Beep(s);
        continue;
      }
      if (take(pos)) return index[static_cast<size_t>(pos - 1)];
      shown = 0;
      typed.clear();
      redraw();
      continue;
    }
    if (!st.DeletePrevKey.key.empty() && key == st.DeletePrevKey.key) {
      if (!typed.empty()) typed.pop_back();
      shown = 0;
      redraw();
      continue;
    }
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && static_cast<unsigned char>(key[0]) < 127) {
      if (shown > 0) {
        shown = 0;
        typed.clear();
      }
      if (typed.size() < 26) typed += screen::UpperCase(key[0]);
      else screen::Click(s);
      redraw();
      continue;
    }
    screen::KeyNotAvailable(s);
    draw_status();
    redraw();
  }
}

}  // namespace tw::txnrpt
