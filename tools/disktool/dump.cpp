// tallywick-disk: every record of every file of a data diskette as JSON.
#include "tools/disktool/dump.h"

#include <cmath>
#include <functional>

#include "framework/files/files.h"
#include "framework/text/text.h"
#include "platform/cp437.h"
#include "tools/disktool/session.h"

namespace tw::disktool {

namespace {

using nlohmann::ordered_json;
using namespace tw::files;

// Trimming runs on the UTF-8 result and takes only trailing blanks, so leading ones still show.
// Fields whose trailing blanks should stay visible skip this helper and call Cp437ToUtf8 directly,
// as the carried_ fields in User do.
std::string Text(std::string_view cp437) { return text::TrimRight(platform::Cp437ToUtf8(cp437)); }

// Amounts are doubles that count cents. Rounding to the nearest whole number turns 1249.9999 into
// 1250, where a plain cast would cut it to 1249.
long long Cents(double v) { return static_cast<long long>(std::llround(v)); }

// The packed number stands beside the text so that the stored value stays visible whatever
// DateText makes of it.
ordered_json Date(Int packed) { return ordered_json{{"packed", packed}, {"text", text::TrimRight(DateText(packed))}}; }

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // char may be signed. Without the cast a byte of 128 or more would turn negative and index
    // outside kDigits. The byte 0x1A gives "1a", high half first.
    const auto b = static_cast<uint8_t>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Gives raw bytes as numbers 0..255. They cannot go out as a JSON string, which must be valid
// UTF-8, and without the cast bytes from 128 up could come out negative.
ordered_json Bytes(std::string_view bytes) {
  ordered_json a = ordered_json::array();
  for (char c : bytes) a.push_back(static_cast<uint8_t>(c));
  return a;
}

// Reads each record twice, decoded and raw, because the multiplier bytes are taken straight from
// the raw record.
ordered_json Accounts(Session& s) {
  AccountFile f(s);
  f.Open();
  ordered_json records = ordered_json::array();
  for (long r = 1; r <= f.RecordCount(); ++r) {
    // Record numbers start at 1 and run two ahead of account indexes: record 3 is index 1, the
    // equity account, and records 1 and 2 show as index -1 and 0.
    const int index = static_cast<int>(r - 2);
    const AccountRecord a = f.ReadRecord(index);
    const std::string raw = f.ReadRaw(r);
    ordered_json j{{"record", r},
                   {"index", index},
                   {"number", AccountNumberOf(a.number)},
                   {"new_year_mark", a.number < 0}};
    // The third byte is looked at only in records that can hold multipliers. A "/" there marks
    // them as present, and the name is then given as "/" alone instead of being decoded as text.
    const bool multipliers = HasMultipliers(r) && raw[2] == '/';
    j["name"] = multipliers ? "/" : Text(a.name);
    // A record shows either a budget or a kind with its detail, never both, so a consumer must
    // test which keys are there.
    if (HasBudgetArea(r, a.number)) {
      ordered_json budget = ordered_json::array();
      // Element 0 of the budget array belongs to no month and is left out, so the JSON array has
      // twelve entries and its first one is month 1.
      for (int m = 1; m <= 12; ++m) budget.push_back(Cents(a.budget[static_cast<size_t>(m)]));
      j["budget"] = budget;
    } else {
      const AccountDetail& d = a.detail;
      j["kind"] = d.kind;
      j["detail"] = ordered_json{{"word1", d.word1},    {"date2", Date(d.date2)},     {"date3", Date(d.date3)},
                                 {"date4", Date(d.date4)}, {"amount1", Cents(d.amount1)}, {"amount2", Cents(d.amount2)},
                                 {"amount3", Cents(d.amount3)}, {"rate1", d.rate1},     {"rate2", d.rate2},
                                 {"text", Text(d.text)}};
    }
    ordered_json balance = ordered_json::array();
    // Unlike the budget, element 0 is kept here: it is the balance that stands before month 1.
    for (double v : a.balance) balance.push_back(Cents(v));
    j["balance"] = balance;
    if (multipliers) {
      ordered_json mb = ordered_json::array(), ma = ordered_json::array();
      // The ranges follow the arrays above: balances have multipliers for 0..12, budgets only for
      // months 1..12. Position 0 therefore means element 0 in the first array but month 1 in the
      // second.
      for (int k = 0; k <= 12; ++k) mb.push_back(GetByte(raw, MultiplierOffset(Area::kB, k)));
      for (int m = 1; m <= 12; ++m) ma.push_back(GetByte(raw, MultiplierOffset(Area::kA, m)));
      j["multipliers"] = ordered_json{{"balance", mb}, {"budget", ma}};
    }
    records.push_back(std::move(j));
  }
  return records;
}

// Serves both index files, accounts and payees, which differ only in the file identity and the
// greatest number of entries. Entries come out in list order, not sorted.
ordered_json List(Session& s, int identity, int max_entries) {
  const std::vector<Int> list = LoadIndexList(s, identity, max_entries);
  ordered_json entries = ordered_json::array();
  WalkList(list, [&](int e) { entries.push_back(e); });
  return ordered_json{{"count", ListCount(list)}, {"entries", entries}};
}

ordered_json Payees(Session& s) {
  PayeeFile f(s);
  f.Open();
  ordered_json records = ordered_json::array();
  for (long r = 1; r <= f.RecordCount(); ++r) {
    const PayeeRecord p = DecodePayee(f.ReadRaw(r));
    // Payee numbers run one behind the record numbers: record 1 is number 0, the value that means
    // "no payee" in a transaction, and record 2 is payee 1.
    ordered_json j{{"record", r},
                   {"number", r - 1},
                   {"name", Text(p.name)},
                   {"for", Text(p.for_text)},
                   {"kind", p.flags.kind},
                   {"multiple", p.flags.multiple},
                   {"frequency", p.flags.frequency},
                   {"bit6", p.flags.bit6},
                   {"new_year_mark", p.flags.new_year},
                   {"frequency_count", p.frequency_count},
                   {"due_date", Date(p.due_date)},
                   {"set_number", p.set_number},
                   {"action_codes", Bytes(p.action_codes)},
                   {"action_params", Bytes(p.action_params)}};
    ordered_json entries = ordered_json::array();
    // The code and parameter bytes were given raw above; here the same bytes are shown unpacked,
    // which needs the record's multiple flag as well.
    for (const AutoEntry& e : UnpackAutoEntries(p.action_codes, p.action_params, p.flags.multiple)) {
      // Empty slots are passed over, so an entry's position in the JSON array is not its slot
      // number in the record.
      if (e.code == 0) continue;
      ordered_json ej{{"code", e.code}};
      // A code may be negative. Its sign stays visible in "code", but the operands go by the
      // magnitude, so 5 and -5 show the same operand keys.
      const Operands ops = OperandsOf(std::abs(e.code));
      if (ops == Operands::kAccount || ops == Operands::kAccountFactor || ops == Operands::kAccountAmount) {
        // "account" is therefore either the string "register" or an account index; a consumer has
        // to accept both types.
        if (e.current_account) ej["account"] = "register";
        else ej["account"] = e.account;
      }
      if (ops == Operands::kAccountFactor) ej["factor"] = e.factor;
      // One field serves two purposes: e.factor is a plain factor for kAccountFactor and an amount
      // in cents for kAccountAmount, so only this second case is rounded.
      if (ops == Operands::kAccountAmount) ej["amount"] = Cents(e.factor);
      if (ops == Operands::kText) ej["text"] = platform::Cp437ToUtf8(e.text);
      entries.push_back(std::move(ej));
    }
    j["entries"] = std::move(entries);
    records.push_back(std::move(j));
  }
  return records;
}

// Goes by the record count and not by the batches, so deleted transactions (status 0) and records
// outside any batch are shown too.
ordered_json Transactions(Session& s) {
  TransactionFile f(s);
  f.Open();
  // The status is the position in this string: 0 gives X, 1 V, 2 C, 4 O. The odd values from 3 up
  // have no letter of their own and show as "*".
  static constexpr std::string_view kLetters = "XVC*O*T*R*E*P*F*";
  ordered_json records = ordered_json::array();
  for (long r = 1; r <= f.RecordCount(); ++r) {
    const TransactionRecord t = f.Read(r);
    const StatusPayee sp = t.Status();
    records.push_back(ordered_json{{"record", r},
                                   {"register", t.register_account},
                                   {"date", Date(t.date)},
                                   {"reference", t.reference},
                                   {"status", sp.status},
                                   {"status_letter", std::string(1, kLetters[static_cast<size_t>(sp.status)])},
                                   {"payee", sp.payee},
                                   {"link", t.DistributionLink()},
                                   {"link_marker", t.LinkMarker()},
                                   {"account", t.account},
                                   {"amount", Cents(t.amount)}});
  }
  return records;
}

// Chains are not followed: "next" is given as stored, so records that no transaction leads to
// appear as well.
ordered_json Distributions(Session& s) {
  DistributionFile f(s);
  f.Open();
  ordered_json records = ordered_json::array();
  for (long r = 1; r <= f.RecordCount(); ++r) {
    const DistributionRecord d = f.Read(r);
    records.push_back(ordered_json{{"record", r}, {"next", d.next}, {"account", d.account}, {"amount", Cents(d.amount)}});
  }
  return records;
}

// Memo records are listed in file order like the distributions; putting a text of several lines
// together means following "next".
ordered_json Memos(Session& s) {
  MemoFile f(s);
  f.Open();
  ordered_json records = ordered_json::array();
  for (long r = 1; r <= f.RecordCount(); ++r) {
    const MemoRecord m = f.Read(r);
    records.push_back(ordered_json{{"record", r}, {"next", m.next}, {"text", Text(m.text)}});
  }
  return records;
}

ordered_json Batches(Session& s) {
  const BatchHeader h = ReadBatchHeader(s);
  ordered_json words = ordered_json::array();
  // Every header word is given by position first, then words 1 to 16 again under names, so a value
  // can be checked against the raw list.
  for (Int w : h.words) words.push_back(w);
  ordered_json header{{"words", words},
                      {"first_transaction", h.Word(1)},
                      {"first_distribution", h.Word(2)},
                      {"first_memo", h.Word(3)},
                      {"first_batch", h.Word(4)},
                      {"next_transaction", h.Word(5)},
                      {"next_distribution", h.Word(6)},
                      {"next_memo", h.Word(7)},
                      {"next_batch", h.Word(8)},
                      {"allocated_transactions", h.Word(9)},
                      {"allocated_distributions", h.Word(10)},
                      {"allocated_memos", h.Word(11)},
                      {"allocated_batches", h.Word(12)},
                      {"allocated_payees", h.Word(13)},
                      {"allocated_accounts", h.Word(14)},
                      {"kept_batches", h.Word(15)},
                      {"kept_transactions", h.Word(16)}};
  BatchFile f(s);
  f.Open();
  ordered_json batches = ordered_json::array();
  // The loop runs to the allocated number of batches rather than to the next free one, so slots
  // not in use are listed too.
  for (int k = 1; k <= f.Allocated(); ++k) {
    const BatchRecord b = f.Read(k);
    batches.push_back(ordered_json{{"batch", k},
                                   {"month", b.month},
                                   {"register", b.register_account},
                                   {"second_count", b.second_count},
                                   {"count", b.count}});
  }
  return ordered_json{{"header", header}, {"batches", batches}};
}

ordered_json Groups(Session& s) {
  GroupFile f(s);
  f.Open();
  ordered_json records = ordered_json::array();
  for (long r = 1; r <= f.RecordCount(); ++r) {
    const GroupRecord g = f.Read(static_cast<int>(r));
    records.push_back(ordered_json{{"record", r}, {"number", g.number}, {"name", Text(g.name)}, {"group_byte", g.group_byte}});
  }
  return records;
}

ordered_json Outline(Session& s) {
  // The qualification is needed: unqualified, Outline would name this function and hide the type.
  const files::Outline o = LoadOutline(s);
  ordered_json lines = ordered_json::array();
  for (int k = 1; k <= o.Count(); ++k) {
    const OutlineLine line = o.Line(k);
    lines.push_back(ordered_json{{"line", k},
                                 {"number", line.number},
                                 {"reference", line.reference},
                                 {"level", line.level},
                                 {"tax_code", line.tax_code}});
  }
  // Element 0 of the reference and code arrays holds header bytes, not an outline line, which is
  // why the loop above starts at 1.
  return ordered_json{{"count", o.Count()}, {"header_byte2", o.reference[0]}, {"header_byte3", o.code[0]}, {"lines", lines}};
}

ordered_json User(Session& s) {
  const UserRecord u = ReadUserRecord(s);
  ordered_json days = ordered_json::array();
  for (int d : u.days) days.push_back(d);
  ordered_json j{{"setup_stage", u.setup_stage},
                 {"user_name", Text(u.user_name)},
                 {"days_in_month", days},
                 {"month_names", Text(u.month_names)},
                 {"last_use_date", Date(u.last_use_date)},
                 {"active_month", u.active_month},
                 {"colour_flag", u.colour_flag},
                 {"expert_mode", u.expert_mode},
                 {"password", platform::Cp437ToUtf8(u.password)},
                 {"carried_105", platform::Cp437ToUtf8(u.carried_105)},
                 {"carried_118", platform::Cp437ToUtf8(u.carried_118)},
                 {"carried_131", platform::Cp437ToUtf8(u.carried_131)},
                 {"cursor_control", u.cursor_control},
                 {"range_start", u.range_start},
                 {"range_end", u.range_end},
                 {"carried_160", platform::Cp437ToUtf8(u.carried_160)},
                 {"disk_report_file", Text(u.disk_report_file)},
                 {"text_a", Text(u.Text('A'))},
                 {"text_b", Text(u.Text('B'))},
                 {"text_c", Text(u.Text('C'))},
                 {"text_d", Text(u.Text('D'))},
                 {"text_e", Text(u.Text('E'))},
                 {"output_device", u.output_device},
                 {"in_use", u.in_use},
                 {"version_text", Text(u.version_text)},
                 {"time_log_drive", Text(u.time_log_drive)},
                 {"operator_id", Text(u.operator_id)},
                 {"record2_number", Text(u.record2_number)},
                 {"record2", u.HasRecord2()}};
  // The key is present only when the second record exists; "record2" tells a consumer whether to
  // expect it.
  if (u.HasRecord2()) j["record2_text"] = Text(u.record2_text);
  return j;
}

// Joins two files: the index gives each entry's place on the screen and its record and offset, the
// text file gives the words. If either cannot be read, the whole HLP0.IDX part shows as an error.
ordered_json Help(Session& s) {
  HelpIndexFile idx(s);
  idx.Open();
  HelpTextFile text(s);
  text.Open();
  ordered_json pages = ordered_json::array();
  // A page's number is its record number in the index file, and pages begin at 2, so record 1 is
  // passed over.
  for (long p = 2; p <= idx.RecordCount(); ++p) {
    ordered_json entries = ordered_json::array();
    for (const HelpEntry& e : idx.ReadPage(static_cast<int>(p)))
      entries.push_back(ordered_json{{"record", e.record},
                                     {"offset", e.offset},
                                     {"row", e.row},
                                     {"column", e.column},
                                     {"colour", e.colour},
                                     {"text", platform::Cp437ToUtf8(text.ReadText(e.record, e.offset))}});
    pages.push_back(ordered_json{{"page", p}, {"entries", entries}});
  }
  return ordered_json{{"page_count", idx.PageCount()}, {"pages", pages}};
}

// Help shows only the texts that index entries point to; the hex records here also show bytes no
// entry reaches.
ordered_json HelpText(Session& s) {
  HelpTextFile f(s);
  f.Open();
  ordered_json records = ordered_json::array();
  for (long r = 1; r <= f.RecordCount(); ++r) records.push_back(Hex(f.ReadRaw(r)));
  return records;
}

ordered_json Length(Session& s, int identity) {
  // With a record length of 1 the length comes out in bytes. Only the size of this file is
  // reported, not its contents.
  const long length = OpenRandom(s, identity, channel::kWholeFile, 1);
  s.files().Close(channel::kWholeFile);
  return ordered_json{{"length", length}};
}

}  // namespace

ordered_json DumpDiskette(const std::filesystem::path& dir) {
  DisketteSession ds(dir);
  Session& s = ds.session();
  ordered_json out;
  // ordered_json keeps insertion order, so the order of this table is the order of the output. The
  // lambdas hold s by reference and read nothing until they are called below; ds must outlive
  // them.
  const std::vector<std::pair<const char*, std::function<ordered_json()>>> parts = {
      {"ACT0.DAT", [&] { return Accounts(s); }},
      {"IAC0.IDX", [&] { return List(s, entry::kAccountIndex, kMaxAccounts); }},
      {"PAY0.DAT", [&] { return Payees(s); }},
      {"IPA0.IDX", [&] { return List(s, entry::kPayeeIndex, kMaxPayees); }},
      {"TRN0.DAT", [&] { return Transactions(s); }},
      {"DIS0.DAT", [&] { return Distributions(s); }},
      {"MEM0.DAT", [&] { return Memos(s); }},
      {"BAT0.IDX", [&] { return Batches(s); }},
      {"GRP0.DAT", [&] { return Groups(s); }},
      {"IGR0.IDX", [&] { return Outline(s); }},
      {"USR0.DAT", [&] { return User(s); }},
      {"HLP0.IDX", [&] { return Help(s); }},
      {"HLP0.DAT", [&] { return HelpText(s); }},
      {"RPT0.DAT", [&] { return Length(s, entry::kAutoReports); }},
  };
  for (const auto& [name, part] : parts) {
    // Each file has its own try, so one unreadable file does not stop the others. The result is
    // stored only after part() returns, so a file that fails halfway shows its error and no
    // partial records. Other exceptions go on to the caller.
    try {
      out[name] = part();
    } catch (const platform::FileError& e) {
      out[name] = ordered_json{{"error", e.code()}};
    }
    // Most parts leave their files open, and a part that throws cannot close them. Closing
    // everything here lets the next part start with free channels.
    s.files().CloseAll();
  }
  return out;
}

}  // namespace tw::disktool
