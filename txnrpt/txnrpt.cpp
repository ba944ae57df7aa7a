// txnrpt: the module, its menus and the running of its listings.
// The report-module shell does the entry, the menus, the device menu, the
// automatic reports and the way out; this file holds the tables and the
// module's own entries.
#include "txnrpt/txnrpt.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "framework/books/books.h"
#include "framework/dates/month_range.h"
#include "framework/files/indexes.h"
#include "framework/report/headings.h"
#include "framework/report/module_shell.h"
#include "framework/screen/basic.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"
#include "txnrpt/headings.h"
#include "txnrpt/listing.h"
#include "txnrpt/payee_prompt.h"
#include "txnrpt/status_select.h"

namespace tw::txnrpt {

namespace {

using report::Choice;

// Entry numbers of the menus.
namespace item {
// Drives the listings from menu tables and one ReportModule subclass. The entry mode picks the
// main menu and the listings it accepts; the month range lives in the shared state, the status
// letter in the module. A chosen listing turns these into a Selection, loads the books, settles
// the payee where one is needed, gathers, and then either prints or reports that nothing was
// found. Automatic runs take the same path but never prompt: their range, status and payee come
// from the queue entry and the shared state.
inline constexpr int kOutput = 5;
inline constexpr int kStatusSelection = 6;
inline constexpr int kRange = 7;
inline constexpr int kScreen = 12;
inline constexpr int kCount = 16;
}  // namespace item

// The index is the entry number, here and in both description tables, so a new entry needs a
// larger kCount and a row in all three. A row left out at the end compiles as an empty text.
constexpr std::array<std::string_view, item::kCount> kCaptions = {
    "",
    "Transactions Register",
    "Transactions with Distributions",
    "Transactions by Payee",
    "Transactions by Payor",
    "",  // carries the device
    "Transaction Status Selection (C)",
    "Select Range of Months",
    "",
    "Transactions by Batch",
    "Transactions by Status (C)",
    "",
    "Report to Screen",
    "Report to Printer",
    "Report to Disk",
    "Report to Printer 2 "};
// Where the status letter stands in items 6 and 10.
constexpr size_t kStatusLetterAt6 = 30, kStatusLetterAt10 = 24;

constexpr std::array<std::string_view, item::kCount> kDescription1 = {
    "",
    "One line per transaction with",
    "Each transaction with the accounts",
    "Every transaction with one payee,",
    "Every transaction with one payor,",
    "Choose where the reports go:",
    "Choose the status that",
    "Choose the first and the last month",
    "",
    "The register with a heading and",
    "Only the transactions of the",
    "",
    "Show the report on the screen",
    "Print the report on the printer",
    "Write the report to a disk file",
    "Print the report on the second printer"};
constexpr std::array<std::string_view, item::kCount> kDescription2 = {
    "",
    "the running balance",
    "it goes to and its memo lines",
    "grouped by account",
    "grouped by account",
    "screen, printer or disk file",
    "\"Transactions by Status\" lists",
    "of the listings",
    "",
    "a total for every batch",
    "chosen status",
    "",
    "",
    "",
    "",
    ""};

// Menus: 0 the listing menu (by mode), 1 the leaf marker, 2 the device menu.
constexpr int kDeviceMenu = 2;
// Three-character fields: the first number, 7 here and 4 in the payee menu, equals the number of
// entries after it. The rest are entry numbers in menu order, here 7, 5, 1, 6, 10, 9 and 2.
constexpr report::MenuDef kRegisterMenu{"  7  7  5  1  6 10  9  2"};
constexpr report::MenuDef kPayeeMenu{"  4  7  5  3  4"};
// Row 0 holds the register menu only; Module::Menu swaps in the payee menu by mode.
constexpr std::array<report::MenuDef, 3> kMenus = {{kRegisterMenu, {"  1"}, {"  0"}}};
constexpr std::array<report::Opens, 1> kOpens = {{{item::kOutput, kDeviceMenu}}};
// The listings build their heading layouts for each run.
constexpr std::array<report::ReportDef, 6> kReports = {{{listing::kRegister},
                                                        {listing::kDistributions},
                                                        {listing::kByPayee},
                                                        {listing::kByPayor},
                                                        {listing::kByBatch},
                                                        {listing::kByStatus}}};

constexpr report::ModuleTables kTables{
    .module_code = report::module_code::kTxnRpt,
    .report_options = report::ReportOptions{false, report::PageLinePlace::kColumn37, false},
    .captions = kCaptions,
    .description1 = kDescription1,
    .description2 = kDescription2,
    .menus = kMenus,
    .opens = kOpens,
    .output_entry = item::kOutput,
    .device_menu = kDeviceMenu,
    .first_device_entry = item::kScreen,
    .qualifier_entry = 0,
    .reports = kReports,
};

class Module : public report::ReportModule {
 public:
  explicit Module(Session& s) : ReportModule(s, kTables) {}

 protected:
  // The mode is fixed here, before menus, title or listings are chosen by it, and the range is
  // normalised before anything reads it.
  void Setup() override {
    mode_ = ModeOf(state().FunctionCode);
    dates::NormaliseRange(session().state);
  }

  const report::MenuDef& Menu(int number) const override {
    if (number == 0) return mode_ == Mode::kPayee ? kPayeeMenu : kRegisterMenu;
    return ReportModule::Menu(number);
  }

  // Each caption is patched in a fresh copy of the table text, so the fixed letter position stays
  // right however often the menus are rebuilt. In "Transactions by Status (C)" the letter is
  // character 24, counted from 0.
  void BuildCaptions() override {
    std::string six(kCaptions[item::kStatusSelection]);
    six[kStatusLetterAt6] = status_letter_;
    SetCaption(item::kStatusSelection, six);
    std::string ten(kCaptions[listing::kByStatus]);
    ten[kStatusLetterAt10] = status_letter_;
    SetCaption(listing::kByStatus, ten);
  }

  // The payee/payor mode names the active month in its title.
  std::string TopTitle() const override {
    if (mode_ != Mode::kPayee) return {};
    // The clamp keeps the month in 1 to 12: a stored 0 gives the name of month 1.
    return "Transaction listings for " + MonthName(std::clamp<int>(state().ActiveMonth, 1, 12));
  }

  void TakeAutomatic(const report::AutoTake& take, Choice&) override {
    SharedState& st = session().state;
    const report::QueueEntry& e = take.entry;
    // The range is taken whole or not at all: 3 to 5 replaces the stored months, while 5 to 3 or 0
    // to 4 leaves them as they were.
    if (e.range_first >= 1 && e.range_first <= 12 && e.range_last >= e.range_first && e.range_last <= 12) {
      st.RangeStart = static_cast<Int>(e.range_first);
      st.RangeEnd = static_cast<Int>(e.range_last);
    }
    // The status: its position in StatusLetters.
    if (e.status >= 1 && e.status <= 16) {
      const char letter = StatusLetterOf(st, e.status - 1);
      // A letter that the selection screen does not offer is ignored and the previous one stays,
      // so status_letter_ is always one of kStatusChoices.
      if (kStatusChoices.find(letter) != std::string_view::npos) status_letter_ = letter;
    }
  }

  // Automatic runs skip the two selection screens, which would wait for a key. An entry that
  // matches no branch, or a listing of the other mode, does nothing except normalise the range.
  void Choose(const Choice& c) override {
    if (c.entry == item::kRange) {
      if (!c.automatic) dates::SelectRange(session(), MonthTable());
    } else if (c.entry == item::kStatusSelection) {
      if (!c.automatic) status_letter_ = SelectStatus(session(), status_letter_);
      // Puts the current letter into the captions of entries 6 and 10.
      RebuildMenus();
    } else if (IsListing(c.entry) && ListingOffered(c.entry)) {
      RunListing(c.entry, c.automatic);
    }
    dates::NormaliseRange(session().state);
  }

 private:
  // The payee/payor mode lists by name, the other modes by register.
  bool ListingOffered(int e) const {
    const bool by_name = e == listing::kByPayee || e == listing::kByPayor;
    return by_name == (mode_ == Mode::kPayee);
  }

  // Selection, books and gathered result are local to one run, so every listing starts from the
  // current shared state. The one thing written back for later runs is the payee number.
  void RunListing(int e, bool automatic) {
    Session& s = session();
    SharedState& st = s.state;
    Selection sel;
    sel.mode = mode_;
    sel.listing = e;
    sel.first = st.RangeStart;
    sel.last = st.RangeEnd;
    sel.status = StatusCodeOf(st, status_letter_);
    sel.account = st.CurrentAccount;
    sel.title = std::string(kCaptions[static_cast<size_t>(e)]);
    if (e == listing::kByStatus) sel.title[kStatusLetterAt10] = status_letter_;
    if (files::ListCount(st.AccountList) == 0) files::LoadAccountList(s);
    // Only the listings with distribution lines follow the chains.
    const bool chains = DistributionStyle(e);
    // The entry decides how much is read: listings 2, 3 and 4 load distributions and memo texts up
    // front, the others do without.
    const books::Books books =
        books::LoadBooks(s, books::LoadOptions{
            .payees = true, .distributions = chains, .memo_texts = chains, .memo_texts_when_walked = true});
    if (mode_ == Mode::kPayee) {
      const bool payors = e == listing::kByPayor;
      std::optional<int> entry;
      if (automatic) {
        const files::PayeeRecord* p = books.Payee(st.PayeeNumber, st.PayeeFlagOffset);
        // Without a prompt, the stored payee must have a record and be of the right kind: kind 2
        // serves the payor listing but not the payee listing. Otherwise the run ends here with no
        // report.
        if (st.PayeeNumber > 0 && p && KindServes(p->flags.kind, payors)) entry = st.PayeeNumber;
      } else {
        entry = ChoosePayee(s, books, payors);
      }
      if (!entry) return;
      sel.payee = *entry;
      sel.payee_record = *books.Payee(*entry, st.PayeeFlagOffset);
      // Stores the payee number, not the index entry, which is where an automatic run looks for
      // its payee.
      st.PayeeNumber = static_cast<Int>(files::PayeeOfEntry(*entry, st.PayeeFlagOffset));
    }

    // Gathering comes before any output, so an empty interactive listing can end in a notice. The
    // headings are built before the empty test because the automatic note is printed under them
    // too.
    const Gathered g = Gather(s, books, sel);
    BuildHeadings(s, report(), sel);
    if (g.Listed() == 0) {
      if (!automatic) {
        NothingListed(books, sel, g);
        return;
      }
      // Nobody may be watching an automatic listing: the file says so.
      std::string text = text::TrimRight(NothingText(books, sel, g));
      // The notice texts carry a blank at each end for the screen; the report line and the note go
      // without them.
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      s.AutoReportEnd({AutoReportEnded::Kind::kNote, 0, sel.title + ": " + text});
      RunDefined(*FindReport(e), [&] {
        report().PrintHeading();
        report().Output(text);
      });
      return;
    }
    RunDefined(*FindReport(e), [&] { PrintListing(s, report(), books, sel, g); });
  }

  // The message that replaces a listing without a listed transaction.
  std::string NothingText(const books::Books& books, const Selection& sel, const Gathered& g) const {
    const std::string range = report::RangeText(state(), sel.first, sel.last);
    if (sel.mode == Mode::kPayee) return "No Activity " + range;
    // Tells a register with no batch all year from one that merely has nothing in the chosen
    // range; NothingListed uses the same test to decide whether to leave.
    if (sel.mode == Mode::kCurrentAccount && !g.account_has_batch)
      return " No Entries For " + text::TrimRight(books.Account(sel.account).name) + " This Year! ";
    return " No Entries " + range + " ";
  }

  // What replaces a listing without a listed transaction.
  void NothingListed(const books::Books& books, const Selection& sel, const Gathered& g) {
    Session& s = session();
    const bool this_year = sel.mode == Mode::kCurrentAccount && !g.account_has_batch;
    const std::string text = NothingText(books, sel, g);
    // Centres the text: 20 characters start in column 31 and end in column 50. The lower limit of
    // 1 matters from 82 characters on, when the subtraction would reach 0.
    const int column = sel.mode == Mode::kPayee ? 19 : std::max(1, 41 - static_cast<int>(text.size()) / 2);
    screen::NoticeUntilLastMenu(s, column, text);
    // Without a batch this year there is nothing to list here: back to the master menu.
    if (this_year) Leave();
  }

  Mode mode_ = Mode::kCurrentAccount;
  // Kept for the life of the module, so a choice holds from one listing to the next; RunListing
  // turns it into the status code.
  char status_letter_ = 'C';
};

}  // namespace

// The entry check runs before the module object exists; the module and its status letter last only
// until Run returns.
void TxnRpt(Session& s) {
  EntryCheck(s);
  Module(s).Run();
}

}  // namespace tw::txnrpt
