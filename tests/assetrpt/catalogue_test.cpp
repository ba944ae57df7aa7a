// assetrpt tests: the type catalogue (labels, templates, captions, values).
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "framework/books/kinds.h"
#include "framework/files/encoding.h"

namespace tw::books {
namespace {

// An asset account number: its detail amounts read as stored.
constexpr int kStockNumber = 105;

// The captions of every kind as the type table names them: line 1 field 3,
// then lines 2, 3 and 4 field by field.
struct KindCaptions {
  // Kind number, passed unchanged to TypeName and FieldOf and used as the index into kTemplates,
  // so a row's place in the table does not matter.
  int kind;
  // Compared with TypeName exactly; unlike the captions, it is not put through Bare first.
  std::string_view name;
  // Index 0 belongs to template position 3, because positions 1 and 2 (account name and type name)
  // carry no caption. Position k is therefore found at captions[k - 3], and the last one, index 9,
  // is position 12.
  std::array<std::string_view, 10> captions;
};
// Kinds 1 to 33 and 35 to 42, one row each, 41 in all. Kind 34 has no captioned fields and is
// checked in tests of its own. Adding or dropping a row also means changing the count at the end
// of EveryTemplateGivesTheCaptionsOfItsType.
constexpr KindCaptions kCaptionTable[] = {
    {1, "Miscellaneous", {"Desc", "Orig Amount", "Start Date", "End Date", "Quantity", "Payment #1", "Payment #2", "Check Number", "Last Entry Date", "Price Per Unit"}},
    {2, "Bank Accounts", {"Acct#", "Bank Balance", "Bank Bal Date", "End Date", "ATM Code", "Payment", "Minimum Bal", "Last Check Number", "Last Entry Date", "Interest Rate"}},
    {3, "Certificate of Deposit", {"Cert#", "Init Dep", "Date Acquired", "Maturity Date", "Months to Maturity", "Payment", "Amount", "Check Number", "Last Entry Date", "Interest Rate"}},
    {4, "Life Insurance", {"Plcy#", "Cum Prem", "Renewal Date", "End Date", "Dividend", "Payment", "Face Value", "Check Number", "Valuation Date", "Interest Rate"}},
    {5, "Company Savings Plan", {"Acct#", "Cost Basis", "Start Date", "End Date", "Number of Shares", "Payment", "Target Amt", "Check Number", "Valuation Date", "Price Per Share"}},
    {6, "Other Current Assets", {"Desc", "Orig Amount", "Date Acquired", "Date Sold", "Number of Units", "Payment", "Proceeds", "Check Number", "Valuation Date", "Price Per Unit"}},
    {7, "Common Stocks", {"Sym/#", "Cost Basis", "Date Acquired", "Date Sold", "Number of Shares", "Dividend", "Proceeds", "Check Number", "Valuation Date", "Price Per Share"}},
    {8, "Bonds", {"Sym/#", "Cost Basis", "Date Acquired", "Date Sold", "Number of Bonds", "Interest", "Par/Proceeds", "Check Number", "Valuation Date", "Price Per Bond"}},
    {9, "Traded Options/Warrant", {"Sym/#", "Cost Basis", "Date Acquired", "Date Sold", "Number of Units", "Target Amt", "Proceeds", "Check Number", "Valuation Date", "Price Per Unit"}},
    {10, "Futures", {"Sym/#", "Cost Basis", "Date Acquired", "Expiration Date", "No. of Contracts", "Target Amt", "Proceeds", "Check Number", "Valuation Date", "Price Per Unit"}},
    {11, "Marketable Investments", {"Desc", "Cost Basis", "Date Acquired", "Date Sold", "Number of Units", "Div/Int", "Proceeds", "Miscellaneous", "Valuation Date", "Price Per Unit"}},
    {12, "Long Term Investment", {"Desc", "Tax Basis", "Date Acquired", "Date Sold", "Number of Units", "Cash Flow", "Proceeds", "Check Number", "Valuation Date", "Price Per Unit"}},
    {13, "Sold Asset", {"Desc", "Orig Amount", "Date Acquired", "Date Sold", "Number of Units", "Payment", "Proceeds", "Check Number", "Valuation Date", "Price Per Unit"}},
    {14, "Annuities", {"Acct#", "Tax Basis", "Date Acquired", "Maturity Date", "No. of Premiums", "Payment", "Face Value", "Check Number", "Valuation Date", "Interest Rate"}},
    {15, "Security Deposits", {"Acct#", "Amount", "Deposit Date", "Date Collected", "Required Period", "Interest", "Refund", "Check Number", "Valuation Date", "Interest Rate"}},
    {16, "Investment Receivables", {"Desc", "Orig Amount", "Origination Date", "Maturity Date", "Orig Term(Months)", "Payment", "Minimum Pay", "Check Number", "Last Entry Date", "Interest Rate"}},
    {17, "Interest-Free Loan", {"Acct#", "Orig Amount", "Orig Loan Date", "Maturity Date", "Orig Term(Months)", "Payment", "Minimum Pay", "Check Number", "Last Entry Date", "Months Remaining"}},
    {18, "Stock Purchase Plan", {"Acct#", "Cost Basis", "Date Acquired", "Date Sold", "Number of Shares", "Payment", "Proceeds", "Check Number", "Valuation Date", "Price Per Share"}},
    {19, "Executive Stock Option", {"Sym/#", "Cost Basis", "Exercise Date", "Expiration Date", "Number of Shares", "Target Pric", "Exer Price", "Check Number", "Valuation Date", "Price Per Share"}},
    {20, "Collectibles", {"Desc", "Cost Basis", "Date Acquired", "Date Sold", "Quantity", "Catalog Pric", "Proceeds", "Check Number", "Valuation Date", "Appraisal Value"}},
    {21, "Precious Metals", {"Desc", "Cost Basis", "Date Acquired", "Date Sold", "Quantity", "Target Amt", "Proceeds", "Check Number", "Valuation Date", "Price Per Ounce"}},
    {22, "Mineral Royalty", {"Desc", "Tax Basis", "Date Acquired", "Date Sold", "Number of Units", "Payment", "Proceeds", "Check Number", "Valuation Date", "Royalty PerCent"}},
    {23, "IRA/Keogh/Retire Plan", {"Acct#", "Contribution", "Start Date", "Retirement Date", "No. of Shrs/Units", "Payment", "Yrly Contrib", "Check Number", "Valuation Date", "Price Per Sh/Unit"}},
    {24, "IRA/Keogh-Securities", {"Sym/#", "Contribution", "Start Date", "Retirement Date", "No. of Shrs/Units", "Payment", "Yrly Contrib", "Check Number", "Valuation Date", "Price Per Sh/Unit"}},
    {25, "Deferred Compensation", {"Acct#", "Amt Deferred", "Start Date", "End Date", "Per Cent Deferred", "Payment", "Contrib", "Check Number", "Valuation Date", "Interest Rate"}},
    {26, "Trust/Estates Assets", {"Acct#", "Tax Basis", "Trust Date", "Distrib Date", "Quantity", "Payment", "Proceeds", "Miscellaneous", "Valuation Date", "Miscellaneous"}},
    {27, "Personal Property", {"Desc", "Cost", "Date Acquired", "Date Sold", "Quantity", "Apprais Val", "Proceeds", "Check Number", "Valuation Date", "Insured Amount"}},
    {28, "Depreciable Property", {"Acct#", "Tax Basis", "Date Acquired", "Date Sold", "Quantity", "Deprec Amt", "Proceeds", "Check Number", "Valuation Date", "Deprec Annual %"}},
    {29, "Accounts Receivable", {"Desc", "Credit Limit", "Billing Date", "Date Collected", "Vendor Number", "Payment", "Total Paid", "Check Number", "Last Entry Date", "Interest Rate"}},
    {30, "Business Assets", {"Acct#", "Tax Basis", "Date Acquired", "Date Sold", "Quantity", "Deprec Amt", "Proceeds", "Check Number", "Valuation Date", "Deprec Annual %"}},
    {31, "Business Inventory", {"Desc", "Start Inv", "Inventory Date", "Next Inv Date", "Quantity", "Value", "Target Amt", "Check Number", "Last Entry Date", "Inv Carry Cost %"}},
    {32, "Land", {"Desc", "Cost Basis", "Date Acquired", "Date Sold", "Quantity", "Orig Cost", "Proceeds", "Check Number", "Valuation Date", "Appraisal Value"}},
    {33, "Long Term Loans", {"Acct#", "Orig Amount", "Orig Loan Date", "End Date", "Orig Term(Months)", "Payment", "Minimum Pay", "Check Number", "Last Entry Date", "Interest Rate"}},
    {35, "Credit Cards", {"Acct#", "Balance Due", "Billing Date", "Expiration Date", "Quantity", "Credit Limit", "Minimum Pay", "Check Number", "Last Entry Date", "Interest Rate"}},
    {36, "Accounts Payable", {"Acct#", "Orig Amount", "Payment Date", "Maturity Date", "Vendor Number", "Payment", "Minimum Pay", "Check Number", "Last Entry Date", "Interest Rate"}},
    {37, "Bank Credit Line", {"Acct#", "Orig Amount", "Orig Loan Date", "Renewal Date", "Miscellaneous", "Payment", "Minimum Pay", "Check Number", "Last Entry Date", "Interest Rate"}},
    {38, "Margin Acct Liability", {"Acct#", "Balance Due", "Orig Loan Date", "Date Paid", "Miscellaneous", "Credit Limit", "Target Amt", "Check Number", "Last Entry Date", "Interest Rate"}},
    {39, "Life Insurance Loan", {"Acct#", "Orig Amount", "Orig Loan Date", "Cash Value As Of", "Cash Value", "Payment", "Face Value", "Check Number", "Last Entry Date", "Interest Rate"}},
    {40, "Taxes Payable", {"Acct#", "Est Amount", "Return Date", "Date Paid", "Penalty", "Payment", "Total Paid", "Check Number", "Last Entry Date", "Interest Rate"}},
    {41, "Pre-Paid Orders", {"Acct#", "Orig Amount", "Payment Date", "Due Date", "Customer Number", "Payment", "Minimum Pay", "Check Number", "Last Entry Date", "Discount"}},
    {42, "Employment Taxes", {"Acct#", "Orig Amount", "Payment Date", "Due Date", "No. of Employees", "Payment", "Minimum Pay", "Check Number", "Last Entry Date", "Penalty"}},
};

// A caption as the table names it: the label without its trailing dots,
// "$", ":" and blanks.
std::string_view Bare(std::string_view caption) {
  // Only the tail is trimmed, so the inner dot of "No. of Contracts" and the closing "%" of "Inv
  // Carry Cost %" stay. "Dividend...$" becomes "Dividend", and "Acct#:" becomes "Acct#" because
  // "#" is not in the set.
  const size_t end = caption.find_last_not_of(" .$:");
  // A caption made up only of filler, or an empty one, gives an empty view. Otherwise the result
  // points into the caption's own characters and is valid only as long as they are.
  return end == std::string_view::npos ? std::string_view() : caption.substr(0, end + 1);
}

// The detail field each template position shows, as the format letters
// allowed there.
constexpr std::array<std::string_view, kTemplateFields> kPositionFormats = {
    "A", "E", "C", "G", "J", "K", "DFL", "M", "H", "B", "I", "NOP"};

// Keeps the padding in expected lines countable, where a long run of literal spaces would be easy
// to get wrong.
std::string Blanks(size_t n) { return std::string(n, ' '); }

// Pins single entries by index first, then checks rules over the whole table. Templates refer to
// labels by index, so an entry inserted or moved would shift captions without any compile error.
TEST(Catalogue, LabelTableHasItsFixedEntries) {
  // Entry 0 is the account name and entry 64 the empty field; FieldOf must return these two for
  // positions 1 and 2 of every kind in the caption table.
  EXPECT_EQ(kLabels[0], "AZ");
  EXPECT_EQ(kLabels[64], "EW");
  const std::array<std::string_view, 6> empties = {"EZ", "EQ", "EL", "EP", "ER", "EU"};
  // Entries 127 to 132 share format letter E and differ only in their second letter, so the exact
  // comparison also catches two of them being swapped.
  for (size_t i = 0; i < empties.size(); ++i) EXPECT_EQ(kLabels[127 + i], empties[i]);
  EXPECT_EQ(kLabels[1], "CFDesc :" + Blanks(11));
  EXPECT_EQ(kLabels[5], "CFSym/#:" + Blanks(11));
  // This caption is all blanks but still 17 characters long, so the entry counts as captioned in
  // the length check below.
  EXPECT_EQ(kLabels[6], "CA" + Blanks(17));
  EXPECT_EQ(kLabels[133], "FRPenalty...........");
  for (size_t i = 0; i < kLabels.size(); ++i) {
    const std::string_view label = kLabels[i];
    // An assertion rather than an expectation, because the next checks index characters 0 and 1
    // and must not run on a shorter label.
    ASSERT_GE(label.size(), 2u) << i;
    // The first character is the format letter. A to P are the same sixteen letters that
    // EveryFormatLetterShowsItsValue goes through one by one.
    EXPECT_TRUE(label[0] >= 'A' && label[0] <= 'P') << i << " " << label;
    EXPECT_GE(label[1], 'A') << i << " " << label;
    // Only the account name and the empty fields have no caption.
    const bool empty = i == 64 || (i >= 127 && i <= 132);
    // Holds in both directions: the seven empty entries must have letter E, and no captioned entry
    // may have it, or its value would not be shown.
    EXPECT_EQ(label[0] == 'E', empty) << i << " " << label;
    // Two characters mean letters without a caption. Entry 0 is the one exception outside the
    // empty fields, since the name itself is the text shown there.
    EXPECT_EQ(label.size() == 2, empty || i == 0) << i << " " << label;
  }
}

// Compares three templates as stored, then follows kind 7 through FieldOf, so that both the stored
// characters and the way they are turned into label entries are fixed.
TEST(Catalogue, StoredTemplatesAreTheThreeKnownOnes) {
  EXPECT_EQ(kTemplates[1], "#c$,8=CINXZ^");
  EXPECT_EQ(kTemplates[2], "#c%-5=*JOaZ]");
  EXPECT_EQ(kTemplates[7], "#c(04>DzRX[`");
  // Common Stocks by label entry: name, empty, Sym/#, Cost Basis, Date
  // Acquired, Date Sold, Number of Shares, Dividend, Proceeds, Check Number,
  // Valuation Date, Price Per Share.
  const std::array<int, 12> stocks = {0, 64, 5, 13, 17, 27, 33, 87, 47, 53, 56, 61};
  // Positions count from 1 and the array from 0. Position 3, for example, must give entry 5, the
  // "Sym/#:" label checked in the test above.
  for (int k = 1; k <= kTemplateFields; ++k) EXPECT_EQ(FieldOf(7, k).entry, stocks[k - 1]) << k;
}

// Walks the caption table and checks each template position for four things: the label entry where
// it is fixed, the format letter, the column and the caption.
TEST(Catalogue, EveryTemplateGivesTheCaptionsOfItsType) {
  // Holds the distinct kinds, so a kind entered twice cannot make up for a missing one in the
  // final count.
  std::set<int> seen;
  for (const KindCaptions& row : kCaptionTable) {
    SCOPED_TRACE("kind " + std::to_string(row.kind));
    seen.insert(row.kind);
    EXPECT_EQ(TypeName(row.kind), row.name);
    // Stops here on a wrong length, because the loop below reads all twelve positions.
    ASSERT_EQ(kTemplates[static_cast<size_t>(row.kind)].size(), 12u);
    EXPECT_EQ(FieldOf(row.kind, 1).entry, kNameEntry);
    EXPECT_EQ(FieldOf(row.kind, 2).entry, kEmptyEntry);
    for (int k = 1; k <= kTemplateFields; ++k) {
      const TemplateField f = FieldOf(row.kind, k);
      // Most positions allow a single letter. Position 7 takes D, F or L and position 12 takes N,
      // O or P, since the same figure can be a percentage, a dollar amount or a plain number
      // depending on the kind.
      EXPECT_NE(kPositionFormats[static_cast<size_t>(k - 1)].find(f.format), std::string_view::npos)
          << "field " << k << " format " << f.format;
      // Three fields make a line, so the column repeats every three positions: position 8 gives (8
      // - 1) % 3 = 1, the middle column, just as positions 2, 5 and 11 do.
      EXPECT_EQ(f.column, kFieldColumns[static_cast<size_t>((k - 1) % 3)]);
      if (k >= 3) {
        EXPECT_EQ(Bare(f.caption), row.captions[static_cast<size_t>(k - 3)]) << "field " << k;
      }
    }
  }
  EXPECT_EQ(seen.size(), 41u);
}

// Separates two cases: kinds 0 and 34, which still show the account name, and numbers outside the
// table, which show nothing at all.
TEST(Catalogue, KindsWithoutFieldsAndDamagedKinds) {
  EXPECT_EQ(TypeName(34), "O");
  EXPECT_EQ(TypeName(0), "");
  for (int kind : {0, 34}) {
    // Position 1 keeps format A, so the account name is still printed although no other position
    // carries a detail value.
    EXPECT_EQ(FieldOf(kind, 1).format, 'A');
    for (int k = 2; k <= kTemplateFields; ++k) {
      EXPECT_EQ(FieldOf(kind, k).format, 'E') << kind << " " << k;
      EXPECT_TRUE(FieldOf(kind, k).caption.empty());
    }
  }
  // One below the range, one just above the highest kind in the caption table, and the largest
  // value a byte can hold. Lookups must stay within the tables and give empty results.
  for (int kind : {-1, 43, 255}) {
    EXPECT_FALSE(KnownKind(kind));
    EXPECT_EQ(TypeName(kind), "");
    // Here even position 1 is empty, unlike kinds 0 and 34 above.
    for (int k = 1; k <= kTemplateFields; ++k) EXPECT_EQ(FieldOf(kind, k).format, 'E');
  }
}

// A Common Stocks detail for CommonStocksLines. amount2, amount3 and date4 are left unset on
// purpose: the expected lines show them as .00 for Dividend and Proceeds and as nine blanks for
// Date Sold.
files::AccountDetail Stock() {
  files::AccountDetail d;
  d.kind = 7;
  d.text = std::string("IBM") + std::string(16, '\0');
  d.amount1 = 100000;  // cost basis 1,000.00
  d.rate1 = 105.5;     // price
  d.rate2 = 10;        // shares
  d.date3 = files::PackDate(1986, 3, 14);
  d.date2 = files::PackDate(1986, 6, 30);
  d.word1 = 7;
  return d;
}

TEST(Catalogue, CommonStocksLines) {
  // DetailPieces returns the four lines in pieces and Compose joins one line's pieces into text,
  // so the comparisons below cover spacing as well as values.
  const auto lines = DetailPieces("IBM STOCK", files::DetailOf(Stock(), kStockNumber));
  // Line 1: name, "Fmt:" at 28, the type name at 32, "Sym/#:" at 55 and
  // the text at 55 + 6.
  EXPECT_EQ(Compose(lines[0]), "IBM STOCK" + Blanks(18) + "Fmt:Common Stocks" + Blanks(10) + "Sym/#:IBM" +
                                   Blanks(16));
  // Line 2: the cost basis 12 columns after column 1 with 8 dollar places.
  EXPECT_EQ(Compose(lines[1]), "Cost Basis.$   1,000.00    Date Acquired...Mar 14 86  Date Sold......." +
                                   Blanks(9));
  // Line 3: ten shares 18 after column 1; the empty amounts.
  EXPECT_EQ(Compose(lines[2]), "Number of Shares..     10  Dividend...$        .00    Proceeds...$        .00  ");
  // Line 4: check number right in 4, price as "$" and the figure.
  EXPECT_EQ(Compose(lines[3]), "Check Number.........   7  Valuation Date..Jun 30 86  Price Per Share..$  105.5");
}

// One case per format letter: a kind whose template has it, the line, and
// the 25 columns of the field it lands in.
struct FormatCase {
  char format;
  int kind;
  // Line and field both count from 1 and combine into the template position 3 * (line - 1) +
  // field.
  int line;   // 1..4
  int field;  // 1..3
  // Its length also sets how many columns are compared, so it must include any trailing blanks
  // that matter.
  std::string expected;
};

// All cases share one detail and only the kind changes, so differences in the output come from the
// format letter. The rate 12.125 appears as "12.125%" under D, "$ 12.125" under F and plain under
// L.
TEST(Catalogue, EveryFormatLetterShowsItsValue) {
  files::AccountDetail d;
  d.word1 = 1234;
  d.date2 = files::PackDate(1987, 1, 5);
  d.date3 = files::PackDate(1986, 12, 31);
  d.date4 = files::PackDate(1988, 2, 29);
  d.amount1 = -123456;    // -1,234.56
  // With commas it needs 13 columns but the figure has 11, so they are dropped and 12345678.90
  // just fits.
  d.amount2 = 1234567890; // 12,345,678.90: too long for commas
  d.amount3 = 5;          // .05
  // Shown by N with "%", by O with "$" and by P with neither.
  d.rate1 = 8.25;
  d.rate2 = 12.125;
  // Appending the NUL as a character keeps it inside the string; a single literal would end there.
  // The expected "AB CD" shows that the text goes on after a NUL, which prints as a blank.
  d.text = std::string("AB") + '\0' + "CD";
  const FormatCase cases[] = {
      {'A', 2, 1, 1, "SAVINGS ACCOUNT" + Blanks(11)},
      {'B', 2, 4, 1, "Last Check Number....1234"},
      {'C', 2, 1, 3, "Acct#:AB CD" + Blanks(14)},
      {'D', 25, 3, 1, "Per Cent Deferred 12.125%"},
      {'E', 2, 1, 2, "Fmt:Bank Accounts" + Blanks(8)},
      {'F', 39, 3, 1, "Cash Value.......$ 12.125"},
      {'G', 2, 2, 1, "Bank Balance  -1,234.56  "},
      {'H', 2, 3, 3, "Minimum Bal$12345678.90"},
      {'I', 2, 4, 2, "Last Entry Date.Jan  5 87"},
      {'J', 2, 2, 2, "Bank Bal Date...Dec 31 86"},
      {'K', 2, 2, 3, "End Date........Feb 29 88"},
      {'L', 2, 3, 1, "ATM Code.......... 12.125"},
      {'M', 2, 3, 2, "Payment....$        .05  "},
      {'N', 2, 4, 3, "Interest Rate....   8.25%"},
      {'O', 7, 4, 3, "Price Per Share..$   8.25"},
      {'P', 26, 4, 3, "Miscellaneous....    8.25"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string("format ") + c.format);
    EXPECT_EQ(FieldOf(c.kind, 3 * (c.line - 1) + c.field).format, c.format);
    d.kind = c.kind;
    const std::string line = Compose(DetailPieces("SAVINGS ACCOUNT", files::DetailOf(d, kStockNumber))[static_cast<size_t>(c.line - 1)]);
    const auto column = static_cast<size_t>(kFieldColumns[static_cast<size_t>(c.field - 1)]);
    // Columns count from 1 and substr from 0, hence the minus one. Only this field's stretch is
    // compared, so its neighbours on the line cannot affect the case.
    EXPECT_EQ(line.substr(column - 1, c.expected.size()), c.expected);
  }
}

TEST(Catalogue, KindWithoutFieldsShowsNameAndTypeName) {
  files::AccountDetail d;
  d.kind = 34;
  // A nonzero amount, so the blank lines below prove that it is left out rather than merely being
  // zero.
  d.amount1 = 500;
  const auto lines = DetailPieces("ODD ONE", files::DetailOf(d, kStockNumber));
  // 7 + 20 characters put "Fmt:" at column 28, and 5 + 47 more complete the 79 columns.
  EXPECT_EQ(Compose(lines[0]), "ODD ONE" + Blanks(20) + "Fmt:O" + Blanks(47));
  // Lines without fields are still padded to the full 79 columns; an empty string would fail.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Compose(lines[static_cast<size_t>(i)]), Blanks(79)) << i;
}

}  // namespace
}  // namespace tw::books
