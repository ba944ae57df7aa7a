// The statement readers: the CSV reader, amounts and dates as downloads
// write them, the rules file, and the OFX 1.x, OFX 2.x and QFX statements
// of statements/ through libofx (each also read by libofx's own ofxdump,
// where it is installed, to show the files are OFX as banks write it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/import/csv.h"
#include "framework/import/ofx.h"
#include "framework/import/plan.h"
#include "framework/import/rules.h"
#include "tests/support/headless_session.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using import::StatementError;
using import::StatementLine;

// The path starts from the source directory the build passes in, so the tests find the samples
// whatever directory they are run from.
fs::path Statements() { return fs::path(TALLYWICK_SOURCE_DIR) / "tests/import/statements"; }

// --- CSV ------------------------------------------------------------------------------

struct CsvCase {
  // Printed when a check fails, as the text itself, with its line ends and quotes, is hard to tell
  // apart in the output.
  const char* what;
  std::string text;
  std::vector<std::vector<std::string>> fields;
  // Runs parallel to fields: lines[i] is the line record i begins on, counted from 1. Give both
  // the same number of entries, for the loop below indexes them together and checks only the size
  // of fields.
  std::vector<int> lines;
};

TEST(Csv, ReadsRecordsAfterRfc4180) {
  const std::vector<CsvCase> cases = {
      {"plain fields, LF", "a,b,c\n", {{"a", "b", "c"}}, {1}},
      {"quoted separator and doubled quote, CR LF", "\"a,1\",\"b\"\"q\",c\r\nd,e,f\r\n",
       {{"a,1", "b\"q", "c"}, {"d", "e", "f"}}, {1, 2}},
      {"a line end inside quotes; the next record's line counts it", "\"two\nlines\",x\nnext,y\n",
       {{"two\nlines", "x"}, {"next", "y"}}, {1, 3}},
      {"empty fields kept", "a,,\n", {{"a", "", ""}}, {1}},
      {"no line end after the last record", "a,b", {{"a", "b"}}, {1}},
      {"blank lines are no records but count", "a\n\nb\n", {{"a"}, {"b"}}, {1, 3}},
      {"a byte-order mark is passed over", "\xEF\xBB\xBFx,y\n", {{"x", "y"}}, {1}},
      {"an empty quoted field", "\"\",z\n", {{"", "z"}}, {1}},
  };
  for (const CsvCase& c : cases) {
    const std::vector<import::CsvRecord> got = import::ParseCsv(c.text);
    // An ASSERT, since the loop runs to got.size() and would read past the expected records if the
    // parser returned too many.
    ASSERT_EQ(got.size(), c.fields.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].fields, c.fields[i]) << c.what;
      EXPECT_EQ(got[i].line, c.lines[i]) << c.what;
    }
  }
  // With another separator the comma is ordinary text, so "b,c" stays one field without quotes.
  EXPECT_EQ(import::ParseCsv("a;b,c\n", ';')[0].fields, (std::vector<std::string>{"a", "b,c"}));
}

TEST(Csv, RefusesAnOpenQuoteOrTextAfterAQuoteWithTheLine) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"x,y\n\"open,y\nmore\n", 2},  // the line the quote opened on
      {"x\ny\n\"a\"b,c\n", 3},
  };
  for (const auto& [text, line] : cases) {
    try {
      import::ParseCsv(text);
      // Reached only when the parser returns normally. An exception of another type is not caught
      // here and fails the test too.
      ADD_FAILURE() << text;
    } catch (const StatementError& e) {
      EXPECT_EQ(e.line, line) << text;
    }
  }
}

// --- Amounts and dates ----------------------------------------------------------------

TEST(Downloads, AmountsAsBanksWriteThem) {
  // The expected values are cents: "$1,234.5" has one decimal, which counts as tenths, so it gives
  // 123450. Parentheses mean a negative amount, and the minus may stand on either side of the
  // dollar sign.
  const std::vector<std::pair<std::string, double>> good = {
      {"12.34", 1234},  {"-12.34", -1234}, {"(12.34)", -1234}, {"$1,234.5", 123450}, {"-$5", -500},
      {"+7.00", 700},   {".05", 5},        {" 100 ", 10000},   {"$-2.50", -250},    {"0.00", 0},
  };
  for (const auto& [text, cents] : good) {
    // No case expects 99, so a parser that returned true without storing a result would be
    // noticed, even for "0.00", where a start value of 0 would hide it.
    double got = 99;
    ASSERT_TRUE(import::ParseMoney(text, got)) << text;
    EXPECT_EQ(got, cents) << text;
  }
  // Refused are a third decimal, a second point, a sign without digits, a space between digits, a
  // doubled sign and text after the closing parenthesis. Only the return value is checked, not
  // what is left in got.
  for (const char* bad : {"", "12.345", "abc", "1.2.3", "$", "12 34", "--5", "-$-5", "(-5)x"}) {
    double got = 0;
    EXPECT_FALSE(import::ParseMoney(bad, got)) << bad;
  }
}

TEST(Downloads, DatesByTheirFormat) {
  struct Case {
    const char* text;
    const char* format;
    int y, m, d;  // 0: does not read
  };
  // Days are checked against the calendar: 29 February reads in 1988, a leap year, but not in
  // 1987, and 31 April never does. Single digits read under %m and %d, the two-digit year 88
  // becomes 1988, and text left over after the format is a refusal.
  const std::vector<Case> cases = {
      {"01/31/1988", "%m/%d/%Y", 1988, 1, 31}, {"1/5/88", "%m/%d/%y", 1988, 1, 5},
      {"1988-02-29", "%Y-%m-%d", 1988, 2, 29}, {"05 Jan 1988", "%d %b %Y", 1988, 1, 5},
      {"31.12.2025", "%d.%m.%Y", 2025, 12, 31}, {"7/4/1988", "%-m/%-d/%Y", 1988, 7, 4},
      {"1987-02-29", "%Y-%m-%d", 0, 0, 0},     {"13/01/1988", "%m/%d/%Y", 0, 0, 0},
      {"01/31/1988x", "%m/%d/%Y", 0, 0, 0},    {"1988-04-31", "%Y-%m-%d", 0, 0, 0},
      {"", "%Y-%m-%d", 0, 0, 0},
  };
  for (const Case& c : cases) {
    int y = 0, m = 0, d = 0;
    const bool read = import::ParseDate(c.text, c.format, y, m, d);
    // The expected year doubles as the flag for success, so no readable case may use year 0.
    EXPECT_EQ(read, c.y != 0) << c.text;
    if (read) {
      EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{c.y, c.m, c.d})) << c.text;
    }
  }
}

// --- Rules ----------------------------------------------------------------------------

TEST(Rules, ReadTheCardsRulesFile) {
  const import::CsvRules r = import::ParseRules(ReadBytes(Statements() / "visa.rules"));
  EXPECT_EQ(r.skip, 1);
  EXPECT_EQ(r.fields, (std::vector<std::string>{"date", "description", "amount-out", "amount-in", "id"}));
  EXPECT_EQ(r.date_format, "%m/%d/%Y");
  // The checks below index up to blocks[3], so a wrong count must end the test here.
  ASSERT_EQ(r.blocks.size(), 4u);
  EXPECT_EQ(r.blocks[1].pattern, "CORNER MARKET");
  EXPECT_EQ(r.blocks[1].payee, "CORNER MARKET");
  EXPECT_EQ(r.blocks[1].account, "FOOD");
  EXPECT_EQ(r.blocks[3].memo, "CARD PAYMENT");
  // Counted in visa.rules itself: a line added above the fourth block changes this number.
  EXPECT_EQ(r.blocks[3].line, 17);
}

TEST(Rules, RefuseWhatTheyDoNotUnderstandWithTheLine) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"skip 1\nbogus 2\n", 2},
      {"# a comment\nif (unclosed\n  account FOOD\n", 2},
      {"if MARKET\n  account\n", 2},
      {"if MARKET\n  amount 5\n", 2},
      {"skip x\n", 1},
      {"separator ;;\n", 1},
  };
  for (const auto& [text, line] : cases) {
    try {
      import::ParseRules(text);
      ADD_FAILURE() << text;
    } catch (const StatementError& e) {
      EXPECT_EQ(e.line, line) << text;
    }
  }
}

TEST(Rules, TheFirstMatchingBlockSetsEachValue) {
  // Without a skip rule the first record is already data, and without a date-format rule dates are
  // read as year-month-day. "CORNER MARKET, EAST" matches both blocks: the first gives the
  // account, the second only the memo, which the first left unset.
  const import::CsvRules r = import::ParseRules(
      "fields date, description, amount\nif market\n  account FOOD\nif EAST\n  account FUEL\n  memo EAST SIDE\n");
  const import::Statement st =
      import::ReadCsvStatement("1988-01-02,\"CORNER MARKET, EAST\",-1.00\n1988-01-03,OTHER,2\n", r);
  ASSERT_EQ(st.lines.size(), 2u);
  EXPECT_EQ(st.lines[0].rule_account, "FOOD");  // the patterns ignore case; the second block's account comes too late
  EXPECT_EQ(st.lines[0].rule_memo, "EAST SIDE");
  // No block matches OTHER; the line is still returned, with an empty account.
  EXPECT_EQ(st.lines[1].rule_account, "");
}

TEST(Rules, ReadTheCardsCsvDownload) {
  const import::Statement st = import::ReadCsvStatement(ReadBytes(Statements() / "visa-april.csv"),
                                                        import::ParseRules(ReadBytes(Statements() / "visa.rules")));
  struct Want {
    int line, y, m, d;
    double amount;
    const char *name, *id, *account, *payee;
  };
  // Debit column = money out (negative), credit = money in.
  const std::vector<Want> want = {
      {2, 1988, 4, 2, -2000, "FUEL STOP #12", "A1", "FUEL", ""},
      {3, 1988, 4, 5, -3025, "CORNER MARKET, EAST", "A2", "FOOD", "CORNER MARKET"},
      {4, 1988, 4, 9, 10000, "PAYMENT THANK YOU", "A3", "CHECKING", ""},
      {5, 1989, 1, 3, -500, "FUEL STOP #12", "A4", "FUEL", ""},
  };
  ASSERT_EQ(st.lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const StatementLine& l = st.lines[i];
    const Want& w = want[i];
    EXPECT_EQ(l.line, w.line);
    EXPECT_EQ((std::vector<int>{l.year, l.month, l.day}), (std::vector<int>{w.y, w.m, w.d})) << w.line;
    EXPECT_EQ(l.amount, w.amount) << w.line;
    EXPECT_EQ(l.name, w.name);
    EXPECT_EQ(l.fitid, w.id);
    EXPECT_EQ(l.rule_account, w.account) << w.line;
    EXPECT_EQ(l.rule_payee, w.payee) << w.line;
  }
  EXPECT_EQ(st.lines[2].rule_memo, "CARD PAYMENT");
  // The balance is optional, and this CSV download gives none, unlike the OFX statements, which
  // must each have one.
  EXPECT_FALSE(st.closing_balance);
}

TEST(Rules, ARecordThatDoesNotReadIsRefusedWithItsLine) {
  const import::CsvRules r = import::DefaultRules();  // header, date, description, amount
  const std::vector<std::pair<std::string, int>> cases = {
      {"Date,Description,Amount\n1988-01-02,A,1.00\n1988-01-03,B,1.0x\n", 3},
      {"Date,Description,Amount\n1988-01-02,A,1.00\n\n01/03/1988,B,1.00\n", 4},
      {"Date,Description,Amount\n1988-01-02,A\n", 2},
      {"Date,Description,Amount\n1988-01-02,\"A,1.00\n", 2},
  };
  for (const auto& [text, line] : cases) {
    try {
      import::ReadCsvStatement(text, r);
      ADD_FAILURE() << text;
    } catch (const StatementError& e) {
      EXPECT_EQ(e.line, line) << text;
    }
  }
  // Both calls stand inside the check, so it passes whether the missing amount field is refused by
  // the rules parser or by the statement reader.
  EXPECT_THROW(import::ReadCsvStatement("x\n", import::ParseRules("fields date, description\n")), StatementError);
}

// Any text, as a download or a rules file: read or refused with a
// StatementError, never a crash or another exception. Seeded, so a fault
// found is found again.
TEST(Rules, AnyTextIsReadOrRefusedNeverACrash) {
  // The standard fixes the numbers mt19937 gives for a seed. Adding, removing or reordering draws
  // changes the input of all later rounds.
  std::mt19937 random(38);
  const std::string alphabet = "0123456789,.;-+$()\"\r\n \t/abcDEFif%YmdbI\xEF\xBB\xBF\xff\0";
  // The length runs from 0 to most - 1, so text(12) gives at most 11 characters and sometimes
  // none. A most of 0 would divide by zero.
  auto text = [&](size_t most) {
    std::string t;
    const size_t n = random() % most;
    for (size_t i = 0; i < n; ++i) t += alphabet[random() % alphabet.size()];
    return t;
  };
  // Whole lines let some rules files parse, so that the statement reader is also run under varied
  // rules; random characters alone would seldom get that far. The "if [" line is a broken pattern,
  // and the memo line may come without a block before it.
  const std::vector<std::string> rule_lines = {"skip 1\n", "fields date, description, amount\n", "if a\n  account X\n",
                                               "date-format %m/%d/%Y\n", "separator ;\n", "if [\n", "  memo M\n"};
  for (int round = 0; round < 3000; ++round) {
    std::string rules_text;
    for (int k = static_cast<int>(random() % 4); k > 0; --k) rules_text += rule_lines[random() % rule_lines.size()];
    rules_text += text(20);
    const std::string csv = text(200);
    try {
      const import::CsvRules rules = import::ParseRules(rules_text);
      import::ReadCsvStatement(csv, rules);
    } catch (const StatementError&) {
    }
    // When the random rules are refused, the read above is skipped; this one takes the same text
    // through the reader in every round.
    try {
      import::ReadCsvStatement(csv, import::DefaultRules());
    } catch (const StatementError&) {
    }
    // The calls below stand outside any try: these two report bad text by returning false, and an
    // exception from either fails the test.
    double cents = 0;
    int y = 0, m = 0, d = 0;
    import::ParseMoney(text(12), cents);
    import::ParseDate(text(12), text(8), y, m, d);
  }
}

// --- OFX ------------------------------------------------------------------------------

struct OfxWant {
  int y, m, d;
  // In cents, negative for money out.
  double amount;
  const char* fitid;
  // 0 where the transaction has no check number.
  long check;
  const char *name, *memo;
};

struct OfxFile {
  const char* file;
  std::vector<OfxWant> lines;
  // The ledger balance in cents: 285183 is 2,851.83.
  double closing;
};

// The statements as written in statements/: the signed amounts (money in
// positive), the FITIDs, the check number, the ledger balance.
const std::vector<OfxFile>& OfxFiles() {
  // The savings lines are not in date order and the test compares by index, so the reader must not
  // sort by date. Being static, the list is built once and the returned reference stays valid.
  static const std::vector<OfxFile> files = {
      {"checking-ofx1.ofx",
       {{1988, 1, 5, -10000, "880105-1", 101, "CITY POWER", ""},
        {1988, 1, 15, 200000, "880115-1", 0, "ACME PAYROLL", "SALARY JAN"},
        {1988, 1, 20, -4567, "880120-1", 0, "CORNER MARKET 0042", ""},
        {1988, 1, 31, -250, "880131-1", 0, "SERVICE CHARGE", ""}},
       285183},
      {"savings-ofx2.ofx",
       {{1988, 2, 29, 375, "SAV-0229-INT", 0, "INTEREST PAID", ""},
        {1988, 2, 10, -12500, "SAV-0210-XFER-A-VERY-LONG-IDENTIFIER-0001", 0, "TRANSFER TO CHECKING", ""}},
       37875},
      {"visa-march.qfx",
       {{1988, 3, 2, -3520, "2488301000000001", 0, "FUEL STOP #12", ""},
        {1988, 3, 5, -6110, "2488301000000002", 0, "CORNER MARKET", "EAST SIDE"},
        {1988, 3, 9, 1500, "2488301000000003", 0, "RETURNED GOODS", ""}},
       -28130},
  };
  return files;
}

TEST(Ofx, ReadsTheOfx1Ofx2AndQfxStatements) {
  for (const OfxFile& f : OfxFiles()) {
    const import::Statement st = import::ReadOfxStatement((Statements() / f.file).string());
    ASSERT_EQ(st.lines.size(), f.lines.size()) << f.file;
    for (size_t i = 0; i < f.lines.size(); ++i) {
      const StatementLine& l = st.lines[i];
      const OfxWant& w = f.lines[i];
      EXPECT_EQ((std::vector<int>{l.year, l.month, l.day}), (std::vector<int>{w.y, w.m, w.d})) << f.file << " " << w.fitid;
      EXPECT_EQ(l.amount, w.amount) << f.file << " " << w.fitid;
      EXPECT_EQ(l.fitid, w.fitid) << f.file;
      EXPECT_EQ(l.check, w.check) << w.fitid;
      EXPECT_EQ(l.name, w.name) << w.fitid;
      EXPECT_EQ(l.memo, w.memo) << w.fitid;
      // Here it is enough that some line was found; the next test checks exact numbers.
      EXPECT_GT(l.line, 0) << w.fitid;
    }
    // The optional is dereferenced next, so an absent balance must stop the test first.
    ASSERT_TRUE(st.closing_balance) << f.file;
    EXPECT_EQ(*st.closing_balance, f.closing) << f.file;
  }
}

// The transaction's line in the preview is its FITID's line of the file.
TEST(Ofx, EachTransactionIsOnItsFitidsLine) {
  const import::Statement st = import::ReadOfxStatement((Statements() / "checking-ofx1.ofx").string());
  ASSERT_EQ(st.lines.size(), 4u);
  // These count lines of the sample file, so an edit above a transaction moves them.
  EXPECT_EQ(st.lines[0].line, 43);
  EXPECT_EQ(st.lines[3].line, 66);
}

// Runs the command through the shell and collects its standard output; standard error comes along
// only if the command redirects it. A failed start gives an empty string, and the exit status is
// dropped.
std::string Output(const std::string& command) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, p)) > 0;) out.append(block, n);
  pclose(p);
  return out;
}

TEST(Ofx, LibofxsOwnDumpReadsTheTestStatements) {
  if (std::system("command -v ofxdump >/dev/null 2>&1") != 0) GTEST_SKIP() << "ofxdump is not installed";
  for (const OfxFile& f : OfxFiles()) {
    // The quotes keep a path with spaces in one piece, and 2>&1 brings error messages into the
    // text searched below.
    const std::string dump = Output("ofxdump '" + (Statements() / f.file).string() + "' 2>&1");
    EXPECT_EQ(dump.find("LibOFX ERROR"), std::string::npos) << f.file << "\n" << dump;
    size_t transactions = 0;
    // Stepping at past the start of each match is what lets the next search move on; without it
    // the loop would find the same place forever.
    for (size_t at = 0; (at = dump.find("ofx_proc_transaction()", at)) != std::string::npos; ++at) ++transactions;
    EXPECT_EQ(transactions, f.lines.size()) << f.file;
    for (const OfxWant& w : f.lines)
      EXPECT_NE(dump.find(std::string("Financial institution's ID for this transaction: ") + w.fitid), std::string::npos)
          << f.file << " " << w.fitid;
    char balance[64];
    // The dump shows units with two decimals, so -28130 is looked for as "Ledger balance:
    // -281.30".
    std::snprintf(balance, sizeof balance, "Ledger balance: %.2f", f.closing / 100.0);
    EXPECT_NE(dump.find(balance), std::string::npos) << f.file;
  }
}

TEST(Ofx, AMalformedStatementIsRefusedWithItsLine) {
  TempDir dir("tallywick-import");
  const std::string good = ReadBytes(Statements() / "checking-ofx1.ofx");
  struct Case {
    const char* what;
    std::string text;
    int line;  // 0: any line
  };
  std::string no_amount = good;
  no_amount.erase(no_amount.find("<TRNAMT>-45.67\r\n"), 16);  // line 58; the parser stops at the FITID after it
  std::string xml = ReadBytes(Statements() / "savings-ofx2.ofx");
  const std::string amount = "<TRNAMT>3.75</TRNAMT>";
  xml.erase(xml.find(amount), amount.size());  // the XML form keeps its line: 28, the FITID on 29
  const std::vector<Case> cases = {
      {"an OFX 1 transaction without its amount", no_amount, 58},
      {"an OFX 2 transaction without its amount", xml, 29},
      {"a statement cut short", good.substr(0, 300), 0},
      {"an element that is no OFX", "OFXHEADER:100\r\n\r\n<OFX>\r\n<BOGUS>1\r\n</OFX>\r\n", 0},
      {"no OFX header at all", "Date,Amount\n", 1},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.path() / "bad.ofx";
    WriteBytes(file, c.text);
    try {
      import::ReadOfxStatement(file.string());
      ADD_FAILURE() << c.what;
    } catch (const StatementError& e) {
      // Where no exact line is expected, the error must still carry one above 0.
      if (c.line) {
        EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
      } else {
        EXPECT_GT(e.line, 0) << c.what << ": " << e.what();
      }
    }
  }
  // A file that cannot be found is reported by the same exception type, so callers need only one
  // handler.
  EXPECT_THROW(import::ReadOfxStatement((dir.path() / "missing.ofx").string()), StatementError);
}

TEST(Ofx, TheIdMemoKeepsTheFitidOnAMemoLine) {
  EXPECT_EQ(import::IdMemo("880105-1"), "ID 880105-1");
  EXPECT_EQ(import::IdMemo("12345678901234567890123"), "ID 12345678901234567890123");  // 23: fits 26
  const std::string long_id = import::IdMemo("SAV-0210-XFER-A-VERY-LONG-IDENTIFIER-0001");
  // An id too long for the memo becomes "ID#" and 16 more characters, whatever its length.
  EXPECT_EQ(long_id.size(), 19u);
  EXPECT_EQ(long_id.substr(0, 3), "ID#");
  EXPECT_EQ(long_id, import::IdMemo("SAV-0210-XFER-A-VERY-LONG-IDENTIFIER-0001"));
  // The two ids differ only in their last digit, so simply cutting them off would make them equal;
  // the short form has to depend on the whole id.
  EXPECT_NE(long_id, import::IdMemo("SAV-0210-XFER-A-VERY-LONG-IDENTIFIER-0002"));
  // With 24 digits "ID " and the id come to 27, one over the 26 that fit, so the plain form must
  // not be used.
  EXPECT_NE(import::IdMemo("123456789012345678901234"), "ID 123456789012345678901234");
}

}  // namespace
}  // namespace tw::test
