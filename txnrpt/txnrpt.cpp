// txnrpt: the module, its menus and the running of its listings.
#include "txnrpt/txnrpt.h"

#include <array>
#include <optional>
#include <string>

#include "framework/books/books.h"
#include "framework/dates/dates.h"
#include "framework/dates/month_range.h"
#include "framework/files/indexes.h"
#include "framework/report/autoreport.h"
#include "framework/report/output.h"
#include "framework/screen/basic.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"
#include "txnrpt/headings.h"
#include "txnrpt/listing.h"
#include "txnrpt/payee_prompt.h"
#include "txnrpt/status_select.h"

namespace tw::txnrpt {

namespace {

using screen::MenuResult;
using text::TrimRight;

// Entry numbers of the menus.
namespace item {
inline constexpr int kOutput = 5;
inline constexpr int kStatusSelection = 6;
inline constexpr int kRange = 7;
inline constexpr int kScreen = 12;
inline constexpr int kPrinter2 = 15;
inline constexpr int kCount = 16;
}  // namespace item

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

// Menus: 0 the listing menu, 1 the leaf marker, 2 the device menu.
constexpr int kLeafMenu = 1, kDeviceMenu = 2;
constexpr std::string_view kRegisterItems = "  7  7  5  1  6 10  9  2";
constexpr std::string_view kRegisterLinks = "  1  2  1  1  1  1  1";
constexpr std::string_view kPayeeItems = "  4  7  5  3  4";
constexpr std::string_view kPayeeLinks = "  1  2  1  1";
constexpr std::string_view kLeaf = "  1";
constexpr std::string_view kDeviceLinks = "  1  1  1  1";
// What the automatic-report hook returns when FunctionCode has changed.
constexpr int kRestartEntry = -1;

class Module {
 public:
  explicit Module(Session& s)
      : s_(s), report_(s, report::ReportOptions{false, report::PageLinePlace::kColumn37, false}) {}

  void Run() {
    SharedState& st = s_.state;
    entry_path_ = st.MenuPath;
    st.MenuPath.clear();
    month_table_ = st.HandoverText.size() >= 108 ? st.HandoverText : dates::BuildFullMonthNames(st.MonthNames);
    dates::NormaliseRange(st);
    Setup();
    for (;;) {
      const MenuResult r = engine_->Choose(s_);
      if (r.outcome == MenuResult::Outcome::kLastMenu) {
        report::LeaveReportModule(s_, entry_path_);  // returns only when the load is given up
        continue;
      }
      if (r.entry == kRestartEntry) {
        Setup();
        continue;
      }
      Act(r);
    }
  }

 private:
  // The menus from FunctionCode; run again when an automatic report changes it.
  void Setup() {
    const SharedState& st = s_.state;
    mode_ = ModeOf(st.FunctionCode);
    const bool payee = mode_ == Mode::kPayee;
    item_text_[0] = payee ? kPayeeItems : kRegisterItems;
    link_text_[0] = payee ? kPayeeLinks : kRegisterLinks;
    item_text_[kLeafMenu] = kLeaf;
    link_text_[kLeafMenu] = kLeaf;
    item_text_[kDeviceMenu] = report::DeviceMenuLayout(st, item::kScreen);
    link_text_[kDeviceMenu] = kDeviceLinks;
    for (size_t i = 0; i < items_.size(); ++i) {
      items_[i] = item_text_[i];
      links_[i] = link_text_[i];
    }
    for (size_t i = 0; i < captions_.size(); ++i) captions_[i] = kCaptions[i];
    report_.PrepareDevice();
    OutputCaption();
    StatusCaptions();

    screen::MenuOptions o;
    o.report_module = true;
    if (payee) {
      const int m = std::clamp<int>(st.ActiveMonth, 1, 12);
      o.top_title = "Transaction listings for " + TrimRight(month_table_.substr(static_cast<size_t>(9 * (m - 1)), 9));
    }
    o.before_display = [this](Session&, screen::MenuEngine&) { return TakeAuto(); };
    engine_.emplace(screen::MenuTables{captions_, kDescription1, kDescription2, items_, links_}, o);
  }

  void OutputCaption() {
    output_caption_ = report_.OutputCaption();
    captions_[item::kOutput] = output_caption_;
  }

  void StatusCaptions() {
    status6_ = kCaptions[item::kStatusSelection];
    status6_[kStatusLetterAt6] = status_letter_;
    status10_ = kCaptions[listing::kByStatus];
    status10_[kStatusLetterAt10] = status_letter_;
    captions_[item::kStatusSelection] = status6_;
    captions_[listing::kByStatus] = status10_;
  }

  // The automatic-report hook: asked before every menu display.
  std::optional<MenuResult> TakeAuto() {
    SharedState& st = s_.state;
    while (!st.ReportQueue.empty()) {
      const report::AutoTake take = report::TakeAutoReport(s_, report_, report::module_code::kTxnRpt);
      if (take.kind == report::AutoTake::Kind::kLeave) {
        report::LeaveReportModule(s_, entry_path_);
        return std::nullopt;  // the load was given up: show the menu
      }
      if (take.kind == report::AutoTake::Kind::kRestartSetup) {
        // The menus change with FunctionCode: the engine is built again
        // once this call has returned, and the new one takes the entry.
        MenuResult restart;
        restart.entry = kRestartEntry;
        return restart;
      }
      const report::QueueEntry& e = take.entry;
      if (e.range_first >= 1 && e.range_first <= 12 && e.range_last >= e.range_first && e.range_last <= 12) {
        st.RangeStart = static_cast<Int>(e.range_first);
        st.RangeEnd = static_cast<Int>(e.range_last);
      }
      // The status: its position in StatusLetters.
      if (e.status >= 1 && e.status <= 16) {
        const char letter = "XVC*O*T*R*E*P*F*"[e.status - 1];
        if (kStatusChoices.find(letter) != std::string_view::npos) status_letter_ = letter;
      }
      OutputCaption();
      StatusCaptions();
      MenuResult r;
      r.entry = take.report;
      automatic_ = true;
      return r;
    }
    return std::nullopt;
  }

  void Act(const MenuResult& r) {
    const bool automatic = automatic_;
    automatic_ = false;
    const int e = r.entry;
    if (e == item::kRange) {
      if (!automatic) dates::SelectRange(s_, month_table_);
    } else if (e == item::kStatusSelection) {
      if (!automatic) status_letter_ = SelectStatus(s_, status_letter_);
      StatusCaptions();
    } else if (e >= item::kScreen && e <= item::kPrinter2) {
      report_.ChooseDevice(e - item::kScreen + 1);
      OutputCaption();
      // Back to the menu that opened the device menu, bar on its entry.
      std::string path = r.path;
      if (!path.empty()) path.pop_back();
      s_.state.MenuPath = path;
      engine_->Reset();
    } else if (IsListing(e) && ListingOffered(e)) {
      RunListing(e, automatic);
    }
    dates::NormaliseRange(s_.state);
  }

  // The payee/payor mode lists by name, the other modes by register.
  bool ListingOffered(int e) const {
    const bool by_name = e == listing::kByPayee || e == listing::kByPayor;
    return by_name == (mode_ == Mode::kPayee);
  }

  void RunListing(int e, bool automatic) {
    SharedState& st = s_.state;
    Selection sel;
    sel.mode = mode_;
    sel.listing = e;
    sel.first = st.RangeStart;
    sel.last = st.RangeEnd;
    sel.status = StatusCodeOf(status_letter_);
    sel.account = st.CurrentAccount;
    sel.title = std::string(captions_[static_cast<size_t>(e)]);
    if (files::ListCount(st.AccountList) == 0) files::LoadAccountList(s_);
    const books::Books books = books::LoadBooks(s_, books::LoadOptions{.payees = true});
    if (mode_ == Mode::kPayee) {
      const bool payors = e == listing::kByPayor;
      std::optional<int> entry;
      if (automatic) {
        const files::PayeeRecord* p = books.Payee(st.PayeeNumber, st.PayeeFlagOffset);
        if (st.PayeeNumber > 0 && p && KindServes(p->flags.kind, payors)) entry = st.PayeeNumber;
      } else {
        entry = ChoosePayee(s_, books, payors);
      }
      if (!entry) return;
      sel.payee = *entry;
      sel.payee_record = *books.Payee(*entry, st.PayeeFlagOffset);
      st.PayeeNumber = static_cast<Int>(files::PayeeOfEntry(*entry, st.PayeeFlagOffset));
    }

    const Gathered g = Gather(s_, books, sel);
    if (g.Listed() == 0) {
      if (!automatic) NothingListed(books, sel, g);
      return;
    }
    BuildHeadings(s_, report_, sel);
    report::RunReport(report_, 80, [&] { PrintListing(s_, report_, books, sel, g); });
  }

  // What replaces a listing without a listed transaction.
  void NothingListed(const books::Books& books, const Selection& sel, const Gathered& g) {
    const SharedState& st = s_.state;
    const std::string range = RangeText(st, sel.first, sel.last);
    bool this_year = false;
    std::string text;
    if (sel.mode == Mode::kPayee) {
      text = "No Activity " + range;
    } else if (sel.mode == Mode::kCurrentAccount && !g.account_has_batch) {
      const std::string name = TrimRight(books.Account(sel.account).name);
      text = " No Entries For " + name + " This Year! ";
      this_year = true;
    } else {
      text = " No Entries " + range + " ";
    }
    screen::ClearStatusRows(s_);
    screen::Bar(s_);
    const int column = sel.mode == Mode::kPayee ? 19 : std::max(1, 41 - static_cast<int>(text.size()) / 2);
    screen::PrintAt(s_, 24, column, text);
    screen::Normal(s_);
    screen::ShowKeyAt(s_, st.StatusRow, 34, st.LastMenuKey.label, " - Menu");
    for (;;) {
      const std::string key = screen::GetKey(s_);
      if (key == st.LastMenuKey.key) break;
      screen::Beep(s_);
    }
    screen::ClearStatusRows(s_);
    // Without a batch this year there is nothing to list here: back to the master menu.
    if (this_year) report::LeaveReportModule(s_, entry_path_);
  }

  Session& s_;
  report::Report report_;
  std::array<std::string_view, item::kCount> captions_{};
  std::array<std::string, 3> item_text_, link_text_;
  std::array<std::string_view, 3> items_{}, links_{};
  std::string output_caption_, status6_, status10_;
  std::optional<screen::MenuEngine> engine_;

  Mode mode_ = Mode::kCurrentAccount;
  std::string entry_path_;
  std::string month_table_;
  char status_letter_ = 'C';
  bool automatic_ = false;  // the choice came from the automatic-report queue
};

}  // namespace

void TxnRpt(Session& s) {
  EntryCheck(s);
  Module module(s);
  module.Run();
}

}  // namespace tw::txnrpt
