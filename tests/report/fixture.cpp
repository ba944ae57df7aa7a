// Report tests: the shared headless machine with the report tests' block.
#include "tests/report/fixture.h"

#include "platform/keys.h"

namespace tw::test {

// Builds the machine on the shared headless session, with printers as files, and then fills the
// shared state with fixed values. Tests rely on these defaults and change single members
// afterwards.
Machine::Machine()
    : HeadlessParts(HeadlessSession::Options{
          .fill_block = FillCoreBlock, .printer_files = true, .folder_prefix = "tallywick-report"}) {
  SharedState& s = state;
  s.TestMode = 0;
  s.Edition = 1;
  s.TodayDate = "Mar 15 88";
  s.UserName = "J. SMITH";
  s.StatusLetters = "XVC*O*T*R*E*P*F*";
  s.EntryChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_&";
  s.OutputDevice = 1;
  s.PrinterCount = 2;
  s.PrinterSetup1 = "@P1";
  s.PrinterSetup1Wide = "@P1W";
  s.PrinterSetup2 = "@P2";
  s.PrinterSetup2Wide = "@P2W";
  s.FooterText = "Prepared by the bookkeeper";
  // The name ends in its dot because an extension is added later; the queue test expects
  // "B:REPORT.PRN".
  s.DiskReportFile = "B:REPORT.";
  s.KeyLabelBack = 3;
  s.BarFore = 15;
  s.BarBack = 4;
  using platform::FunctionKey;
  s.EnterKey = {"\r", "Ent"};
  s.MasterMenuKey = {FunctionKey(2), "F2 "};
  s.ExpertModeKey = {FunctionKey(3), "F3 "};
  s.DeletePrevKey = {"\b", "Bks"};
  s.ClickTone = {1000, 1};
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  // The last line gets its CR LF too, and an empty list gives an empty string.
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace tw::test
