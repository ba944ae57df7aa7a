// Tallywick listrpt: the module, its three menus and the running of its
// lists.
#include <array>
#include <vector>
#include <string>
#include <string_view>

#include "framework/dates/dates.h"
#include "framework/report/module_shell.h"
#include "framework/report/qualifier.h"
#include "framework/state/loader.h"
#include "listrpt/listrpt.h"
#include "listrpt/lists.h"
#include "listrpt/tax.h"

namespace tw::listrpt {

namespace {

// Entry numbers. The account lists are entries 1-4, the payee/payor menu's
// items n are entries 20 + n and the tax menu's 30 + n, so each entry has one
// caption; the automatic-report queue names them by their item number.
namespace item {
// These numbers are also the indexes of kCaptions and both description tables, so renumbering an
// item means moving its texts as well.
inline constexpr int kPersonalChart = 1, kAlphabetical = 2, kNumerical = 3, kMasterChart = 4;
inline constexpr int kOutput = 11, kScreen = 14, kQualifier = 18;
// A base, not an item: TakeAutomatic adds the queued item number to it, so item 5 becomes entry
// 25.
inline constexpr int kPayeeMenu = 20;
inline constexpr int kPayeesByName = 21, kPayeesByNumber = 22, kPayorsByName = 23, kPayorsByNumber = 24;
inline constexpr int kPeriodicByDate = 25, kPayeeEntries = 26, kPayorEntries = 27, kPeriodicBySet = 28;
// The same kind of base for the tax menu, where item 1 becomes entry 31.
inline constexpr int kTaxMenu = 30;
inline constexpr int kForm1040 = 31, kScheduleA = 32, kScheduleB = 33, kScheduleC = 34, kScheduleD = 35;
inline constexpr int kMasterSummary = 36, kScheduleW = 37, kFormAndSchedules = 38, kSelectMonth = 39;
inline constexpr int kScheduleE = 42, kScheduleF = 43;
// Sizes the caption and description tables and must stay one above the highest entry number, now
// 43.
inline constexpr int kCount = 44;
}  // namespace item

// Filled by position, with empty strings holding the places of unused numbers. A dropped string
// would shift the later captions without an error, since the array just ends in empty ones. Choose
// also uses a caption as the title of its report.
constexpr std::array<std::string_view, item::kCount> kCaptions = {
    "",
    "Personal Chart of Accounts", "Accounts in Alphabetical Order", "Accounts in Numerical Order",
    "Master Chart of Accounts", "", "", "", "", "", "",
    "",  // 11: the output device
    "", "", "Report to Screen    ", "Report to Printer   ", "Report to Disk      ", "Report to Printer 2",
    report::kQualifierCaption, "", "",
    "Payees in Alphabetical Order", "Payees in Numerical Order", "Payors in Alphabetical Order",
    "Payors in Numerical Order", "Periodic Transactions-Date Order", "Payees With Automatic Entries",
    "Payors With Automatic Entries", "Periodic Transactions-Set Order", "", "",
    "Form 1040 Summary", "Schedule A", "Schedule B", "Schedule C", "Schedule D", "Master Income Tax Summary",
    "Schedule W", "Form 1040 and Schedules", "Select Another Month", "", "", "Schedule E", "Schedule F"};

// The first of two lines on an entry; the text runs on at the same index of kDescription2, as in
// "Every account by name with its class," and "group and category".
constexpr std::array<std::string_view, item::kCount> kDescription1 = {
    "",
    "The chart of accounts with the groups and", "Every account by name with its class,",
    "Every account by number with its class,", "The whole chart of accounts with the tax", "", "", "", "", "", "",
    "Choose where the reports go:", "", "", "Show the report on the screen", "Print the report on the printer",
    "Write the report to a disk file", "Print the report on the second printer",
    "Report only on the accounts whose names carry", "", "",
    "Every payee by name", "Every payee by number", "Every payor by name", "Every payor by number",
    "The periodic transactions", "The payees that have automatic entries", "The payors that have automatic entries",
    "The periodic transactions", "", "",
    "Year-to-date worksheet of Form 1040", "Itemized deductions", "Interest and dividends",
    "Profit or loss from business", "Capital gains and losses", "Every worksheet with the categories",
    "Deduction for a married couple", "Form 1040 and its seven schedules", "Choose the month", "", "",
    "Supplemental income", "Farm income and expenses"};

constexpr std::array<std::string_view, item::kCount> kDescription2 = {
    "",
    "categories that hold the accounts", "group and category", "group and category",
    "lines of its categories and accounts", "", "", "", "", "", "",
    "screen, printer or disk file", "", "", "", "", "", "", "\"/\" followed by a qualifier", "", "",
    "with the periodic transaction", "with the periodic transaction", "with the periodic transaction",
    "with the periodic transaction", "in the order of their due dates", "and the amounts they give this month",
    "and the amounts they give this month", "in the order of their set numbers", "", "", "", "", "", "", "",
    "of the tax lines", "", "each from a new page", "of the tax reports", "", "", "", ""};

// Menus: 0 the top menu (one of three, by FunctionCode), 1 the leaf
// marker, 2 the device menu.
constexpr int kDeviceMenu = 2;
// The values index kTopMenus, so the two must keep the same order.
enum class Selection { kAccounts = 0, kPayees = 1, kTax = 2 };
// Each menu is a string of three-character fields: first the number of entries, then the entries
// in the order shown. The first has 6, namely 11, 18 and 1 to 4. The count must be changed along
// with the entries.
constexpr std::array<report::MenuDef, 3> kTopMenus = {{
    {"  6 11 18  1  2  3  4"},
    {"  9 11 21 22 23 24 25 28 26 27"},
    {" 13 39 11 18 31 32 33 34 35 42 43 37 38 36"},
}};
constexpr std::array<report::MenuDef, 3> kMenus = {{kTopMenus[0], {"  1"}, {""}}};
// Ties the output entry to the device menu, whose number is its position in kMenus.
constexpr std::array<report::Opens, 1> kOpens = {{{item::kOutput, kDeviceMenu}}};

// Layouts use the same three-character fields: a count, then indexes into the table ListHeadings
// builds. Here 7 lines follow: 1, 2, 3, 33, 0, 31 and 32, that is today, user, title, the names
// line, a blank, the class title and its rule.
constexpr std::string_view kPersonalLayout = "  7  1  2  3 33  0 31 32";
constexpr std::string_view kAccountLayout = "  7  1  2  3  0 16 17  7";
constexpr std::string_view kMasterLayout = "  6  1  2  3  0 31 32";
constexpr std::string_view kPayeeLayout = "  7  1  2  3  0  5  6  7";
// Differs from the payee layout in the rule and in the column line, which says "From:" in place of
// "For:".
constexpr std::string_view kPayorLayout = "  7  1  2  3  0  4  8  7";
constexpr std::string_view kPeriodicLayout = "  7  1  2  3  0  9 10  7";
constexpr std::string_view kAutomaticLayout = "  8  1  2  3  0 28 29 30  7";

// The tax worksheets set their heading layouts themselves (a set changes
// it from worksheet to worksheet).
constexpr std::array<report::ReportDef, 22> kReports = {{
    {item::kPersonalChart, kPersonalLayout},
    {item::kAlphabetical, kAccountLayout},
    {item::kNumerical, kAccountLayout},
    {item::kMasterChart, kMasterLayout},
    {item::kPayeesByName, kPayeeLayout},
    {item::kPayeesByNumber, kPayeeLayout},
    {item::kPayorsByName, kPayorLayout},
    {item::kPayorsByNumber, kPayorLayout},
    {item::kPeriodicByDate, kPeriodicLayout},
    {item::kPayeeEntries, kAutomaticLayout},
    {item::kPayorEntries, kAutomaticLayout},
    {item::kPeriodicBySet, kPeriodicLayout},
    {item::kForm1040},
    {item::kScheduleA},
    {item::kScheduleB},
    {item::kScheduleC},
    {item::kScheduleD},
    {item::kScheduleE},
    {item::kScheduleF},
    {item::kScheduleW},
    {item::kFormAndSchedules},
    {item::kMasterSummary},
}};

// The worksheets of a tax-menu entry.
std::vector<Worksheet> WorksheetsOf(int e) {
  using W = Worksheet;
  // The combined form and the master summary give the same eight worksheets in the same order;
  // what sets them apart is the flag Choose passes to TaxBody. An entry outside the tax menu gives
  // an empty list.
  switch (e) {
    case item::kForm1040: return {W::kForm1040};
    case item::kScheduleA: return {W::kScheduleA};
    case item::kScheduleB: return {W::kScheduleB};
    case item::kScheduleC: return {W::kScheduleC};
    case item::kScheduleD: return {W::kScheduleD};
    case item::kScheduleE: return {W::kScheduleE};
    case item::kScheduleF: return {W::kScheduleF};
    case item::kScheduleW: return {W::kScheduleW};
    case item::kFormAndSchedules:
    case item::kMasterSummary:
      return {W::kForm1040, W::kScheduleA, W::kScheduleB, W::kScheduleC,
              W::kScheduleD, W::kScheduleE, W::kScheduleF, W::kScheduleW};
    default: return {};
  }
}

// Gathers the tables above for the ReportModule constructor. The output, device and qualifier
// entries named here must be the numbers used in the menus.
constexpr report::ModuleTables kTables = {
    .module_code = report::module_code::kListRpt,
    // The professional footer line; titles centred here, so that only the
    // account lists carry the qualifier and no column heading is touched.
    .report_options = report::ReportOptions{true, report::PageLinePlace::kColumn37, false},
    .captions = kCaptions,
    .description1 = kDescription1,
    .description2 = kDescription2,
    .menus = kMenus,
    .opens = kOpens,
    .output_entry = item::kOutput,
    .device_menu = kDeviceMenu,
    .first_device_entry = item::kScreen,
    .qualifier_entry = item::kQualifier,
    .reports = kReports};

// Bits, not counters: OfKind tests them against a payee's kind, where 3 stands for both.
constexpr int kPayeeKind = 1, kPayorKind = 2;

// Setup picks one of the three top menus, Menu supplies it, and Choose turns an entry into a list
// run through List. The selection and the report month are the state these steps share; a queued
// report can change the month through TakeAutomatic.
class Module : public report::ReportModule {
 public:
  explicit Module(Session& s) : ReportModule(s, kTables), month_(s.state.ActiveMonth) {
    // An active month outside 1 to 12 falls back to January, so the lists start from a valid
    // month.
    if (month_ < 1 || month_ > 12) month_ = 1;
  }

 protected:
  // FunctionCode 54 the account lists, 55 the payee/payor lists, 35 the tax
  // menu; other codes from 54 name menu FunctionCode - 53.
  void Setup() override {
    // 54 gives 1 after the subtraction and falls to the accounts, 55 gives 2 for the payees, and
    // 56 gives 3 and opens the tax menu just as 35 does. Codes that match none of these show the
    // account lists.
    const Int f = state().FunctionCode;
    if (f == 35 || f - 53 == 3) selection_ = Selection::kTax;
    else if (f - 53 == 2) selection_ = Selection::kPayees;
    else selection_ = Selection::kAccounts;
  }

  const report::MenuDef& Menu(int number) const override {
    // Number 0 alone depends on the selection; the other menus come from kMenus through the base
    // class.
    if (number == 0) return kTopMenus[static_cast<size_t>(selection_)];
    return ReportModule::Menu(number);
  }

  // The queue names a report by its item in the menu of its FunctionCode,
  // and the report month of the previews.
  void TakeAutomatic(const report::AutoTake& take, report::Choice& c) override {
    // A month outside 1 to 12 in the queue entry is ignored and the current one stays. An accepted
    // month remains in force for the reports that follow.
    if (take.entry.month >= 1 && take.entry.month <= 12) month_ = take.entry.month;
    // Item 6 of the payee menu becomes entry 26. The account lists need no change here because
    // their entries 1 to 4 are the item numbers themselves.
    if (selection_ == Selection::kPayees) c.entry = item::kPayeeMenu + take.report;
    else if (selection_ == Selection::kTax) c.entry = item::kTaxMenu + take.report;
  }

  // The lambdas capture local values by reference, so List has to run them before it returns. The
  // second argument of List decides whether the title may carry the account qualifier.
  void Choose(const report::Choice& c) override {
    const int e = c.entry;
    switch (e) {
      case item::kPersonalChart:
      case item::kMasterChart:
        List(e, true, [&](const ListBooks& b) { ChartBody(report(), b, e == item::kMasterChart); });
        break;
      case item::kAlphabetical:
      case item::kNumerical:
        List(e, true, [&](const ListBooks& b) { AccountListBody(report(), b, e == item::kNumerical); });
        break;
      case item::kPayeesByName:
      case item::kPayeesByNumber:
        List(e, false, [&](const ListBooks& b) { NameListBody(report(), b, kPayeeKind, e == item::kPayeesByNumber); });
        break;
      case item::kPayorsByName:
      case item::kPayorsByNumber:
        List(e, false, [&](const ListBooks& b) { NameListBody(report(), b, kPayorKind, e == item::kPayorsByNumber); });
        break;
      case item::kPeriodicByDate:
      case item::kPeriodicBySet:
        List(e, false, [&](const ListBooks& b) {
          // The caption goes along as the title for the line that PeriodicBody prints when nothing
          // is due.
          PeriodicBody(report(), b, e == item::kPeriodicBySet, kCaptions[static_cast<size_t>(e)]);
        });
        break;
      case item::kPayeeEntries:
      case item::kPayorEntries:
        List(e, false, [&](const ListBooks& b) {
          // The previews are worked out for the report month, which may differ from the active
          // month once another has been selected.
          AutomaticBody(report(), b, e == item::kPayeeEntries ? kPayeeKind : kPayorKind, month_);
        });
        break;
      case item::kSelectMonth:
        // An automatic run does not stop to ask for a month; it takes the one TakeAutomatic has
        // set.
        if (!c.automatic) {
          const auto month = dates::SelectReportMonth(session(), kCaptions[item::kSelectMonth], month_, true);
          // When no month comes back, the earlier choice is kept.
          if (month) month_ = *month;
        }
        break;
      case item::kForm1040:
      case item::kScheduleA:
      case item::kScheduleB:
      case item::kScheduleC:
      case item::kScheduleD:
      case item::kScheduleE:
      case item::kScheduleF:
      case item::kScheduleW:
      case item::kFormAndSchedules:
      case item::kMasterSummary:
        // One body serves the whole tax menu: WorksheetsOf says which worksheets to print, and the
        // last argument is true for the master summary alone.
        List(e, true, [&](const ListBooks& b) { TaxBody(report(), b, month_, WorksheetsOf(e), e == item::kMasterSummary); });
        break;
      default: break;  // an entry this menu does not have (a damaged queue entry)
    }
  }

 private:
  // Runs the list of menu entry `e`: the books read, the heading table
  // with the entry's caption as title (and the qualifier on the account
  // lists), the report.
  template <class Body>
  void List(int e, bool qualified, Body&& body) {
    // An entry without a row in kReports ends here, before the books are read.
    const report::ReportDef* def = FindReport(e);
    if (def == nullptr) return;
    // Read anew for each list. The body receives this local copy by reference, so it must not keep
    // it beyond the run.
    const ListBooks b = LoadListBooks(session());
    report().Headings = ListHeadings(state(), kCaptions[static_cast<size_t>(e)], qualified);
    // Must follow the assignment above, which replaces the whole heading table and would wipe out
    // the tax lines. It runs for the other lists too, whose layouts choose their own lines.
    AddTaxHeadings(report().Headings, state(), month_, MonthName(month_));
    RunDefined(*def, [&] { body(b); });
  }

  Selection selection_ = Selection::kAccounts;
  int month_ = 1;  // the report month: the active month unless an automatic report names one
};

}  // namespace

void ListRpt(Session& s) {
  // Comes before the Module is built, whose constructor already reads the active month from the
  // session.
  EntryCheck(s);
  Module module(s);
  module.Run();
}

}  // namespace tw::listrpt
