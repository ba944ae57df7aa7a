// Tallywick framework: the help viewer.
// Help pages live on the data diskette: HLP0.IDX holds, per page, up to 21
// entries (text address, row, column, colour routine) and HLP0.DAT the texts.
// The viewer draws a topic's page(s) over a cleared screen, waits for the
// Help key and puts the previous screen back exactly as it was.
#pragma once

#include "framework/state/session.h"

namespace tw::screen {

// Channels the viewer reads the help files on; no other routine uses them
// while help is on screen.
inline constexpr int kHelpIndexChannel = 15;
inline constexpr int kHelpTextChannel = 14;

// The help topics of the screens that offer help; a new diskette gets a
// page for each (tools/disktool/help_pages.cpp).
namespace help_topic {
inline constexpr int kActiveMonth = 13;       // Select Another Month
inline constexpr int kTransactionStatus = 18;  // the transaction-status choosers
}  // namespace help_topic

// Shows help topic `topic` (below 2: nothing). A topic of 200 or more names
// two pages drawn on one screen: topic / 100 and topic % 100.
void ShowHelp(Session& s, int topic);

}  // namespace tw::screen
