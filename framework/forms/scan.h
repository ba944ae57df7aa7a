// Tallywick framework: the scan field of the entry screens.
// A field of a few choices on one row (a reference kind, a status letter):
// the end keys end it, Scan Right and Scan Left step through the choices,
// wrapping round, and the field's own keys (a letter that picks a choice,
// digits of a number) go to `on_key`. Every such field of every screen is this one loop:
//
//   forms::ScanRules r;
//   r.count = 7;
//   r.draw = [&](int pos) { ... the field with choice pos ... };
//   r.hints = [&] { ... Scan Left / Scan Right on the status rows ... };
//   r.end_keys = {s.state.EnterKey.key, s.state.LastMenuKey.key};
//   const forms::ScanResult res = forms::ScanField(s, r, current);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/state/session.h"

namespace tw::forms {

// What the field's own handler made of a key: not its key, taken (the field is drawn again), the field
// ends, refused with a beep, or " KEY NOT AVAILABLE ".
struct ScanStep {
  enum Kind { kPass, kTaken, kEnd, kBeep, kNotAvailable };
  Kind kind = kPass;
};

struct ScanRules {
  int count = 0;                      // choices 0 .. count - 1
  std::function<void(int pos)> draw;  // the field showing choice `pos`
  std::function<void()> hints;        // the status rows: first, and after " KEY NOT AVAILABLE "
  // Where the cursor waits (Locate and CursorOn); none: the cursor is off.
  std::function<void()> cursor;
  bool flush = false;                  // waiting keys flushed at the start
  std::vector<std::string> end_keys;   // end the field as it stands
  // After the end and scan keys; may change `pos`.
  std::function<ScanStep(int& pos, const std::string& key)> on_key;
  std::function<void(int pos)> changed;  // after a scan step
};

struct ScanResult {
  int pos = 0;
  std::string key;
};

// Edits the field from choice `pos` until an end key, or `on_key` ends it.
// A printable key no rule takes beeps; any other key is " KEY NOT
// AVAILABLE ". The cursor is off when the field ends.
ScanResult ScanField(Session& s, const ScanRules& rules, int pos);

}  // namespace tw::forms
