// Tallywick framework: the scan field of the entry screens.
#include "framework/forms/scan.h"

#include <algorithm>

#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"

namespace tw::forms {

// Runs one field until a key ends it, drawing the current choice before each key is read. A key is
// offered to the end keys first, then to the scan keys, then to the field's own handler, and what
// is left is refused. The result pairs the choice with the key that ended the field.
ScanResult ScanField(Session& s, const ScanRules& rules, int pos) {
  const SharedState& st = s.state;
  auto is = [](const std::string& key, const CommandKey& c) { return !c.key.empty() && key == c.key; };
  if (rules.hints) rules.hints();
  if (rules.flush) screen::FlushBeforePrompt(s);
  for (;;) {
    if (rules.draw) rules.draw(pos);
    if (rules.cursor) rules.cursor();
    else screen::CursorOff(s);
    const std::string key = screen::GetCommandKey(s);
    screen::CursorOff(s);
    if (!key.empty() && std::find(rules.end_keys.begin(), rules.end_keys.end(), key) != rules.end_keys.end())
      return {pos, key};
    // Without choices the scan keys fall through to `on_key`, and the remainder below never
    // divides by zero.
    if (rules.count > 0 && (is(key, st.RightKey) || is(key, st.LeftKey))) {
      // Adding count - 1 steps left without going negative: with 7 choices, 0 goes to 6, and right
      // from 6 gives 0.
      pos = is(key, st.RightKey) ? (pos + 1) % rules.count : (pos + rules.count - 1) % rules.count;
      if (rules.changed) rules.changed(pos);
      continue;
    }
    if (rules.on_key) {
      const ScanStep step = rules.on_key(pos, key);
      if (step.kind == ScanStep::kEnd) return {pos, key};
      if (step.kind == ScanStep::kTaken) continue;
      if (step.kind == ScanStep::kBeep) {
        screen::Beep(s);
        continue;
      }
      if (step.kind == ScanStep::kNotAvailable) {
        screen::KeyNotAvailable(s);
        if (rules.hints) rules.hints();
        continue;
      }
    }
    if (key.size() == 1) {
      screen::Beep(s);
      continue;
    }
    screen::KeyNotAvailable(s);
    if (rules.hints) rules.hints();
  }
}

}  // namespace tw::forms
