// Tallywick framework: screen basics every module uses.
// The colour routines (each leaves its colours set for what follows), text
// at a place, key labels, the status rows, the double rule, sounds, keyboard
// flushing and the " KEY NOT AVAILABLE " answer.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/state/session.h"

namespace tw::screen {

// Colour routines.
void Normal(Session& s);       // TextColor on BackColor, BorderColor border
void Reverse(Session& s);      // BackColor on TextColor
void Alternative(Session& s);  // AltColor on BackColor
void KeyLabel(Session& s);     // KeyLabelFore on KeyLabelBack
void Bar(Session& s);          // BarFore on BarBack
void Bright(Session& s);       // BrightColor on BackColor
void Rule(Session& s);         // LineColor on BackColor
void Plain(Session& s);        // TextColor on 0, border 0

// Output at the cursor or at row/column (1-based) in the current colours.
void Locate(Session& s, int row, int col);
void Print(Session& s, std::string_view text);
void PrintAt(Session& s, int row, int col, std::string_view text);

// "(" label ")" at the cursor: brackets in normal colours, the label in
// key-label colours.
void ShowKey(Session& s, std::string_view label);
// ShowKey at row/column followed by `text` in normal colours.
void ShowKeyAt(Session& s, int row, int col, std::string_view label, std::string_view text);

void ClearStatusRows(Session& s);  // rows 24 and 25, columns 1-79, normal colours
void DoubleRule(Session& s);       // row 23: 79 characters 205 in rule colours

void Click(Session& s);
void Beep(Session& s);

// Discards waiting keys unless TestMode is set.
void FlushKeys(Session& s);
void KeyNotAvailable(Session& s);

void CursorOn(Session& s);
void CursorOff(Session& s);
void ClearScreen(Session& s);  // whole screen, cursor hidden

// Keys: wait for one, or take one that is waiting ("" when none).
std::string GetKey(Session& s);
std::string PollKey(Session& s);

// Waits until one of `keys` is pressed and returns it. Every other key is
// " KEY NOT AVAILABLE " (which clears the status rows); `redraw`, when
// given, then puts the prompt back before the next wait. An empty key (a
// command key without a setting) never matches.
std::string WaitForKey(Session& s, std::initializer_list<std::string_view> keys,
                       const std::function<void()>& redraw = {});

// The closing prompt of a finished operation: the status rows cleared, the
// Last Menu label and " Menu" at row 24, column 4. Returns on Last Menu or
// Enter, the status rows cleared again; Help is passed over and every other
// key clicks. With `row` and `col` the cursor waits there.
void LastMenuWait(Session& s, int row = 0, int col = 0);

// A report module's notice that there is nothing to print ("No Activity
// ..."): `text` in bar colours at row 24, column `col`, the Last Menu label
// and " - Menu" at column 34 of the status row; only Last Menu ends it (other
// keys beep), and the status rows are cleared again.
void NoticeUntilLastMenu(Session& s, int col, std::string_view text);

}  // namespace tw::screen
