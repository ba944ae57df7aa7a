// Tallywick configuration: the module's screens (internal to config/).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::config {

// The configuration items, numbered as the master menu hands them over
// (GroupPosition 1..5 of entries 7..11).
namespace item {
inline constexpr int kMonitor = 1;
inline constexpr int kReportTitle = 2;
inline constexpr int kPrinterType = 3;
inline constexpr int kPassword = 4;
inline constexpr int kCursorControl = 5;
inline constexpr int kCount = 5;
inline constexpr int kGoOn = 6;  // the set-up menu's way on to account selection
}  // namespace item

// Captions by item number, as the master menu names the items; then the
// set-up menu's way on.
inline constexpr std::array<std::string_view, item::kGoOn + 1> kCaptions = {
    "",
    "Choose Color or Monochrome Monitor",
    "Change Your Report Title",
    "Choose Another Printer Type",
    "Add or Update Your Password",
    "Change Cursor Control",
    "Go On to Account Selection"};

void RunItem(Session& s, int item);

// The new-diskette dialogue on an empty folder: returns once the diskette
// is made (its user record taken into the block); ends the run when the
// user makes none.
void MakeNewDiskette(Session& s);

// The owner, the data year and the date of last use of a user record into
// the block, as start-up takes them.
void TakeUserRecord(SharedState& b, const files::UserRecord& u);

// Shared pieces of the screens.
void ItemFrame(Session& s, std::string_view title);
void Message(Session& s, std::string_view text);  // row 22
int CentreColumn(size_t length);

}  // namespace tw::config
