// Tallywick framework: a new data diskette from nothing.
#include "framework/files/new_diskette.h"

#include <filesystem>
#include <stdexcept>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/data_file.h"
#include "framework/files/help_pages.h"
#include "framework/files/outline.h"
#include "framework/files/records.h"

namespace tw::files {

namespace {

// Builds the complete contents of a fresh set of books in memory, then puts them on disk as one
// change. The answers are checked first, because the builders count on months and sizes being in
// range; NewDisketteFiles throws before building when a check fails. The builders return whole
// files as bytes, made with the record encoders, and the order of the list is the order of
// writing. CreateNewDiskette has all bytes ready before it looks at the folder, writes them,
// commits, and sets the permissions last.
constexpr std::array<std::string_view, 4> kClassNames = {"ASSETS", "LIABILITIES", "INCOME", "EXPENSES"};
// Runs in step with kClassNames by position. Multiples of 10000 are what OutlineLevel reads back
// as classes.
constexpr std::array<int, 4> kClassNumbers = {0, 10000, 20000, 30000};
constexpr size_t kOwnerLength = 38;

std::string Padded(std::string_view text, size_t n) {
  std::string out(text.substr(0, std::min(text.size(), n)));
  out.resize(n, ' ');
  return out;
}

// Calendar year and month of month k (1..12) of the data year.
std::pair<int, int> MonthOf(const NewDiskette& d, int k) {
  // Months counted from January of d.year, starting at 0. With first_month 4, k = 10 gives 3 + 9 =
  // 12, which is January of the following year.
  const int m = d.first_month - 1 + (k - 1);
  return {d.year + m / 12, m % 12 + 1};
}

// A year its dates can be stored in and shown with two digits: 2044 packs
// like 1980, so no month of a data year may fall in it.
bool StorableYear(int year) { return year >= 1980 && year <= 2079 && year != 2044; }

std::string Repeat(const std::string& record, int count) {
  std::string out;
  out.reserve(record.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out += record;
  return out;
}

std::string Word(int value) {
  std::string w(2, '\0');
  PutWord(w, 0, value);
  return w;
}

// The records stand in the file by order of concatenation; the record number given to
// EncodeAccount just selects the layout. The equity account is already one of sizes.accounts,
// hence one blank less: 255 accounts make 3 + 254 = 257 records.
std::string AccountFile(const NewDiskette& d) {
  AccountRecord net_income;
  net_income.number = kNetIncomeNumber;
  net_income.name = Padded("NET INCOME", 26);
  AccountRecord net_worth;
  net_worth.number = kNetWorthNumber;
  net_worth.name = Padded("NET WORTH", 26);
  AccountRecord equity;
  equity.number = kNewEquityNumber;
  equity.name = Padded(kNewEquityName, 26);
  std::string act = EncodeAccount(net_income, 1) + EncodeAccount(net_worth, 2) +
                    EncodeAccount(equity, AccountRecordNumber(kEquityIndex));
  return act + Repeat(BlankAccount(), d.sizes.accounts - 1);
}

std::string BatchFile(const NewDiskette& d) {
  BatchHeader h;
  for (Counted c : {Counted::kTransactions, Counted::kDistributions, Counted::kMemos, Counted::kBatches}) {
    // With both words at 1, InUse gives 1 - 1 = 0 and the first Allocate hands out record 1.
    h.SetWord(FirstOfYearWord(c), 1);
    h.SetWord(NextFreeWord(c), 1);
  }
  h.SetWord(AllocatedWord(Counted::kTransactions), static_cast<Int>(d.sizes.transactions));
  h.SetWord(AllocatedWord(Counted::kDistributions), static_cast<Int>(d.sizes.distributions));
  h.SetWord(AllocatedWord(Counted::kMemos), static_cast<Int>(d.sizes.memos));
  h.SetWord(AllocatedWord(Counted::kBatches), static_cast<Int>(d.sizes.batches));
  h.SetWord(kAllocatedPayeesWord, static_cast<Int>(d.sizes.payees));
  h.SetWord(kAllocatedAccountsWord, static_cast<Int>(d.sizes.accounts));
  return EncodeBatchHeader(h) + Repeat(BlankBatch(), d.sizes.batches);
}

std::pair<std::string, std::string> ChartFiles() {
  std::string grp;
  Outline outline;
  for (size_t c = 0; c < kClassNumbers.size(); ++c) {
    // The group record is appended in the same pass as its outline line, so the line's reference c
    // + 1 is that record's number: LIABILITIES, c = 1, is record 2.
    grp += EncodeGroup(GroupRecord{static_cast<Int>(kClassNumbers[c]), Padded(kClassNames[c], 26), 0});
    outline.Append(OutlineLine{kClassNumbers[c], static_cast<int>(c) + 1, kClassLevel, 0});
  }
  return {grp, EncodeOutline(outline)};
}

std::string UserFile(const NewDiskette& d) {
  // Starts from a record of blanks, whose numeric fields hold blank characters and not zero, so
  // the numbers needed have to be set below.
  UserRecord u = BlankUserRecord();
  u.setup_stage = 0;
  u.user_name = Padded(d.owner, kOwnerLength);
  std::string names;
  for (int k = 1; k <= 12; ++k) {
    const auto [year, month] = MonthOf(d, k);
    // The slot follows the data year, the length the calendar: a year starting in April has
    // April's days in slot 0.
    u.days[static_cast<size_t>(k - 1)] = DaysInCalendarMonth(year, month);
    names += kMonthAbbreviations.substr(static_cast<size_t>(month - 1) * 3, 3);
  }
  // Twelve names of three letters and a four-digit year fill the 40 characters of the field
  // exactly.
  u.month_names = names + std::to_string(d.year);
  u.last_use_date = d.last_use != 0 ? d.last_use : PackDate(d.year, d.first_month, 1);
  u.active_month = 1;
  u.colour_flag = 1;
  u.expert_mode = 7;
  u.password = std::string(8, '_');
  u.cursor_control = 1;
  u.range_start = 1;
  u.range_end = 1;
  u.disk_report_file = Padded("REPORT.", 11);
  u.output_device = 1;
  u.in_use = ' ';  // never used
  // The second record is empty here, since the blank record2_number counts as 0 and HasRecord2 is
  // false.
  return EncodeUserRecord(u).first;
}

}  // namespace

std::string NewDisketteProblem(const NewDiskette& d) {
  const size_t first = d.owner.find_first_not_of(' ');
  if (first == std::string::npos) return "the owner's name is empty";
  if (d.owner.size() > kOwnerLength) return "the owner's name is longer than 38 characters";
  if (d.first_month < 1 || d.first_month > 12) return "the first month must be 1 to 12";
  // first_month has passed its check by now, which MonthOf needs. All twelve months are tried
  // because a data year can run over: a start in February 2043 puts month 12 in January 2044 and
  // is refused.
  for (int k = 1; k <= 12; ++k) {
    if (!StorableYear(MonthOf(d, k).first))
      return "the data year must fall within 1980 to 2079, and not in 2044";
  }
  for (const SizeRule& rule : kSizeRules) {
    const int n = d.sizes.*rule.member;
    if (n < 1 || n > rule.maximum)
      return std::string(rule.caption) + " must be 1 to " + std::to_string(rule.maximum) + ", not " + std::to_string(n);
  }
  return {};
}

std::vector<DisketteFile> NewDisketteFiles(const NewDiskette& d) {
  if (std::string problem = NewDisketteProblem(d); !problem.empty()) throw std::invalid_argument(problem);
  auto [grp, igr] = ChartFiles();
  std::vector<HelpPageText> pages = StandardHelpPages();
  auto [hlp_idx, hlp_dat] = EncodeHelpFiles(pages);
  std::vector<DisketteFile> files;
  files.push_back({entry::kAccounts, "ACT0.DAT", AccountFile(d)});
  files.push_back({entry::kAccountIndex, "IAC0.IDX", Word(1) + Word(kEquityIndex)});
  // One record more than there are payees, as payee n lives in record n + 1.
  files.push_back({entry::kPayees, "PAY0.DAT", Repeat(BlankPayee(), d.sizes.payees + 1)});
  files.push_back({entry::kPayeeIndex, "IPA0.IDX", Word(0)});
  files.push_back({entry::kTransactions, "TRN0.DAT", Repeat(BlankTransaction(), d.sizes.transactions)});
  files.push_back({entry::kDistributions, "DIS0.DAT", Repeat(BlankDistribution(), d.sizes.distributions)});
  files.push_back({entry::kBatchIndex, "BAT0.IDX", BatchFile(d)});
  files.push_back({entry::kMemos, "MEM0.DAT", Repeat(BlankMemo(), d.sizes.memos)});
  files.push_back({entry::kGroups, "GRP0.DAT", std::move(grp)});
  files.push_back({entry::kGroupIndex, "IGR0.IDX", std::move(igr)});
  files.push_back({entry::kUser, "USR0.DAT", UserFile(d)});
  files.push_back({entry::kHelpText, "HLP0.DAT", std::move(hlp_dat)});
  files.push_back({entry::kAutoReports, "RPT0.DAT", std::string()});
  files.push_back({entry::kHelpIndex, "HLP0.IDX", std::move(hlp_idx)});
  return files;
}

bool EmptyFolder(Session& s) {
  const auto dir = s.files().DriveDir(change::DriveOf(s, entry::kUser));
  std::error_code ec;
  return dir && std::filesystem::is_directory(*dir, ec) && std::filesystem::is_empty(*dir, ec) && !ec;
}

bool CreateNewDiskette(Session& s, const NewDiskette& d, bool dialogue) {
  const std::vector<DisketteFile> files = NewDisketteFiles(d);
  if (!EmptyFolder(s)) return false;
  change::Change change(s,
                        {entry::kAccounts, entry::kAccountIndex, entry::kPayees, entry::kPayeeIndex,
                         entry::kTransactions, entry::kDistributions, entry::kBatchIndex, entry::kMemos,
                         entry::kGroups, entry::kGroupIndex, entry::kUser, entry::kHelpText, entry::kAutoReports,
                         entry::kHelpIndex},
                        dialogue);
  for (const DisketteFile& file : files) {
    // The whole file as one record: one write, and a retry writes it again.
    diskerr::Run(s, file.identity, diskerr::op::kWrite, [&] {
      platform::DosFiles& f = s.files();
      // RPT0.DAT has no bytes: it is opened with length 1 rather than 0, and the Put below is
      // skipped.
      const int length = std::max<int>(1, static_cast<int>(file.bytes.size()));
      // An attempt that failed after Open may have left the channel open, so each attempt closes
      // it first.
      f.Close(channel::kWholeFile);
      f.Open(channel::kWholeFile, s.state.ModuleTable[static_cast<size_t>(file.identity)],
             platform::DosFiles::Mode::kRandom, length);
      if (!file.bytes.empty()) f.Put(channel::kWholeFile, 1, file.bytes);
      f.Close(channel::kWholeFile);
    });
  }
  change.Commit();
  // The books are the owner's alone, as the disk tool makes them.
  for (const DisketteFile& file : files) {
    std::error_code ec;
    // With an error code passed, a failure here does not throw: the files are committed by now and
    // the result stays true.
    std::filesystem::permissions(s.files().Resolve(s.state.ModuleTable[static_cast<size_t>(file.identity)]),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  }
  return true;
}

}  // namespace tw::files
