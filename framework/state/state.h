// Tallywick framework: the shared state block.
// The one set of variables that crosses a module switch. Every module sees
// the same members; a module reads and changes them in place. Integers are
// 16-bit signed as on the data diskette, strings are code-page-437 bytes of
// at most 255 characters, "double" members hold whole cents or constants.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/state/int.h"

namespace tw {

// Module-table indexes that the code names.
namespace entry {
inline constexpr int kAccounts = 1;        // ACT0.DAT
inline constexpr int kAccountIndex = 2;    // IAC0.IDX
inline constexpr int kPayees = 3;          // PAY0.DAT
inline constexpr int kPayeeIndex = 4;      // IPA0.IDX
inline constexpr int kTransactions = 5;    // TRN0.DAT
inline constexpr int kDistributions = 6;   // DIS0.DAT
inline constexpr int kBatchIndex = 7;      // BAT0.IDX
inline constexpr int kMemos = 8;           // MEM0.DAT
inline constexpr int kGroups = 9;          // GRP0.DAT
inline constexpr int kGroupIndex = 10;     // IGR0.IDX
inline constexpr int kUser = 11;           // USR0.DAT
inline constexpr int kHelpText = 12;       // HLP0.DAT
inline constexpr int kAutoReports = 13;    // RPT0.DAT
inline constexpr int kHelpIndex = 16;      // HLP0.IDX
inline constexpr int kTransactionModule = 17;
inline constexpr int kTxnRpt = 20;
inline constexpr int kFileUtil = 21;
inline constexpr int kAccountInfo = 22;
inline constexpr int kInterchange = 23;
inline constexpr int kTailoring = 24;
inline constexpr int kExitModule = 25;
inline constexpr int kAccountSelection = 26;
inline constexpr int kCheckPrinting = 28;
inline constexpr int kStmtRpt = 29;
inline constexpr int kMainMenu = 30;  // variable: the next report module while automatic reports run
inline constexpr int kPayeeSetup = 31;
inline constexpr int kConfiguration = 32;
inline constexpr int kNewYear = 33;
inline constexpr int kListRpt = 34;
inline constexpr int kPeriodicEntry = 35;
inline constexpr int kAssetRpt = 36;
inline constexpr int kAutoReportModule = 37;
inline constexpr int kTrialRpt = 38;
inline constexpr int kReturn = 43;
inline constexpr int kTimeLog = 44;
inline constexpr int kCount = 44;
}  // namespace entry

// A command key: the DOS key string and its three-character label.
struct CommandKey {
  std::string key;
  std::string label;
};
// Whether a key read is the command key (a key that is not set is no key).
inline bool Is(const std::string& key, const CommandKey& command) { return !command.key.empty() && key == command.key; }

// A quick-access key of expert mode.
struct HotKey {
  std::string key;
  std::string label;
  std::string text;
  Int module = 0;    // module-table index it loads
  std::string path;  // menu path it opens
};

struct Tone {
  Int frequency = 0;
  Int duration = 0;
};

// The version of the block layout every module of this release is built for.
inline constexpr Int kVersionStamp = 12;

struct SharedState {
  // --- Module table and disk table -----------------------------------------
  std::array<std::string, entry::kCount + 1> ModuleTable{};  // index 1..44
  std::array<Int, entry::kCount + 1> DiskNumber{};           // disk of each entry, 0..6
  std::array<std::string, 7> DiskNames{};

  // --- Hand-over and run control ---------------------------------------------
  std::string ModuleExtension;
  Int HandoverMarker = 0;
  Int VersionStamp = 0;
  Int EntryState = 0;
  Int SetupStage = 0;
  Int TestMode = 0;
  Int Edition = 1;
  Int ExpertMode = 7;
  Int DataChanged = 0;
  Int TimeLogOff = 0;
  Int StatusLineMode = 1;

  // --- Menu hand-over ---------------------------------------------------------
  std::string MenuPath;
  Int FunctionCode = 0;
  Int GroupPosition = 0;
  Int TransactionAction = 0;
  std::string DefaultStatus;
  Int DefaultEntryDate = 0;
  Int CurrentAccount = 0;
  std::string HandoverText;
  std::string ItemCaption;

  // --- Run data ----------------------------------------------------------------
  Int ActiveMonth = 1;
  std::array<Int, 12> DaysInMonth{};
  std::string MonthNames;
  std::string TodayDate;
  std::string UserName;
  std::string OperatorDrive;
  Int OutputDevice = 1;
  Int RangeStart = 1;
  Int RangeEnd = 1;
  std::string ReportQueue;
  std::string AccountQualifier;
  Int PrinterCount = 1;
  std::string PrinterSetup1, PrinterSetup1Wide, PrinterSetup2, PrinterSetup2Wide;
  std::string FooterText;
  std::string DiskReportFile;
  std::string StatusLetters;
  std::string UpperLetters;
  std::string Digits;
  std::string EntryChars;
  Int FieldLength = 0;
  std::string WordBreaks;
  double OverflowUnit = 2100000999.0;
  // The account record last read.
  Int AccountIndex = 0;
  Int AccountNumber = 0;
  Int AccountKind = 0;
  std::string AccountName;
  Int ReadMode = 0;
  Int FirstMonth = 0;
  Int LastMonth = 0;
  // The payee record last read.
  Int PayeeNumber = 0;
  Int PayeeKind = 0;
  std::string PayeeName;
  std::string PayeeFor;
  Int PayeeFlagOffset = 1000;
  // Alphabetical index lists: element 0 is the count.
  std::vector<Int> AccountList{0};
  std::vector<Int> PayeeList{0};
  // Words 1..14 of the batch-index header (element 0 unused).
  std::array<Int, 15> BatchHeader{};
  Int BatchCapacity = 0;
  // The per-position offsets of the scrambled password in USR0.DAT: each
  // stored character is the password character plus the offset of its
  // position (1..8), modulo 256. A setting of the launcher (password_offsets);
  // the configuration module that stores passwords must use the same ones.
  std::array<Int, 8> PasswordOffsets{29, 7, 41, 13, 37, 19, 3, 23};

  // --- Screen, keys and sound -------------------------------------------------
  Int StatusRow = 25;
  Int ScreenWidth = 80;
  Int CursorStopLine = 7;
  Int BorderColor = 0, BackColor = 0, TextColor = 7, AltColor = 3, BrightColor = 15, LineColor = 7;
  Int KeyLabelFore = 0, KeyLabelBack = 7, BarFore = 0, BarBack = 7;
  Int ScreenSegment = 0;
  Int SinglePage = 0;
  Int CursorControl = 1;
  CommandKey UpKey, DownKey, LeftKey, RightKey, PageUpKey, PageDownKey;
  CommandKey EnterKey, LastMenuKey, MasterMenuKey, HelpKey, DeletePrevKey, ExpertModeKey, PlainColoursKey;
  std::array<HotKey, 5> HotKeys{};
  std::string MasterMenuHint;
  std::string ModeWord;
  Int SoundOn = 1;
  Tone ClickTone, BeepTone1, BeepTone2;

  // Calls v(name, member) for every member in a fixed order; the hand-over
  // form and its layout check are built from this one list.
  template <class Visitor>
  void VisitMembers(Visitor&& v);
};

template <class Visitor>
void SharedState::VisitMembers(Visitor&& v) {
  v("ModuleTable", ModuleTable);
  v("DiskNumber", DiskNumber);
  v("DiskNames", DiskNames);
  v("ModuleExtension", ModuleExtension);
  v("HandoverMarker", HandoverMarker);
  v("VersionStamp", VersionStamp);
  v("EntryState", EntryState);
  v("SetupStage", SetupStage);
  v("TestMode", TestMode);
  v("Edition", Edition);
  v("ExpertMode", ExpertMode);
  v("DataChanged", DataChanged);
  v("TimeLogOff", TimeLogOff);
  v("StatusLineMode", StatusLineMode);
  v("MenuPath", MenuPath);
  v("FunctionCode", FunctionCode);
  v("GroupPosition", GroupPosition);
  v("TransactionAction", TransactionAction);
  v("DefaultStatus", DefaultStatus);
  v("DefaultEntryDate", DefaultEntryDate);
  v("CurrentAccount", CurrentAccount);
  v("HandoverText", HandoverText);
  v("ItemCaption", ItemCaption);
  v("ActiveMonth", ActiveMonth);
  v("DaysInMonth", DaysInMonth);
  v("MonthNames", MonthNames);
  v("TodayDate", TodayDate);
  v("UserName", UserName);
  v("OperatorDrive", OperatorDrive);
  v("OutputDevice", OutputDevice);
  v("RangeStart", RangeStart);
  v("RangeEnd", RangeEnd);
  v("ReportQueue", ReportQueue);
  v("AccountQualifier", AccountQualifier);
  v("PrinterCount", PrinterCount);
  v("PrinterSetup1", PrinterSetup1);
  v("PrinterSetup1Wide", PrinterSetup1Wide);
  v("PrinterSetup2", PrinterSetup2);
  v("PrinterSetup2Wide", PrinterSetup2Wide);
  v("FooterText", FooterText);
  v("DiskReportFile", DiskReportFile);
  v("StatusLetters", StatusLetters);
  v("UpperLetters", UpperLetters);
  v("Digits", Digits);
  v("EntryChars", EntryChars);
  v("FieldLength", FieldLength);
  v("WordBreaks", WordBreaks);
  v("OverflowUnit", OverflowUnit);
  v("AccountIndex", AccountIndex);
  v("AccountNumber", AccountNumber);
  v("AccountKind", AccountKind);
  v("AccountName", AccountName);
  v("ReadMode", ReadMode);
  v("FirstMonth", FirstMonth);
  v("LastMonth", LastMonth);
  v("PayeeNumber", PayeeNumber);
  v("PayeeKind", PayeeKind);
  v("PayeeName", PayeeName);
  v("PayeeFor", PayeeFor);
  v("PayeeFlagOffset", PayeeFlagOffset);
  v("AccountList", AccountList);
  v("PayeeList", PayeeList);
  v("BatchHeader", BatchHeader);
  v("BatchCapacity", BatchCapacity);
  v("PasswordOffsets", PasswordOffsets);
  v("StatusRow", StatusRow);
  v("ScreenWidth", ScreenWidth);
  v("CursorStopLine", CursorStopLine);
  v("BorderColor", BorderColor);
  v("BackColor", BackColor);
  v("TextColor", TextColor);
  v("AltColor", AltColor);
  v("BrightColor", BrightColor);
  v("LineColor", LineColor);
  v("KeyLabelFore", KeyLabelFore);
  v("KeyLabelBack", KeyLabelBack);
  v("BarFore", BarFore);
  v("BarBack", BarBack);
  v("ScreenSegment", ScreenSegment);
  v("SinglePage", SinglePage);
  v("CursorControl", CursorControl);
  v("UpKey", UpKey);
  v("DownKey", DownKey);
  v("LeftKey", LeftKey);
  v("RightKey", RightKey);
  v("PageUpKey", PageUpKey);
  v("PageDownKey", PageDownKey);
  v("EnterKey", EnterKey);
  v("LastMenuKey", LastMenuKey);
  v("MasterMenuKey", MasterMenuKey);
  v("HelpKey", HelpKey);
  v("DeletePrevKey", DeletePrevKey);
  v("ExpertModeKey", ExpertModeKey);
  v("PlainColoursKey", PlainColoursKey);
  v("HotKeys", HotKeys);
  v("MasterMenuHint", MasterMenuHint);
  v("ModeWord", ModeWord);
  v("SoundOn", SoundOn);
  v("ClickTone", ClickTone);
  v("BeepTone1", BeepTone1);
  v("BeepTone2", BeepTone2);
}

// Named states over the block's coded integers; the block keeps the codes.

// StatusLineMode: what the next module's start shows on the status rows.
enum class StatusLine : Int {
  kLaunched = 1,       // the launcher's block, before start-up
  kMasterMenuKey = 2,  // back to the master menu by its key (entry 30, the path emptied)
  kMenuPath = 3,       // from or back to a menu with its path (return entry 43)
  kQuiet = 4,          // no " Working With " and no " Loading Program " (start-up, unattended runs)
};
inline StatusLine StatusLineOf(const SharedState& state) { return static_cast<StatusLine>(state.StatusLineMode); }
inline void SetStatusLine(SharedState& state, StatusLine mode) { state.StatusLineMode = static_cast<Int>(mode); }

// ExpertMode: 1 on, 7 off.
enum class Expert : Int { kOn = 1, kOff = 7 };
inline bool IsExpert(const SharedState& state) { return state.ExpertMode == static_cast<Int>(Expert::kOn); }
inline void SetExpert(SharedState& state, Expert mode) { state.ExpertMode = static_cast<Int>(mode); }

// TransactionAction: what the transaction module does when it starts
// (anything else enters transactions).
enum class TxnAction : Int { kEnter = 1, kReview = 2, kReconcile = 3 };
inline TxnAction TxnActionOf(const SharedState& state) { return static_cast<TxnAction>(state.TransactionAction); }
// The Personal edition outside test mode: the menus leave out Data Diskette
// Swap, Create DIF Files, Automatic Reports, the account qualifier, the
// second printer and the trial-balance and tax-account reports.
inline bool IsPersonal(const SharedState& state) { return state.Edition == 0 && state.TestMode == 0; }

// The block's fixed, versioned binary form. Layout() is a fingerprint of the
// member list (names and kinds); a block written by a build with another
// member list does not decode.
std::string EncodeBlock(SharedState& state);
enum class DecodeResult { kOk, kOtherLayout, kDamaged };
DecodeResult DecodeBlock(std::string_view bytes, SharedState& state);
uint32_t BlockLayout();

}  // namespace tw
