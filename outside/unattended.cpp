// Tallywick launcher: printing the automatic reports with nobody at the
// keyboard.
#include "outside/unattended.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include <toml++/toml.h>

#include "framework/change/change.h"
#include "framework/dates/dates.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/files.h"
#include "framework/files/user_record.h"
#include "framework/report/output.h"
#include "framework/state/module_table.h"
#include "mainmenu/menu_tree.h"
#include "outside/auto_reports.h"
#include "outside/programs.h"
#include "platform/headless_machine.h"

namespace tw::outside {

namespace {

constexpr std::array<std::string_view, 6> kModules = {"", "stmtrpt", "txnrpt", "listrpt", "assetrpt", "trialrpt"};
constexpr std::array<std::string_view, 5> kDevices = {"", "screen", "printer", "disk", "printer2"};

// "report 2 (stmtrpt menu 2 report 13)": an entry of the list as the user wrote it.
std::string Describe(size_t n, const report::QueueEntry& e) {
  const std::string module = e.module >= 0 && static_cast<size_t>(e.module) < kModules.size()
                                 ? std::string(kModules[static_cast<size_t>(e.module)])
                                 : std::to_string(e.module);
  return "report " + std::to_string(n) + " (" + module + " menu " + std::to_string(e.menu_code) + " report " +
         std::to_string(e.report) + ")";
}

// A report's device failed with nobody at the keyboard to answer for it.
struct ReportDeviceFailed {};

// Why the disk report file `name` (at `path` when it resolved) cannot take a
// report, by the DOS error of the failure.
std::string ReportFileFailure(int code, const std::string& name, const std::filesystem::path& path) {
  using namespace platform::dos_error;
  const std::string shown = path.empty() ? name : path.string();
  std::error_code ec;
  switch (code) {
    case kWriteProtected:
      return "the diskette of the report file " + shown + " is write-protected";
    case kDiskFull:
      return "the diskette of the report file " + shown + " is full (the report in it is incomplete)";
    case kTooManyFiles:
      return "the directory of the report file " + shown + " is full";
    case kPathFileAccess:
      if (!path.empty() && std::filesystem::is_directory(path, ec)) return "the report file " + shown + " is a directory";
      return "the report file " + shown + " is not a plain file (a link, a FIFO or a device)";
    case kBadFileName:
      return "the report file name " + name + " is not a DOS file name";
    case kDeviceUnavailable:
    case kNotReady:
    case kPathNotFound:
      return "the report file name " + name + " names a drive that is not set up or not there";
    default:
      return "the report file " + shown + " could not be written (DOS error " + std::to_string(code) + ")";
  }
}

template <size_t N>
int Position(const std::array<std::string_view, N>& table, std::string_view word) {
  for (size_t i = 1; i < N; ++i)
    if (table[i] == word) return static_cast<int>(i);
  return 0;
}

// The module-table entry of each queue module code.
constexpr std::array<int, 6> kModuleEntries = {0, entry::kStmtRpt, entry::kTxnRpt, entry::kListRpt, entry::kAssetRpt,
                                               entry::kTrialRpt};

// Runs the list through the report modules with every entry passed over
// once the module has taken it: what each entry names, nothing printed.
std::vector<AutoReportTaken> SeeEntries(const SharedState& from, platform::Platform& platform,
                                        const std::vector<report::QueueEntry>& list,
                                        const DiskErrorHandler& disk_error_handler) {
  SharedState block = from;  // the check leaves the run's block as it was
  Session dry{block, platform};
  dry.disk_error_handler = disk_error_handler;
  std::vector<AutoReportTaken> seen;
  dry.auto_report_observer = [&](Session&, const AutoReportTaken& t) {
    seen.push_back(t);
    return false;
  };
  PrepareQueue(block, list);
  block.EntryState = 0;
  block.TimeLogOff = 1;
  block.StatusLineMode = 4;
  const std::string menu_program = std::string(kNameCodes[0]) + std::string(kNameTail);
  RunInProcess(dry, AllPrograms(), entry::kMainMenu, [&](std::string_view program) { return program == menu_program; });
  return seen;
}

// Why an entry of a list names no report: "" when it names one.
std::string NotAReport(size_t n, const report::QueueEntry& e, const std::vector<AutoReportTaken>& seen) {
  const auto it = std::find_if(seen.begin(), seen.end(),
                               [&](const AutoReportTaken& t) { return t.position == static_cast<int>(n); });
  if (it == seen.end()) return Describe(n, e) + ": was never reached by its module";
  if (!it->in_menu) return Describe(n, e) + ": names no item of its menu";
  if (!it->is_report) return Describe(n, e) + ": names \"" + it->caption + "\", which is not a report";
  return {};
}

// The diskette's own values, as start-up puts them into the block.
void LoadDiskette(Session& s) {
  const files::UserRecord user = files::ReadUserRecord(s);
  SharedState& b = s.state;
  b.SetupStage = static_cast<Int>(user.setup_stage);
  b.UserName = user.user_name;
  while (!b.UserName.empty() && b.UserName.back() == ' ') b.UserName.pop_back();
  for (size_t m = 0; m < 12; ++m) b.DaysInMonth[m] = static_cast<Int>(user.days[m]);
  b.MonthNames = user.month_names;
  b.ActiveMonth = static_cast<Int>(user.active_month >= 1 && user.active_month <= 12 ? user.active_month : 1);
  b.RangeStart = static_cast<Int>(user.range_start >= 1 && user.range_start <= 12 ? user.range_start : 1);
  b.RangeEnd = static_cast<Int>(user.range_end >= b.RangeStart && user.range_end <= 12 ? user.range_end : b.RangeStart);
  std::string stem = files::DiskReportStem(user.disk_report_file);
  // Reports go to the data diskette unless the stem names another drive.
  const std::string& data_file = b.ModuleTable[entry::kAccounts];
  if (!(stem.size() >= 2 && stem[1] == ':') && data_file.size() >= 2 && data_file[1] == ':')
    stem = data_file.substr(0, 2) + stem;
  b.DiskReportFile = stem;
  // Without a set clock the headings carry the diskette's date of last use,
  // the date start-up would offer.
  const std::string clock = dates::ClockDate(s);
  b.TodayDate = clock.empty() ? files::DateText(user.last_use_date) : clock;
  b.HandoverText = dates::BuildFullMonthNames(b.MonthNames);
  files::LoadAccountList(s);
  files::LoadPayeeList(s);
  files::ReadBatchHeader(s, true);
}

}  // namespace

bool MenuOfModule(int module, int menu_code) {
  if (module < 1 || module > 5 || menu_code < 1 || menu_code > 12) return false;
  // The special codes: 11 Asset Cost Basis of the balance sheet, 11 and 12
  // the two class menus of the account reports.
  if (menu_code == 11) return module == report::module_code::kStmtRpt || module == report::module_code::kTrialRpt;
  if (menu_code == 12) return module == report::module_code::kTrialRpt;
  const auto found = mainmenu::FindModule(report::kMenuFunctionCodes[static_cast<size_t>(menu_code)], false);
  return found && found->module == kModuleEntries[static_cast<size_t>(module)];
}

std::vector<AutoReportItem> AutoReportCatalogue(SharedState block, const platform::MachineConfig& machine) {
  platform::HeadlessMachine headless(machine);
  Session session{block, headless.platform};
  bool failed = false;
  session.disk_error_handler = [&](Session&, const platform::FileError&) {
    failed = true;
    return diskerr::Answer::kGiveUp;
  };
  std::vector<AutoReportItem> items;
  try {
    LoadDiskette(session);
    for (int module = 1; module <= 5; ++module) {
      for (int menu = 1; menu <= 12; ++menu) {
        if (!MenuOfModule(module, menu)) continue;
        std::vector<report::QueueEntry> list;
        for (int r = 1; r <= 15; ++r) {
          report::QueueEntry e;
          e.module = module;
          e.menu_code = menu;
          e.report = r;
          e.device = report::device::kDisk;
          e.month = 1;
          e.range_first = 1;
          e.range_last = 12;
          list.push_back(e);
        }
        // Several numbers may stand for one report (menu 11 of stmtrpt
        // takes any): the first names it.
        std::vector<int> entries;
        for (const AutoReportTaken& t : SeeEntries(block, headless.platform, list, session.disk_error_handler)) {
          if (!t.is_report || std::find(entries.begin(), entries.end(), t.entry) != entries.end()) continue;
          entries.push_back(t.entry);
          items.push_back({module, menu, t.position, t.caption});
        }
      }
    }
  } catch (const diskerr::FileAbandoned&) {
    return {};
  } catch (const platform::ScriptEnded&) {
    return {};
  }
  if (failed) return {};
  return items;
}

std::string CatalogueTable(const std::vector<AutoReportItem>& items) {
  std::string out = "| module | menu | report | name |\n|---|---|---|---|\n";
  for (const AutoReportItem& i : items)
    out += "| " + std::string(kModules[static_cast<size_t>(i.module)]) + " | " + std::to_string(i.menu_code) + " | " +
           std::to_string(i.report) + " | " + i.name + " |\n";
  return out;
}

std::string CatalogueManLines(const std::vector<AutoReportItem>& items) {
  std::string out;
  for (const AutoReportItem& i : items) {
    std::string line = std::string(kModules[static_cast<size_t>(i.module)]);
    line.resize(10, ' ');
    std::string menu = std::to_string(i.menu_code), report = std::to_string(i.report);
    line += std::string(3 - menu.size(), ' ') + menu + std::string(4 - report.size(), ' ') + report + "  " + i.name;
    out += line + "\n";
  }
  return out;
}

std::string LoadReportList(const std::filesystem::path& file, std::vector<report::QueueEntry>& list) {
  toml::table table;
  try {
    table = toml::parse_file(file.string());
  } catch (const toml::parse_error& e) {
    return file.string() + ": " + std::string(e.description());
  }
  const auto* reports = table["report"].as_array();
  if (!reports || reports->empty()) return file.string() + ": no [[report]] entries";
  if (reports->size() > kMaxAutoReports)
    return file.string() + ": at most " + std::to_string(kMaxAutoReports) + " reports fit one list";
  int n = 0;
  for (const auto& node : *reports) {
    ++n;
    const std::string where = file.string() + ": report " + std::to_string(n);
    const auto* t = node.as_table();
    if (!t) return where + " is not a table";
    const toml::node_view<const toml::node> v{*t};
    report::QueueEntry e;
    e.module = Position(kModules, v["module"].value_or(std::string{}));
    if (!e.module) return where + ": module must be stmtrpt, txnrpt, listrpt, assetrpt or trialrpt";
    e.device = Position(kDevices, v["device"].value_or(std::string("disk")));
    if (!e.device) return where + ": device must be screen, printer, disk or printer2";
    struct Number {
      const char* key;
      int report::QueueEntry::*member;
      int low, high, fallback;
    };
    const Number numbers[] = {
        {"menu", &report::QueueEntry::menu_code, 1, 12, 0},   {"report", &report::QueueEntry::report, 1, 15, 0},
        {"month", &report::QueueEntry::month, 1, 12, 1},      {"first", &report::QueueEntry::range_first, 1, 12, 1},
        {"last", &report::QueueEntry::range_last, 1, 12, 12}, {"account", &report::QueueEntry::account, 0, 255, 0},
        {"payee", &report::QueueEntry::payee, 0, 999, 0},     {"status", &report::QueueEntry::status, 0, 15, 0},
    };
    for (const Number& num : numbers) {
      const int64_t value = v[num.key].value_or(int64_t{num.fallback});
      if (value < num.low || value > num.high)
        return where + ": " + num.key + " must be " + std::to_string(num.low) + " to " + std::to_string(num.high);
      e.*num.member = static_cast<int>(value);
    }
    if (e.range_last < e.range_first) return where + ": last comes before first";
    e.qualifier = v["qualifier"].value_or(std::string{});
    if (e.qualifier.size() > 12) return where + ": a qualifier has at most 12 characters";
    list.push_back(e);
  }
  return {};
}

int RunUnattended(SharedState& block, const platform::MachineConfig& machine, std::vector<report::QueueEntry> list,
                  std::string& message, const std::function<void(platform::DosFiles&)>& prepare) {
  platform::HeadlessMachine headless(machine);  // nobody at the keyboard
  if (prepare) prepare(headless.files);
  Session session{block, headless.platform};
  // A disk error cannot be answered: give the routine up and say so.
  std::string failure;
  session.disk_error_handler = [&](Session& s, const platform::FileError& e) {
    failure = s.state.ModuleTable[static_cast<size_t>(s.step.file)] + ": DOS error " + std::to_string(e.code());
    return diskerr::Answer::kGiveUp;
  };
  // The diskette is this run's; an interrupted change is undone first.
  std::string undone;
  change::Outcome outcome = change::Outcome::kClean;
  try {
    outcome = change::Recover(session, change::DriveOf(session, entry::kUser));
  } catch (const diskerr::FileAbandoned&) {
    message = "cannot read the data diskette (" + failure + ")";
    return 1;
  }
  if (outcome == change::Outcome::kInUse || outcome == change::Outcome::kDamaged) {
    for (const std::string& line : change::OutcomeMessage(outcome)) message += (message.empty() ? "" : " ") + line;
    return 1;
  }
  if (outcome == change::Outcome::kUndone) undone = "the last change to the diskette was interrupted and has been undone; ";
  try {
    LoadDiskette(session);
    if (list.empty()) list = ReadAutoReportList(session);
  } catch (const diskerr::FileAbandoned&) {
    message = "cannot read the data diskette (" + failure + ")";
    return 1;
  }
  if (block.SetupStage < 4) {
    message = "the data diskette is not set up yet";
    return 1;
  }
  if (list.empty()) {
    message = "no automatic reports are set up on this diskette";
    return 1;
  }
  for (report::QueueEntry& e : list)
    if (e.device == 1) e.device = 3;  // nobody reads the screen: the report goes to the disk file
  // A device the settings do not offer is refused before anything prints
  // (a report module would show it on the screen and wait there).
  bool to_disk = false, to_printer[2] = {false, false};
  for (size_t n = 0; n < list.size(); ++n) {
    const int d = list[n].device;
    if (!report::DeviceOffered(block, d)) {
      const std::string device = d >= 1 && d <= 4 ? std::string(kDevices[static_cast<size_t>(d)]) : std::to_string(d);
      message = Describe(n + 1, list[n]) + ": the device " + device + " is not offered by the settings";
      return 1;
    }
    to_disk |= d == report::device::kDisk;
    if (d == report::device::kPrinter) to_printer[0] = true;
    if (d == report::device::kPrinter2) to_printer[1] = true;
  }
  // An entry of a module's list must name a menu of that module and a
  // report of the menu: a dry run of the list through the modules tells.
  for (size_t n = 0; n < list.size(); ++n) {
    if (!MenuOfModule(list[n].module, list[n].menu_code)) {
      message = Describe(n + 1, list[n]) + ": menu " + std::to_string(list[n].menu_code) + " is not a menu of " +
                std::string(kModules[static_cast<size_t>(std::clamp(list[n].module, 0, 5))]);
      return 1;
    }
  }
  try {
    const std::vector<AutoReportTaken> seen = SeeEntries(block, headless.platform, list, session.disk_error_handler);
    for (size_t n = 0; n < list.size(); ++n) {
      if (const std::string why = NotAReport(n + 1, list[n], seen); !why.empty()) {
        message = why;
        return 1;
      }
    }
  } catch (const platform::ScriptEnded&) {
    message = "a report module stopped to wait for the keyboard";
    return platform::ScriptEnded::kExitStatus;
  } catch (const diskerr::FileAbandoned&) {
    message = "a report could not read the data diskette (" + failure + ")";
    return 1;
  }
  // A disk report file no report could be written to (a name that does not
  // resolve, a directory, a link, a device) is refused before anything prints.
  const std::string report_file = block.DiskReportFile + "PRN";
  std::filesystem::path report_path;
  if (to_disk) {
    size_t first = 0;
    while (list[first].device != report::device::kDisk) ++first;
    try {
      report_path = headless.platform.files.Resolve(report_file);
    } catch (const platform::FileError& e) {
      message = Describe(first + 1, list[first]) + ": " + ReportFileFailure(e.code(), report_file, {});
      return 1;
    }
    std::error_code ec;
    const auto status_of = std::filesystem::symlink_status(report_path, ec);
    if (!ec && std::filesystem::exists(status_of) && !std::filesystem::is_regular_file(status_of)) {
      message = Describe(first + 1, list[first]) + ": " +
                ReportFileFailure(platform::dos_error::kPathFileAccess, report_file, report_path);
      return 1;
    }
  }
  // A failing device mid-run: the report ends there, and so does the run.
  std::string device_failure;
  session.report_error_handler = [&](Session& s, const platform::FileError& e) {
    const std::string& queue = s.state.ReportQueue;
    const size_t taken = queue.empty() ? 0 : static_cast<unsigned char>(queue.back());
    const std::string which = taken >= 1 && taken <= list.size() ? Describe(taken, list[taken - 1]) + ": " : "";
    const int d = s.state.OutputDevice;
    if (d == report::device::kPrinter || d == report::device::kPrinter2) {
      const int p = d == report::device::kPrinter ? 1 : 2;
      const std::string& target = s.files().Printer(p);
      device_failure = which + "printer " + std::to_string(p) + (target.empty() ? "" : " (" + target + ")") +
                       " is not available (DOS error " + std::to_string(e.code()) + ")";
    } else {
      device_failure = which + ReportFileFailure(e.code(), report_file, report_path);
    }
    throw ReportDeviceFailed{};
  };
  PrepareQueue(block, list);
  block.EntryState = 0;
  block.TimeLogOff = 1;
  block.StatusLineMode = 4;
  const std::string menu_program = std::string(kNameCodes[0]) + std::string(kNameTail);
  int status = 0;
  try {
    status = RunInProcess(session, AllPrograms(), entry::kMainMenu,
                          [&](std::string_view program) { return program == menu_program; });
  } catch (const platform::ScriptEnded&) {
    message = "a report stopped to wait for the keyboard";
    return platform::ScriptEnded::kExitStatus;
  } catch (const ReportDeviceFailed&) {
    message = undone + device_failure + "; " + std::to_string(session.reports_printed) + " report(s) printed before it";
    return 1;
  } catch (const diskerr::FileAbandoned&) {
    message = "a report could not read the data diskette (" + failure + ")";
    return 1;
  }
  if (status == 127) {
    message = "a report module of the list is not installed";
    return 1;
  }
  // Only reports that printed count. A report that ran to its end without
  // a line (a range without transactions) had nothing to print: said, but
  // no fault. An entry that names no report of its menu never ran: an error.
  const size_t printed = static_cast<size_t>(session.reports_printed);
  const size_t empty = std::min(session.reports_with_nothing.size(), list.size() - std::min(printed, list.size()));
  const size_t unknown = list.size() - std::min(list.size(), printed + empty);
  message = undone + std::to_string(printed) + " report(s) printed";
  if (printed < list.size()) {
    std::string why;
    if (unknown > 0) why = std::to_string(unknown) + " printed nothing: no such report in its menu";
    if (empty > 0) why += (why.empty() ? "" : "; ") + std::to_string(empty) + " had nothing to print";
    message += " of " + std::to_string(list.size()) + " (" + why + ")";
    if (unknown > 0) status = 1;
  }
  for (const int n : session.reports_with_nothing)
    if (n >= 1 && static_cast<size_t>(n) <= list.size())
      message += "; " + Describe(static_cast<size_t>(n), list[static_cast<size_t>(n) - 1]) + ": nothing to print";
  for (const std::string& note : session.report_notes) message += "; " + note;
  // The files written, by their real paths.
  std::vector<std::string> written;
  if (to_disk) {
    std::string path = block.DiskReportFile + "PRN";
    try {
      path = headless.platform.files.Resolve(path).string();
    } catch (const platform::FileError&) {
      // The name as the report modules used it.
    }
    written.push_back(path);
  }
  for (int p = 1; p <= 2; ++p)
    if (to_printer[p - 1]) written.push_back("printer " + std::to_string(p) + " " + headless.platform.files.Printer(p));
  for (size_t i = 0; i < written.size(); ++i) message += (i == 0 ? "; written: " : ", ") + written[i];
  return status;
}

}  // namespace tw::outside
