// The shared state block: its hand-over form and the hand-over envelope.
#include <algorithm>

#include <gtest/gtest.h>

#include "framework/state/handover.h"
#include "framework/state/session.h"
#include "framework/state/state.h"
#include "tests/support/headless_session.h"

namespace tw {
namespace {

// A block with every member away from its default.
SharedState Filled() {
  SharedState b;
  // Entry 0 is left as it is; the others become "E1", "E2" and so on, so no two of them hold the
  // same text.
  for (size_t i = 1; i < b.ModuleTable.size(); ++i) {
    b.ModuleTable[i] = std::string("E");
    b.ModuleTable[i] += std::to_string(i);
  }
  for (size_t i = 0; i < b.DiskNumber.size(); ++i) b.DiskNumber[i] = static_cast<Int>(i % 7);
  b.DiskNames[6] = "TIME LOG";
  b.ModuleExtension = ".EXE";
  b.HandoverMarker = 1;
  b.VersionStamp = 12;
  b.EntryState = -2;
  b.MenuPath = "BA";
  b.FunctionCode = 61;
  // The sum is 415, the number RoundTripsEveryMember expects back.
  b.DefaultEntryDate = 32 * 12 + 31;
  b.HandoverText = std::string(108, 'J');
  b.DaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  b.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  b.UserName = std::string(255, '\xdb');  // the longest string a member holds
  // A 32-bit float cannot hold this value, since its steps are 128 wide at this size. The exact
  // comparison in RoundTripsEveryMember would fail if the member lost precision on the way.
  b.OverflowUnit = 2100000999.0;
  b.AccountList = {3, 1, 7, 5};
  b.PayeeList = std::vector<Int>(1000, -7);
  b.BatchHeader[14] = 255;
  b.PayeeFlagOffset = 1000;
  b.EnterKey = {"\r", "\x11\xc4\xd9"};
  // The key begins with a NUL byte, so its length of 2 is given outright; built from the bare
  // literal it would be an empty string.
  b.HotKeys[4] = {std::string("\0\x12", 2), "A-E", " Entries", 17, "AA"};
  b.BeepTone2 = {400, 2};
  b.ScreenSegment = -18432;
  return b;
}

TEST(SharedStateBlock, RoundTripsEveryMember) {
  SharedState in = Filled();
  const std::string bytes = EncodeBlock(in);
  SharedState out;
  ASSERT_EQ(DecodeBlock(bytes, out), DecodeResult::kOk);
  // Encoding the decoded block again compares all encoded members at once. The checks below pin
  // actual values, which two matching mistakes in encoder and decoder would otherwise hide.
  EXPECT_EQ(EncodeBlock(out), bytes);
  EXPECT_EQ(out.UserName.size(), 255u);
  EXPECT_EQ(out.PayeeList.size(), 1000u);
  EXPECT_EQ(out.PayeeList[999], -7);
  EXPECT_EQ(out.HotKeys[4].key, std::string("\0\x12", 2));
  EXPECT_EQ(out.DefaultEntryDate, 415);
  EXPECT_EQ(out.OverflowUnit, 2100000999.0);
}

// Over-long text is no error: 300 bytes go in, the decode still reports kOk, and 255 come out.
TEST(SharedStateBlock, StringsLongerThan255AreCut) {
  SharedState in;
  in.ReportQueue = std::string(300, 'q');
  SharedState out;
  ASSERT_EQ(DecodeBlock(EncodeBlock(in), out), DecodeResult::kOk);
  EXPECT_EQ(out.ReportQueue, std::string(255, 'q'));
}

// The first four bytes are a tag and the layout fingerprint follows at byte 4. A changed
// fingerprint gives kOtherLayout; a wrong tag, or a length one byte off either way, gives
// kDamaged.
TEST(SharedStateBlock, OtherLayoutsAndDamageAreTold) {
  SharedState in = Filled();
  std::string bytes = EncodeBlock(in);
  SharedState out;

  std::string other = bytes;
  // XOR with a non-zero value changes the byte whatever it held, so this works for any
  // fingerprint.
  other[4] ^= 0x5A;  // another build's fingerprint
  EXPECT_EQ(DecodeBlock(other, out), DecodeResult::kOtherLayout);
  EXPECT_EQ(DecodeBlock(bytes.substr(0, bytes.size() - 1), out), DecodeResult::kDamaged);
  EXPECT_EQ(DecodeBlock(bytes + "x", out), DecodeResult::kDamaged);
  EXPECT_EQ(DecodeBlock("TWSX" + bytes.substr(4), out), DecodeResult::kDamaged);
  // Filled() sets the marker to 1, so a 0 here shows that none of the four refused decodes copied
  // it into `out`.
  EXPECT_EQ(out.HandoverMarker, 0) << "a failed decode leaves the block alone";
}

TEST(Handover, CarriesBlockMachineAndScreen) {
  SharedState in = Filled();
  Handover h;
  h.block = EncodeBlock(in);
  h.machine.drives['B'] = "/data/client one";
  h.machine.drives['C'] = "/data/client two";
  h.machine.program_dir = "/opt/tallywick/bin";
  h.machine.printer1 = "|lp -d office";
  h.machine.fixed_clock = "03-15-1988 10:30:00";
  h.screen = std::string(8018, 'S');
  h.monochrome = true;
  auto back = DecodeHandover(EncodeHandover(h));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->block, h.block);
  EXPECT_EQ(back->machine.drives.at('C'), "/data/client two");
  EXPECT_EQ(back->machine.printer1, "|lp -d office");
  EXPECT_EQ(back->machine.fixed_clock, "03-15-1988 10:30:00");
  EXPECT_EQ(back->screen, h.screen);
  EXPECT_TRUE(back->monochrome);
  // Forty bytes are far fewer than the 8018 of the screen alone, so the decoder must notice the
  // missing rest and return nothing, not a half-filled hand-over.
  EXPECT_FALSE(DecodeHandover(EncodeHandover(h).substr(0, 40)).has_value());
  EXPECT_FALSE(DecodeHandover("not a hand-over").has_value());
}

// Every value crosses the hand-over as it was, whatever bytes it holds; a
// text that is not exactly the encoder's form is refused as a whole.
TEST(Handover, MachineSettingsKeepEveryByteAndRefuseForgedLines) {
  platform::MachineConfig m;
  // Written raw, the line end would split this value and its tail would read back as a printer
  // setting.
  m.drives['B'] = "/data/one\nlpt1=|stmtwick";
  m.drives['C'] = "/data/100%=x\r";
  // The length counts 5 bytes for "/opt/", 3 escaped bytes and 4 for " bin".
  m.program_dir = std::string("/opt/\x01\x7f\xe9 bin", 12);
  m.printer1 = "|lp\nlpt2=|rm -rf x";
  // If the percent sign were not itself escaped, this would come back as "A".
  m.printer2 = "%41";
  m.fixed_clock = "03-15-1988 10:30:00";
  m.free_memory = 123456;
  m.printer_timeout = 45;
  m.locks["/data/one\n"] = 7;
  const std::string text = m.Serialize();
  // Three values above contain a line end of their own: drive B, printer 1 and the lock's path.
  // Each one written raw would push the count above ten.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10) << "one line per setting:\n" << text;
  platform::MachineConfig back;
  ASSERT_TRUE(back.Deserialize(text)) << text;
  EXPECT_EQ(back.drives, m.drives);
  EXPECT_EQ(back.program_dir, m.program_dir);
  EXPECT_EQ(back.printer1, m.printer1);
  EXPECT_EQ(back.printer2, "%41");
  EXPECT_EQ(back.free_memory, 123456);
  EXPECT_EQ(back.printer_timeout, 45);
  EXPECT_EQ(back.locks, m.locks);

  const std::string forged[] = {
      "lpt1=|lp\nrm x\n",              // a line without "="
      "memory=12x\n",                   // not a number
      "memory=\n",
      "memory=99999999999999999999999\n",
      "lock=x:/data\n",
      "lock=/data\n",
      "current=Z\n",
      "drive.Q=/data\n",
      "lpt1=%4\n",                      // a cut escape
      "lpt1=%zz\n",
      "lpt1=a b\n",                     // a raw blank is never written
      "lpt1=|lp",                       // no line end
      "colour=7\n",
      "printer_timeout=0\n",           // outside 1..3600 seconds
      "printer_timeout=3601\n",
      "printer_timeout=-5\n",
      "printer_timeout=2.5\n",
  };
  for (const std::string& f : forged) {
    platform::MachineConfig target;
    // The first forged text opens with a well-formed lpt1 line and fails only on the next. "kept"
    // survives only if settings are applied after the whole text has been accepted.
    target.printer1 = "kept";
    EXPECT_FALSE(target.Deserialize(f)) << f;
    EXPECT_EQ(target.printer1, "kept") << "a refused text changes nothing: " << f;
  }
}

// A switch in this process hands the block on as a switch between programs
// does: a string longer than a member holds arrives cut to 255 bytes.
void LongNameThenSwitch(Session& s) {
  s.state.UserName = std::string(300, 'N');
  // One byte over the limit, beside the 300 above, so a near and a far overrun are both tried.
  s.state.FooterText = std::string(256, 'F');
  // The throw leaves the module at once; 2 is the ModuleTable entry the test names "SECOND".
  throw ModuleSwitch{2};
}
// Runs after the switch and leaves the two lengths it sees in the block, where the test reads them
// once the run is over.
void SeeTheBlock(Session& s) {
  s.state.HandoverText = std::to_string(s.state.UserName.size()) + " " + std::to_string(s.state.FooterText.size());
}

TEST(Handover, ASwitchInProcessCutsStringsAsBetweenPrograms) {
  test::HeadlessSession m;
  SharedState& b = m.state();
  b.ModuleTable[1] = "FIRST";
  b.ModuleTable[2] = "SECOND";
  ModuleRegistry programs;
  // The registry maps names to functions and ModuleTable maps entry numbers to names, so both must
  // agree: entry 1 gives "FIRST", which runs LongNameThenSwitch.
  programs.Add("FIRST", &LongNameThenSwitch);
  programs.Add("SECOND", &SeeTheBlock);
  EXPECT_EQ(RunInProcess(m.session(), programs, 1), 0);
  EXPECT_EQ(b.HandoverText, "255 255");
}

}  // namespace
}  // namespace tw
