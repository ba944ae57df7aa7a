// Tallywick framework: the record layouts of the data diskette.
// Every record type as a plain struct with a pure decoder (bytes -> struct)
// and encoder (struct -> bytes) and its blank record. Nothing here touches a
// file: the file operations, the disk tool and the tests share this code.
// Decoding a record and encoding it again gives the same bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/encoding.h"
#include "framework/state/state.h"

namespace tw::files {

// --- Record lengths and header records ------------------------------------------

inline constexpr int kAccountLength = 128;      // ACT0.DAT
inline constexpr int kIndexLength = 2;          // IAC0.IDX, IPA0.IDX
inline constexpr int kPayeeLength = 64;         // PAY0.DAT
inline constexpr int kTransactionLength = 14;   // TRN0.DAT
inline constexpr int kDistributionLength = 7;   // DIS0.DAT
inline constexpr int kMemoLength = 28;          // MEM0.DAT
inline constexpr size_t kMemoTextLength = 26;   // a memo record's text, after its link
inline constexpr int kBatchLength = 4;          // BAT0.IDX batch records
inline constexpr int kBatchHeaderLength = 32;   // BAT0.IDX header (records 1..8 of length 4)
inline constexpr int kBatchHeaderStartupLength = 28;
inline constexpr int kBatchHeaderRecords = 8;
inline constexpr int kGroupLength = 32;         // GRP0.DAT
inline constexpr int kOutlineLength = 4;        // IGR0.IDX
inline constexpr int kUserLength = 254;         // USR0.DAT
inline constexpr int kHelpIndexLength = 128;    // HLP0.IDX
inline constexpr int kHelpTextLength = 256;     // HLP0.DAT

// Largest allocations the files allow.
inline constexpr int kMaxRecords = 32767;  // transactions, distributions, memos, batches
inline constexpr int kMaxAccounts = 255;
inline constexpr int kMaxPayees = 999;
inline constexpr int kMaxOutlineLines = 512;
inline constexpr int kHelpEntriesPerPage = 21;

// The unit of the overflow multipliers of the two totals records, in cents.
inline constexpr double kOverflowUnit = 2100000999.0;

// --- Account numbers and classes -----------------------------------------------------

inline constexpr Int kBlankAccountNumber = -20000;
inline constexpr int kNetIncomeIndex = -1;  // record 1
inline constexpr int kNetWorthIndex = 0;    // record 2
inline constexpr int kEquityIndex = 1;      // record 3

inline constexpr long AccountRecordNumber(int index) { return index + 2L; }
// The number an account goes by: the absolute value of the stored word.
int AccountNumberOf(Int stored);
inline bool IsIncomeStatement(int number) { return number >= 20000; }
// Account classes by number: 0-9999 assets, 10000-19999 liabilities,
// 20000-29999 income, 30000 and above expenses.
inline constexpr int kAssetClass = 0, kLiabilityClass = 1, kIncomeClass = 2, kExpenseClass = 3;
inline int ClassOf(int number) { return std::clamp(number / 10000, kAssetClass, kExpenseClass); }
// Liabilities and income are negated by the readers that show figures.
inline bool IsSignAdjusted(int number) { return number >= 10000 && number <= 29999; }

// --- ACT0.DAT ---------------------------------------------------------------------------

// Area A of a balance-sheet account.
struct AccountDetail {
  Int word1 = 0;  // an integer such as a check number
  Int date2 = 0;  // packed dates
  Int date3 = 0;
  Int date4 = 0;
  double amount1 = 0, amount2 = 0, amount3 = 0;  // cents
  double rate1 = 0, rate2 = 0;                   // 4-byte reals
  std::string text = std::string(19, '\0');      // zero bytes show as blanks
  int kind = 0;                                  // account kind 0..42
  bool operator==(const AccountDetail&) const = default;
};

// One account record with its figures at their full values (overflow
// multipliers of the totals records applied).
struct AccountRecord {
  Int number = kBlankAccountNumber;       // as stored; negative = new-year mark
  std::string name = std::string(26, ' ');
  AccountDetail detail;                   // area A of balance-sheet accounts
  std::array<double, 13> budget{};        // area A of income-statement accounts and record 1, months 1..12 (cumulative)
  std::array<double, 13> balance{};       // area B, amount 0 and months 1..12 (cumulative)
  bool operator==(const AccountRecord&) const = default;
};

// Area A is the budget of record 1 and of accounts numbered 20000 and above,
// the detail area of every other record.
bool HasBudgetArea(long record_number, Int stored_number);
// The two totals records carry overflow multipliers in their name field.
inline bool HasMultipliers(long record_number) { return record_number == 1 || record_number == 2; }

enum class Area { kA, kB };
// Record offset of amount j of an area (area A: months 1..12; area B: 0..12).
size_t AccountAmountOffset(Area area, int j);
// Record offset of the multiplier byte of amount j of an area.
size_t MultiplierOffset(Area area, int j);
// An amount at its full value: the stored 4 bytes plus multiplier x unit
// where the record carries multipliers and its name starts with "/".
double GetAccountAmount(std::string_view rec, long record_number, Area area, int j,
                        double unit = kOverflowUnit);
// Stores an amount, splitting off a multiplier where the record allows one
// (and making the name "/" + 25 zero bytes when it first needs one). Throws
// EncodingError when the value does not fit.
void PutAccountAmount(std::string& rec, long record_number, Area area, int j, double value,
                      double unit = kOverflowUnit);
AccountDetail GetAccountDetail(std::string_view rec);
void PutAccountDetail(std::string& rec, const AccountDetail& detail);

AccountRecord DecodeAccount(std::string_view rec, long record_number, double unit = kOverflowUnit);
std::string EncodeAccount(const AccountRecord& account, long record_number, double unit = kOverflowUnit);
// Number -20000, 26 blanks, every amount 0.
std::string BlankAccount();

// --- PAY0.DAT --------------------------------------------------------------------------

struct PayeeFlags {
  int kind = 0;           // 1 payee, 2 payor, 3 both
  bool multiple = false;  // multiple-distribution flag
  int frequency = 0;      // 0..7
  bool bit6 = false;      // kept by every rewrite
  bool new_year = false;  // new-year mark
  bool operator==(const PayeeFlags&) const = default;
};
uint8_t PackPayeeFlags(const PayeeFlags& flags);
PayeeFlags UnpackPayeeFlags(uint8_t byte);

inline constexpr int kPayeeKind = 1, kPayorKind = 2, kBothKinds = 3;

struct PayeeRecord {
  std::string name = std::string(26, ' ');
  std::string for_text = std::string(13, ' ');
  PayeeFlags flags{0, false, 0, false, true};
  int frequency_count = 0;
  Int due_date = 0;                              // 0 = no periodic transaction
  std::string action_codes = std::string(10, '\0');   // the automatic-entry area as stored
  std::string action_params = std::string(10, '\0');
  int set_number = 0;
  bool operator==(const PayeeRecord&) const = default;
};
PayeeRecord DecodePayee(std::string_view rec);
std::string EncodePayee(const PayeeRecord& payee);
// 26 + 13 blanks, flags 128, every other byte 0.
std::string BlankPayee();

// The record number of payee number n: n + 1, less the flag offset when that
// exceeds the offset.
long PayeeRecordNumber(int number, int flag_offset);

// --- Automatic entries --------------------------------------------------------------------

enum class Operands { kNone, kAccount, kAccountFactor, kAccountAmount, kText };
// What a code of this magnitude (0..127) takes from the parameter bytes.
Operands OperandsOf(int magnitude);
int ActionCodeOf(uint8_t byte);       // 130 -> -2, 128 -> 0
uint8_t ActionCodeByte(int code);     // -127..127

struct AutoEntry {
  int code = 0;                  // signed; negative = deposit
  int account = 0;               // account index
  bool current_account = false;  // position 0 with the multiple-distribution flag: the register account
  double factor = 0;             // factor or rate; for the amount codes the amount in whole cents
  std::string text;              // text codes
  bool operator==(const AutoEntry&) const = default;
};
using AutoEntries = std::array<AutoEntry, 10>;

// Reads all ten codes (also after a 0); operands that would run past the ten
// parameter bytes read as zero bytes, a text is cut at the end of the bytes.
AutoEntries UnpackAutoEntries(std::string_view codes, std::string_view params, bool multiple,
                              int current_account = 0);
// Builds the ten code bytes and the parameter bytes in code order, cut or
// filled with zero bytes to ten. Throws EncodingError for a code beyond 127,
// an account beyond 255 or a factor the 4-byte real cannot hold.
void PackAutoEntries(const AutoEntries& entries, bool multiple, std::string& codes, std::string& params);

// --- TRN0.DAT ------------------------------------------------------------------------------

inline constexpr Int kLinkMarker = -32767;

struct StatusPayee {
  int status = 0;  // 0..15 (a stored code outside reads as 2)
  int payee = 0;   // payee link 0..1023
  bool operator==(const StatusPayee&) const = default;
};
StatusPayee SplitStatusPayee(Int word);
// Throws EncodingError for a status outside 0..15 or a payee outside 0..1023.
Int JoinStatusPayee(int status, int payee);

struct TransactionRecord {
  int register_account = 0;  // account index
  Int date = 0;              // packed date
  Int reference = 0;         // > 0 check number, 0 charge, -2 deposit, -(n + 2) deposit n
  Int status_payee = 0;      // as stored
  Int link = 0;              // as stored (see DistributionLink)
  int account = 0;           // single-distribution account index
  double amount = 0;         // cents
  bool operator==(const TransactionRecord&) const = default;

  StatusPayee Status() const { return SplitStatusPayee(status_payee); }
  // The link with the -32767 marker read as 0.
  int DistributionLink() const { return link == kLinkMarker ? 0 : link; }
  bool LinkMarker() const { return link == kLinkMarker; }
  bool IsDeposit() const { return reference < 0; }
};
TransactionRecord DecodeTransaction(std::string_view rec);
std::string EncodeTransaction(const TransactionRecord& t);
std::string BlankTransaction();  // 14 zero bytes

// --- DIS0.DAT, MEM0.DAT ------------------------------------------------------------------------

struct DistributionRecord {
  Int next = 0;  // 0 end, > 0 distribution record, < 0 memo record -next
  int account = 0;
  double amount = 0;
  bool operator==(const DistributionRecord&) const = default;
};
DistributionRecord DecodeDistribution(std::string_view rec);
std::string EncodeDistribution(const DistributionRecord& d);
std::string BlankDistribution();  // 7 zero bytes

struct MemoRecord {
  Int next = 0;  // 0 end, < 0 memo record -next, > 0 distribution record
  std::string text = std::string(26, ' ');
  bool operator==(const MemoRecord&) const = default;
};
MemoRecord DecodeMemo(std::string_view rec);
std::string EncodeMemo(const MemoRecord& m);
std::string BlankMemo();  // link 0 and 26 blanks

// --- BAT0.IDX -------------------------------------------------------------------------------

struct BatchRecord {
  int month = 0;           // 1..12 in the data year; 0 = kept from last year
  int register_account = 0;
  int second_count = 0;
  int count = 0;           // transaction records of the batch
  bool operator==(const BatchRecord&) const = default;
};
BatchRecord DecodeBatch(std::string_view rec);
std::string EncodeBatch(const BatchRecord& b);
std::string BlankBatch();  // 4 zero bytes

// The sixteen words of the batch-index header; word n is words[n - 1].
struct BatchHeader {
  std::array<Int, 16> words{};
  Int Word(int n) const { return words[static_cast<size_t>(n - 1)]; }
  void SetWord(int n, Int v) { words[static_cast<size_t>(n - 1)] = v; }
  bool operator==(const BatchHeader&) const = default;
};
BatchHeader DecodeBatchHeader(std::string_view rec);
std::string EncodeBatchHeader(const BatchHeader& h);

// The four counted files and their header words.
enum class Counted { kTransactions = 0, kDistributions = 1, kMemos = 2, kBatches = 3 };
inline constexpr int FirstOfYearWord(Counted c) { return 1 + static_cast<int>(c); }
inline constexpr int NextFreeWord(Counted c) { return 5 + static_cast<int>(c); }
inline constexpr int AllocatedWord(Counted c) { return 9 + static_cast<int>(c); }
inline constexpr int kAllocatedPayeesWord = 13;
inline constexpr int kAllocatedAccountsWord = 14;
// Records in use (next free - 1), never below 0 nor above the allocation.
int InUse(const BatchHeader& h, Counted c);
// Takes the next free record and advances the counter. The counter is a
// signed word: it stops at 32767, so at most 32766 records are ever in use,
// and never passes the allocation. nullopt when the file is full.
std::optional<int> Allocate(BatchHeader& h, Counted c);

// --- GRP0.DAT, IGR0.IDX --------------------------------------------------------------------------

struct GroupRecord {
  Int number = 0;
  std::string name = std::string(26, ' ');
  int group_byte = 0;  // kept by every rewrite
  bool operator==(const GroupRecord&) const = default;
};
GroupRecord DecodeGroup(std::string_view rec);
std::string EncodeGroup(const GroupRecord& g);  // reserved bytes written as zeros
std::string BlankGroup();

inline constexpr int kClassLevel = 1, kGroupLevel = 2, kCategoryLevel = 3, kAccountLevel = 4;
// 1 for a multiple of 10000, 2 for a multiple of 100, else 3 or, with bit 0
// of byte 3 set, 4.
int OutlineLevel(int number, uint8_t byte3);

struct OutlineLine {
  int number = 0;     // absolute value of the stored word
  int reference = 0;  // group record (levels 1-3) or account index (level 4)
  int level = 0;
  int tax_code = 0;   // 0..127
  bool operator==(const OutlineLine&) const = default;
  int Code() const { return level * 256 + tax_code; }
};
OutlineLine DecodeOutlineLine(std::string_view rec);
// Byte 3 = tax code x 2, plus 1 for an account line.
std::string EncodeOutlineLine(const OutlineLine& line);

// --- USR0.DAT -------------------------------------------------------------------------------------

// The user record with every field; positions are those of the record
// (bytes counted from 1 in the comments). Encoding starts from the bytes as
// read, so bytes no field covers (byte 192) and record 2 go back unchanged.
struct UserRecord {
  int setup_stage = 0;              // byte 1 - 128
  std::string user_name;            // 2-39 (38)
  std::array<int, 12> days{};       // 40-51
  std::string month_names;          // 52-91 (40)
  Int last_use_date = 0;            // 92-93
  int active_month = 1;             // 94
  int colour_flag = 1;              // 95
  int expert_mode = 7;              // 96
  std::string password;             // 97-104 (8), scrambled
  std::string carried_105;          // 105-117 (13)
  std::string carried_118;          // 118-130 (13)
  std::string carried_131;          // 131-156 (26)
  int cursor_control = 1;           // 157
  int range_start = 1;              // 158
  int range_end = 1;                // 159
  std::string carried_160;          // 160-170 (11)
  std::string disk_report_file;     // 171-181 (11)
  std::array<std::string, 5> text_head;  // A 182-186, B 187-191, C 193-197, D 198-202, E 203-207 (5 each)
  int output_device = 1;            // 208
  int in_use = 32;                  // 209: 130 in use, 129 after a proper exit, 32 never used
  std::string version_text;         // 210-214 (5)
  std::string time_log_drive;       // 215-216 (2)
  std::string operator_id;          // 217-242 (26)
  std::string record2_number;       // 243-254 (12), as text
  // Record 2 (only when record2_number reads above 256): the 79-character
  // text and the 27-character continuations of texts A, B, D and E.
  std::string record2_text;
  std::array<std::string, 4> text_tail;  // A, B, D, E
  std::string raw1 = std::string(kUserLength, ' ');
  std::string raw2;                 // empty when record 2 is absent

  bool HasRecord2() const;
  // Text A, B, D or E with its continuation (32 characters); text C (5).
  std::string Text(char which) const;
};
// The numeric value of a text as the old number reader takes it: leading
// blanks, an optional sign, digits; anything else ends it (0 when none).
long TextNumber(std::string_view text);
UserRecord DecodeUserRecord(std::string_view rec1, std::string_view rec2 = {});
// Record 1 and, when the record has one, record 2.
std::pair<std::string, std::string> EncodeUserRecord(const UserRecord& user);
// A new diskette's record: every field blank or its default.
UserRecord BlankUserRecord();

// --- HLP0.IDX, HLP0.DAT ---------------------------------------------------------------------------

struct HelpEntry {
  int record = 0;   // HLP0.DAT record (stored high byte first); 0 ends the page
  int offset = 0;   // byte offset of the text within the record
  int row = 0, column = 0;
  int colour = 0;   // colour routine 1..7
  bool operator==(const HelpEntry&) const = default;
};
// The entries of a page record, up to the first with record 0.
std::vector<HelpEntry> DecodeHelpPage(std::string_view rec);
std::string EncodeHelpPage(const std::vector<HelpEntry>& entries);  // at most 21
// Record 1: the number of page records as text in its first six characters.
int DecodeHelpPageCount(std::string_view rec);
std::string EncodeHelpPageCount(int count);
// A help text: length byte at `offset` of `rec`, the characters after it,
// running on into `next` (the following record) when they pass the end.
std::string DecodeHelpText(std::string_view rec, int offset, std::string_view next);

}  // namespace tw::files
