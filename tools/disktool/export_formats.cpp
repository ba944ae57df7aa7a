// tallywick-disk: the exported books as text for other programs.
#include "tools/disktool/export_formats.h"

#include <array>
#include <cstdio>
#include <set>

#include "platform/cp437.h"

namespace tw::disktool {

namespace {

// Both tables are indexed by the numeric value of AccountClass, so their order must follow the
// enum: kIncome is 3 and gives "Income" and "R".
constexpr std::array<const char*, 5> kTopNames = {"Assets", "Liabilities", "Equity", "Income", "Expenses"};
constexpr std::array<const char*, 5> kHledgerTypes = {"A", "L", "E", "R", "X"};
constexpr int kBankAccountKind = 2;

const char* TopName(AccountClass c) { return kTopNames[static_cast<size_t>(c)]; }

constexpr std::string_view kOpeningName = "Opening Balances";
constexpr std::string_view kChangesName = "Changes in Account Balances";

std::string IsoDate(const files::CalendarDate& d, char separator = '-') {
  char buf[40];
  // The widest result is three ints of 11 characters, two separators and the end mark, 36 bytes,
  // so the buffer holds even nonsense dates.
  std::snprintf(buf, sizeof buf, "%04d%c%02d%c%02d", d.year, separator, d.month, separator, d.day);
  return buf;
}

// Makes `name` unique among `taken` by a number after it.
std::string Unique(std::string name, std::set<std::string>& taken, const char* joint) {
  // With a blank as joint, a second "Assets:Cash" becomes "Assets:Cash 2" and a third "Assets:Cash
  // 3". The result goes into the set too, so a later account whose own name is "Assets:Cash 2" has
  // to move on as well.
  std::string candidate = name;
  for (int n = 2; taken.contains(candidate); ++n) candidate = name + joint + std::to_string(n);
  taken.insert(candidate);
  return candidate;
}

// --- ledger and hledger ------------------------------------------------------------

// An account name part: a colon would start a new part and two blanks end
// the name, so colons become "-" and runs of blanks (tabs, control
// characters) one blank.
std::string JournalPart(std::string_view cp437) {
  // The tests look at single code page 437 bytes, so the conversion to UTF-8 comes last. "A:B  C "
  // gives "A-B C".
  std::string t;
  for (char c : cp437) {
    // Where char is signed, a byte above 127 would be negative and pass for a control character;
    // the unsigned copy prevents that.
    const auto b = static_cast<uint8_t>(c);
    if (b < 32 || b == 127 || c == ' ') {
      if (!t.empty() && t.back() != ' ') t += ' ';
    } else {
      t += c == ':' ? '-' : c;
    }
  }
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // An empty part would leave two colons in a row in the full name, so "-" takes its place.
  return t.empty() ? std::string("-") : platform::Cp437ToUtf8(t);
}

// Comment text: bracketed text reads as a date to both programs and a
// "date:" tag in a posting comment as a posting date to hledger, so
// brackets become parentheses and such a tag loses its colon.
std::string CommentText(std::string text) {
  // Only ASCII characters are exchanged, one for one, so UTF-8 sequences stay whole.
  for (char& c : text) {
    if (c == '[') c = '(';
    if (c == ']') c = ')';
  }
  for (size_t i = 0; i < text.size(); ++i) {
    // A tag counts at the start or after a blank or comma, so "update:" is left alone. The blank
    // goes in just before the colon: "date:1/5" becomes "date :1/5".
    if (i > 0 && text[i - 1] != ' ' && text[i - 1] != ',') continue;
    for (std::string_view tag : {"date:", "date2:"})
      if (text.compare(i, tag.size(), tag) == 0) text.insert(i + tag.size() - 1, 1, ' ');
  }
  return text;
}

// The description: payee, and " | " and the for/from text (hledger's
// payee and note). A semicolon would start a comment; a "(" at the start
// would read as a code, so an empty code goes in front of it.
std::string Description(const ExportEntry& e) {
  // "SMITH" and "RENT" give "SMITH | RENT". Semicolons are replaced after joining, so both texts
  // are covered; the leading "(" is dealt with in WriteJournal, which knows whether a code is
  // written.
  std::string d = e.payee;
  if (!e.payee_for.empty()) d += " | " + e.payee_for;
  for (char& c : d)
    if (c == ';') c = ',';
  return d;
}

char JournalMark(int status) {
  switch (status) {
    case 2: return '*';                           // cleared (a void is not)
    case 4: case 6: case 8: case 10: return '!';  // outstanding, transmitted, printed, electronic
    default: return ' ';                          // to be printed, future, odd codes
  }
}

std::string EntryTitle(const ExportEntry& e) {
  switch (e.kind) {
    case EntryKind::kOpening: return std::string(kOpeningName);
    case EntryKind::kAdjustment: return std::string(kChangesName);
    default: return {};
  }
}

// --- beancount ---------------------------------------------------------------------

// Letters among the code page 437 characters above 127, and the capital of
// each small letter that has one.
bool IsLetter437(uint8_t b) {
  // The gap from 155 to 158 holds currency signs, and 236 is the infinity sign between Greek
  // letters.
  return (b >= 128 && b <= 154) || b == 159 || (b >= 160 && b <= 165) || (b >= 224 && b <= 235) || b == 237 ||
         b == 238;
}
// A letter without a capital in the code page, such as 133 (à), comes back unchanged;
// BeancountPart detects that with IsCapital437.
uint8_t Capital437(uint8_t b) {
  switch (b) {
    case 129: return 154;  // ü Ü
    case 130: return 144;  // é É
    case 132: return 142;  // ä Ä
    case 134: return 143;  // å Å
    case 135: return 128;  // ç Ç
    case 145: return 146;  // æ Æ
    case 148: return 153;  // ö Ö
    case 164: return 165;  // ñ Ñ
    default: return b;
  }
}
// Must list every capital that Capital437 can return, or BeancountPart would put an "X" before a
// letter it has just capitalised. The values from 226 up are Greek capitals.
bool IsCapital437(uint8_t b) {
  return b == 128 || b == 142 || b == 143 || b == 144 || b == 146 || b == 153 || b == 154 || b == 165 ||
         b == 226 || b == 228 || b == 232 || b == 233 || b == 234;
}

// A beancount account name part: letters, digits and "-", starting with a
// capital letter or a digit. Anything else becomes "-".
std::string BeancountPart(std::string_view cp437) {
  // A run of other characters, "-" included, shrinks to one "-", and none stays at either end:
  // "OWNER'S EQUITY" gives "OWNER-S-EQUITY".
  std::string t;
  for (char c : cp437) {
    const auto b = static_cast<uint8_t>(c);
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || IsLetter437(b);
    if (keep) t += c;
    else if (!t.empty() && t.back() != '-') t += '-';
  }
  while (!t.empty() && t.back() == '-') t.pop_back();
  if (t.empty()) return "X";
  const auto first = static_cast<uint8_t>(t[0]);
  if (t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
  else if (first >= 128) {
    // An accented first letter is capitalised within the code page, é to É. One that has no
    // capital there gets an "X" in front, so a part starting with "à" starts with "Xà".
    t[0] = static_cast<char>(Capital437(first));
    if (!IsCapital437(static_cast<uint8_t>(t[0]))) t = "X" + t;
  }
  return platform::Cp437ToUtf8(t);
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // The backslash needs escaping as much as the quote: a text ending in one would otherwise
    // swallow the closing quote.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Memo lines as metadata: memo, memo2, memo3, ...
void MemoMetadata(std::string& out, const std::vector<std::string>& memos, const char* indent) {
  // The keys under one transaction or posting have to differ, hence the numbers from the second
  // line on. The indent ties the lines to their owner: WriteBeancount passes two blanks for a
  // transaction and four for a posting.
  for (size_t k = 0; k < memos.size(); ++k)
    out += std::string(indent) + "memo" + (k == 0 ? std::string() : std::to_string(k + 1)) + ": " +
           Quoted(memos[k]) + "\n";
}

// --- csv ---------------------------------------------------------------------------

std::string CsvField(std::string_view text) {
  // Blanks at either end are quoted as well, since a reader might trim them. A,"B" becomes
  // "A,""B""".
  const bool quote = text.find_first_of("\",\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A text from the diskette that a spreadsheet would take for a formula
// (starting with "=", "+", "-", "@", a tab or a carriage return) gets a
// "'" in front, so opening the file runs nothing.
std::string SheetText(std::string text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) return text;
  std::string quoted(1, '\'');
  quoted.append(text);
  return quoted;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : " / ") + l;
  return out;
}

}  // namespace

// The match is exact and in lower case; any other name gives no value.
std::optional<ExportFormat> ParseExportFormat(std::string_view name) {
  if (name == "ledger") return ExportFormat::kLedger;
  if (name == "hledger") return ExportFormat::kHledger;
  if (name == "beancount") return ExportFormat::kBeancount;
  if (name == "csv") return ExportFormat::kCsv;
  return std::nullopt;
}

const std::string& ExportNames::Of(int account) const {
  // The two negative constants must be tested before the cast, which would turn them into huge
  // indexes. The returned reference points into this object and must not outlive it.
  if (account == kOpeningBalances) return opening_balances;
  if (account == kChangesInBalances) return changes_in_balances;
  return accounts[static_cast<size_t>(account)];
}

ExportNames JournalNames(const ExportBooks& books) {
  ExportNames names;
  std::set<std::string> taken;
  // The export's own names are taken first, so they stay plain and a chart account of the same
  // name gets the number. Accounts are then added in the order of books.accounts, because Of looks
  // them up by that position.
  names.opening_balances = Unique("Equity:" + std::string(kOpeningName), taken, " ");
  names.changes_in_balances = Unique("Equity:" + std::string(kChangesName), taken, " ");
  for (const ExportAccount& a : books.accounts) {
    std::string n = TopName(a.account_class);
    for (const std::string& part : a.path) (n += ':') += JournalPart(part);
    names.accounts.push_back(Unique(n, taken, " "));
  }
  return names;
}

ExportNames BeancountNames(const ExportBooks& books) {
  ExportNames names;
  std::set<std::string> taken;
  // The same scheme as JournalNames, but with "-" as joint, since a beancount name cannot hold a
  // blank: a second "Assets:CASH" is "Assets:CASH-2".
  names.opening_balances = Unique("Equity:Opening-Balances", taken, "-");
  names.changes_in_balances = Unique("Equity:Changes-in-Account-Balances", taken, "-");
  for (const ExportAccount& a : books.accounts) {
    std::string n = TopName(a.account_class);
    for (const std::string& part : a.path) (n += ':') += BeancountPart(part);
    names.accounts.push_back(Unique(n, taken, "-"));
  }
  return names;
}

// The journal for ledger (ledger's directives: the commodity with its display
// format, the metadata tags, an account's type as a tag on the line below
// it, one tag a line) or for hledger (the type and the tags on one line).
// (Appends one by one: GCC 12 wrongly reports chains of + here under
// -Wrestrict in a Release build.)
std::string WriteJournal(const ExportBooks& books, bool for_ledger) {
  const ExportNames names = JournalNames(books);
  std::string out;
  out.append("; ").append(books.owner).append("\n");
  out.append("; months ").append(IsoDate(books.MonthStart(books.from))).append(" to ");
  out.append(IsoDate(books.MonthEnd(books.to))).append(" of the data year from ").append(IsoDate(books.MonthStart(1)));
  out.append(", exported by tallywick-disk\n\n");
  if (for_ledger) {
    out += "commodity $\n    format $1,000.00\n";
    for (const char* tag : {"type", "batch", "record", "status"}) out.append("tag ").append(tag).append("\n");
  } else {
    out += "commodity $1,000.00\n";
  }
  const auto declare = [&](const std::string& account, const char* type) {
    out.append("account ").append(account).append(for_ledger ? "\n    ; type: " : "  ; type: ").append(type).append("\n");
  };
  for (size_t c = 0; c < kTopNames.size(); ++c) declare(kTopNames[c], kHledgerTypes[c]);
  for (size_t k = 0; k < books.accounts.size(); ++k) {
    const ExportAccount& a = books.accounts[k];
    const bool cash = a.account_class == AccountClass::kAssets && a.kind == kBankAccountKind;
    declare(names.accounts[k], cash ? "C" : kHledgerTypes[static_cast<size_t>(a.account_class)]);
  }
  declare(names.opening_balances, "E");
  declare(names.changes_in_balances, "E");

  for (const ExportEntry& e : books.entries) {
    (out += '\n') += IsoDate(e.date, '/');
    if (e.dated) out.append("=").append(IsoDate(*e.dated, '/'));
    if (e.kind == EntryKind::kTransaction) {
      const char mark = JournalMark(e.status);
      if (mark != ' ') out.append(" ").append(1, mark);
      const std::string description = Description(e);
      if (e.reference > 0 || e.reference <= -3) out.append(" (").append(ReferenceText(e.reference)).append(")");
      else if (!description.empty() && description[0] == '(') out += " ()";
      if (!description.empty()) out.append(" ").append(description);
      const std::string batch = std::to_string(e.batch), record = std::to_string(e.record),
                        status(1, StatusLetter(e.status));
      const char* joint = for_ledger ? "\n    ; " : ", ";
      out.append("\n    ; batch: ").append(batch).append(joint).append("record: ").append(record);
      out.append(joint).append("status: ").append(status).append("\n");
      for (const std::string& m : e.memos) out.append("    ; ").append(CommentText(m)).append("\n");
    } else {
      out.append(" ").append(EntryTitle(e)).append("\n");
    }
    for (const ExportPosting& p : e.postings) {
      out.append("    ").append(names.Of(p.account)).append("  $").append(Dollars(p.cents)).append("\n");
      for (const std::string& m : p.memos) out.append("    ; ").append(CommentText(m)).append("\n");
    }
  }
  return out;
}

std::string WriteBeancount(const ExportBooks& books) {
  const ExportNames names = BeancountNames(books);
  std::string out;
  out += "option \"title\" " + Quoted(books.owner) + "\n";
  out += "option \"operating_currency\" \"USD\"\n";
  out += "; months " + IsoDate(books.MonthStart(books.from)) + " to " + IsoDate(books.MonthEnd(books.to)) +
         " of the data year from " + IsoDate(books.MonthStart(1)) + ", exported by tallywick-disk\n\n";
  // Accounts are opened on the first day of the data year even if the export starts later, so no
  // entry within the exported months comes before its account's opening.
  const std::string opened = IsoDate(books.MonthStart(1));
  for (size_t k = 0; k < books.accounts.size(); ++k) out += opened + " open " + names.accounts[k] + " USD\n";
  out += opened + " open " + names.opening_balances + " USD\n";
  out += opened + " open " + names.changes_in_balances + " USD\n";

  for (const ExportEntry& e : books.entries) {
    (out += '\n') += IsoDate(e.date);
    if (e.kind == EntryKind::kTransaction) {
      // Beancount gets a flag on every transaction, so a status without a journal mark, such as
      // 12, becomes "!" here.
      out += JournalMark(e.status) == '*' ? " * " : " ! ";
      // Both strings are written even when empty: a single string would be read as the narration,
      // not as the payee.
      out += Quoted(e.payee) + " " + Quoted(e.payee_for) + "\n";
      out += "  batch: " + std::to_string(e.batch) + "\n";
      out += "  record: " + std::to_string(e.record) + "\n";
      out += "  status: " + Quoted(std::string(1, StatusLetter(e.status))) + "\n";
      out += "  reference: " + Quoted(ReferenceText(e.reference)) + "\n";
      // There is no secondary date in this syntax, so the transaction's own date is kept as
      // metadata.
      if (e.dated) out += "  dated: " + IsoDate(*e.dated) + "\n";
      MemoMetadata(out, e.memos, "  ");
    } else {
      out += " * " + Quoted(EntryTitle(e)) + "\n";
    }
    for (const ExportPosting& p : e.postings) {
      out += "  " + names.Of(p.account) + "  " + Dollars(p.cents) + " USD\n";
      MemoMetadata(out, p.memos, "    ");
    }
  }
  return out;
}

std::string WriteCsv(const ExportBooks& books) {
  const ExportNames names = JournalNames(books);
  std::string out = "date,batch,reference,payee,status,register account,account,amount,memo\r\n";
  for (const ExportEntry& e : books.entries) {
    const bool txn = e.kind == EntryKind::kTransaction;
    for (size_t k = 0; k < e.postings.size(); ++k) {
      const ExportPosting& p = e.postings[k];
      std::vector<std::string> memos = p.memos;
      // The transaction's memos go on its first row only, ahead of that posting's own, so they are
      // not repeated for every posting.
      if (k == 0) memos.insert(memos.begin(), e.memos.begin(), e.memos.end());
      // The order must match the header row. SheetText is used on the payee and memo columns;
      // account names begin with a top-level name and amounts must stay numbers.
      const std::vector<std::string> fields = {
          IsoDate(e.date),
          txn ? std::to_string(e.batch) : "",
          txn ? ReferenceText(e.reference) : "",
          txn ? SheetText(e.payee + (e.payee_for.empty() ? "" : " | " + e.payee_for)) : EntryTitle(e),
          txn ? std::string(1, StatusLetter(e.status)) : "",
          txn ? names.Of(e.register_account) : "",
          names.Of(p.account),
          Dollars(p.cents),
          SheetText(Joined(memos))};
      for (size_t f = 0; f < fields.size(); ++f) {
        if (f) out += ',';
        out += CsvField(fields[f]);
      }
      out += "\r\n";
    }
  }
  return out;
}

std::string WriteExport(const ExportBooks& books, ExportFormat format) {
  switch (format) {
    case ExportFormat::kBeancount: return WriteBeancount(books);
    case ExportFormat::kCsv: return WriteCsv(books);
    case ExportFormat::kLedger: return WriteJournal(books, true);
    default: return WriteJournal(books, false);
  }
}

}  // namespace tw::disktool
