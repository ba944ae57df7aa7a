// Tallywick framework: the help viewer.
// Help pages live on the data diskette: HLP0.IDX holds, per page, up to 21
// entries (text address, row, column, colour routine) and HLP0.DAT the texts.
// The viewer draws a topic's page(s) over a cleared screen, waits for the
// Help key and puts the previous screen back exactly as it was.
#pragma once

#include <span>
#include <string>

#include "framework/state/session.h"

namespace tw::screen {

// Channels the viewer reads the help files on; no other routine uses them
// while help is on screen.
inline constexpr int kHelpIndexChannel = 15;
inline constexpr int kHelpTextChannel = 14;

// The help topics of the screens that offer help; a new diskette gets a
// page for each (framework/files/help_pages.cpp). Each is one page number.
namespace help_topic {
inline constexpr int kMenus = 2;               // every lettered menu
inline constexpr int kEntryForm = 3;           // the transaction entry form
inline constexpr int kReview = 4;              // Review Transactions
inline constexpr int kReconcile = 5;           // reconciling a statement
inline constexpr int kReportOutput = 6;        // where a report goes
inline constexpr int kNewYear = 7;             // the new-year questions
inline constexpr int kAccountInformation = 8;  // Account Information
inline constexpr int kChartOfAccounts = 9;     // tailoring the chart of accounts
inline constexpr int kChartSelection = 10;     // choosing a chart (Start Again With New Accounts)
inline constexpr int kPayees = 11;             // payees and payors
inline constexpr int kPeriodic = 12;           // periodic transactions
inline constexpr int kActiveMonth = 13;        // Select Another Month
inline constexpr int kConfiguration = 14;      // the configuration screens
inline constexpr int kPrintChecks = 15;        // Print Checks
inline constexpr int kDifFiles = 16;           // Create DIF Files
inline constexpr int kTransactionStatus = 18;  // the transaction-status choosers
inline constexpr int kMonthRange = 19;         // Select Range of Months
inline constexpr int kNewDiskette = 20;        // making a new data diskette
inline constexpr int kPassword = 21;           // the password fields of the configuration
inline constexpr int kImportStatement = 22;    // Import Statement
}  // namespace help_topic

// Where a screen that offers help shows the Help key's label: the top row's
// right end, clear of every screen's status rows.
inline constexpr int kHelpLabelRow = 1;
inline constexpr int kHelpLabelColumn = 70;

// The screen offers help: the Help key shows `topic` from now on and the
// Help label is drawn (the cursor stays where it was). Called after the
// screen's frame is drawn.
void OfferHelp(Session& s, int topic);

// Keeps the session's help topic across a module's screens: the topic in
// force before is back when the scope ends.
class HelpTopicScope {
 public:
  explicit HelpTopicScope(Session& s) : s_(s), saved_(s.help_topic) {}
  HelpTopicScope(Session& s, int topic) : HelpTopicScope(s) { s.help_topic = topic; }
  ~HelpTopicScope() { s_.help_topic = saved_; }
  HelpTopicScope(const HelpTopicScope&) = delete;
  HelpTopicScope& operator=(const HelpTopicScope&) = delete;

 private:
  Session& s_;
  int saved_;
};

// Shows help topic `topic` (below 2: nothing). A topic of 200 or more names
// two pages drawn on one screen: topic / 100 and topic % 100. The session's
// `help_without_files`, when set and it shows the topic, takes the place of
// the help files.
void ShowHelp(Session& s, int topic);

// A text of a help page held in memory: its place, its colour routine
// (1..7, as in HLP0.IDX) and its characters.
struct HelpPiece {
  int row = 1, column = 1, colour = 1;
  std::string text;
};

// Shows `page` in the viewer's frame, as ShowHelp shows a page read from the
// help files, and puts the screen back: for a screen shown while the data
// diskette, and with it its help files, is not there yet.
void ShowHelpPage(Session& s, std::span<const HelpPiece> page);

}  // namespace tw::screen
