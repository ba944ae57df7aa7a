// Tallywick framework: the catalogue of asset and liability account types.
// Every kind has a name and a template of twelve fields that gives the
// captions of its detail area and says which detail field each one shows.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/detail.h"

namespace tw::books {

inline constexpr int kKindCount = 43;     // kinds 0..42; 0 has no detail area
inline constexpr int kLabelCount = 134;
inline constexpr int kTemplateFields = 12;
inline constexpr int kTemplateLines = 4;  // three fields a line
inline constexpr int kEntryOffset = 35;   // template character - 35 = label entry
inline constexpr int kNameEntry = 0;      // the account name
inline constexpr int kEmptyEntry = 64;    // a field of blanks
inline constexpr std::array<int, 3> kFieldColumns = {1, 28, 55};
inline constexpr int kFmtColumn = 28;     // "Fmt:" and the type name on line 1
inline constexpr int kTypeNameColumn = 32;
inline constexpr std::string_view kFmt = "Fmt:";

// Field labels: a format letter (which detail field, and how it is shown),
// a letter whose code less 64 is the value's offset from the field column,
// then the caption.
inline constexpr std::array<std::string_view, kLabelCount> kLabels = {
    "AZ",                       // 0
    "CFDesc :           ",      // 1
    "CFAcct#:           ",      // 2
    "CFCert#:           ",      // 3
    "CFPlcy#:           ",      // 4
    "CFSym/#:           ",      // 5
    "CA                 ",      // 6
    "LRATM Code..........",     // 7
    "GLInit Dep...$",           // 8
    "GLOrig Amount$",           // 9
    "GLBank Balance",           // 10
    "GLOrig Invst.$",           // 11
    "GLCum Prem...$",           // 12
    "GLCost Basis.$",           // 13
    "GLTax Basis..$",           // 14
    "GLBalance Due$",           // 15
    "GLAmount.....$",           // 16
    "JPDate Acquired...",       // 17
    "JPBank Bal Date...",       // 18
    "JPPurchase Date...",       // 19
    "JPExercise Date...",       // 20
    "JPStart Date......",       // 21
    "JPBilling Date....",       // 22
    "JPPayment Date....",       // 23
    "JPOrig Loan Date..",       // 24
    "JPOrigination Date",       // 25
    "KPEnd Date........",       // 26
    "KPDate Sold.......",       // 27
    "KPExpiration Date.",       // 28
    "KPEnd Date........",       // 29
    "KPMaturity Date...",       // 30
    "MLCredit Limit",           // 31
    "LRQuantity..........",     // 32
    "LRNumber of Shares..",     // 33
    "LRNumber of Bonds...",     // 34
    "LRNumber of Units...",     // 35
    "LRMiscellaneous.....",     // 36
    "LROrig Term(Months).",     // 37
    "MLPayment #1.$",           // 38
    "MLPayment....$",           // 39
    "MLDiv/Int....$",           // 40
    "MLInterest...$",           // 41
    "MLTarget Pric$",           // 42
    "HLPayment #2.$",           // 43
    "HLMinimum Bal$",           // 44
    "HLAmount.....$",           // 45
    "HLFace Value.$",           // 46
    "HLProceeds...$",           // 47
    "HLExer Price.$",           // 48
    "HLTarget Amt.$",           // 49
    "HLOrig Cost..$",           // 50
    "HLContrib....$",           // 51
    "HLMinimum Pay$",           // 52
    "BUCheck Number.........",  // 53
    "IPDate Last Chg...",       // 54
    "IPLast Entry Date.",       // 55
    "IPValuation Date..",       // 56
    "JPRenewal Date....",       // 57
    "NQInterest Rate....",      // 58
    "OQPrice Per Unit...",      // 59
    "OQPrice Per Bond...",      // 60
    "OQPrice Per Share..",      // 61
    "BULast Check Number....",  // 62
    "PQMiscellaneous....",      // 63
    "EW",                       // 64
    "LRDeprec Period.....",     // 65
    "MLDeprec Amt $",           // 66
    "NQDeprec Annual %..",      // 67
    "MLCash Flow..$",           // 68
    "HLInc/Loss(-)$",           // 69
    "PUNumber Last Pmnt.....",  // 70
    "NQDiv/Int Rate.....",      // 71
    "LRNo. of Contracts..",     // 72
    "LRMonths to Maturity",     // 73
    "LRNo. of Premiums...",     // 74
    "JPDeposit Date....",       // 75
    "KPDate Collected..",       // 76
    "LRRequired Period...",     // 77
    "LRNumber of Ounces..",     // 78
    "NQRoyalty PerCent..",      // 79
    "GLContribution",           // 80
    "KPRetirement Date.",       // 81
    "LRNo. of Shrs/Units.",     // 82
    "HLYrly Contrib",           // 83
    "OQPrice Per Sh/Unit",      // 84
    "GLCost.......$",           // 85
    "LRID Number.........",     // 86
    "MLDividend...$",           // 87
    "LRVendor Number.....",     // 88
    "LRCustomer Number...",     // 89
    "GLAmt Deferred",           // 90
    "DRPer Cent Deferred.",     // 91
    "JPTrust Date......",       // 92
    "KPDistrib Date....",       // 93
    "LRYrs to Distribute.",     // 94
    "GLMaximum Amt$",           // 95
    "MLApprais Val$",           // 96
    "OQInsured Amount...",      // 97
    "LRCatalog Number....",     // 98
    "MLCatalog Pric",           // 99
    "LRLot/Parcel Number.",     // 100
    "KPCash Value As Of",       // 101
    "FRCash Value........",     // 102
    "PQMonths Remaining.",      // 103
    "KPDue Date........",       // 104
    "OQDiscount.........",      // 105
    "LRNo. of Employees..",     // 106
    "OQPenalty..........",      // 107
    "GLEst Amount $",           // 108
    "JPReturn Date.....",       // 109
    "KPDate Paid.......",       // 110
    "HLTotal Paid.$",           // 111
    "GLStart Inv..$",           // 112
    "JPInventory Date..",       // 113
    "KPNext Inv Date...  ",     // 114
    "MLValue......$",           // 115
    "NQInv Carry Cost %.",      // 116
    "BUMiscellaneous........",  // 117
    "HLPar/Proceeds",           // 118
    "HLRefund.....$",           // 119
    "OQPrice Per Ounce..",      // 120
    "OQAppraisal Value..",      // 121
    "KPRenewal Date....",       // 122
    "MLTarget Amt.$",           // 123
    "MLOrig Cost..$",           // 124
    "FRDividend..........",     // 125
    "GLCredit Limit",           // 126
    "EZ",                       // 127
    "EQ",                       // 128
    "EL",                       // 129
    "EP",                       // 130
    "ER",                       // 131
    "EU",                       // 132
    "FRPenalty...........",     // 133
};

inline constexpr std::array<std::string_view, kKindCount> kTypeNames = {
    "",  // 0: no detail area
    "Miscellaneous",
    "Bank Accounts",
    "Certificate of Deposit",
    "Life Insurance",
    "Company Savings Plan",
    "Other Current Assets",
    "Common Stocks",
    "Bonds",
    "Traded Options/Warrant",
    "Futures",
    "Marketable Investments",
    "Long Term Investment",
    "Sold Asset",
    "Annuities",
    "Security Deposits",
    "Investment Receivables",
    "Interest-Free Loan",
    "Stock Purchase Plan",
    "Executive Stock Option",
    "Collectibles",
    "Precious Metals",
    "Mineral Royalty",
    "IRA/Keogh/Retire Plan",
    "IRA/Keogh-Securities",
    "Deferred Compensation",
    "Trust/Estates Assets",
    "Personal Property",
    "Depreciable Property",
    "Accounts Receivable",
    "Business Assets",
    "Business Inventory",
    "Land",
    "Long Term Loans",
    "O",
    "Credit Cards",
    "Accounts Payable",
    "Bank Credit Line",
    "Margin Acct Liability",
    "Life Insurance Loan",
    "Taxes Payable",
    "Pre-Paid Orders",
    "Employment Taxes",
};

// One character a field: the label entry + 35. Line 1 is the account name,
// an empty field (where "Fmt:" and the type name go) and the detail text;
// line 2 detail amount 1, detail words 3 and 4; line 3 detail rate 2,
// detail amounts 3 and 2; line 4 detail words 1 and 2, detail rate 1.
// The entry numbers follow each template.
inline constexpr std::array<std::string_view, kKindCount> kTemplates = {
    "#ccccccccccc",                             //  0   0  64  64  64  64  64  64  64  64  64  64  64
    "#c$,8=CINXZ^",                             //  1   0  64   1   9  21  26  32  38  43  53  55  59
    "#c%-5=*JOaZ]",                             //  2   0  64   2  10  18  26   7  39  44  62  55  58
    "#c&+4AlJPXZ]",                             //  3   0  64   3   8  17  30  73  39  45  53  55  58
    "#c'/\\=\240JQX[]",                         //  4   0  64   4  12  57  26 125  39  46  53  56  58
    "#c%08=DJTX[`",                             //  5   0  64   2  13  21  26  33  39  49  53  56  61
    "#c$,4>FJRX[^",                             //  6   0  64   1   9  17  27  35  39  47  53  56  59
    "#c(04>DzRX[`",                             //  7   0  64   5  13  17  27  33  87  47  53  56  61
    "#c(04>EL\231X[_",                          //  8   0  64   5  13  17  27  34  41 118  53  56  60
    "#c(04>F\236RX[^",                          //  9   0  64   5  13  17  27  35 123  47  53  56  59
    "#c(04?k\236RX[^",                          // 10   0  64   5  13  17  28  72 123  47  53  56  59
    "#c$04>FKR\230[^",                          // 11   0  64   1  13  17  27  35  40  47 117  56  59
    "#c$14>FgRX[^",                             // 12   0  64   1  14  17  27  35  68  47  53  56  59
    "#c$,4>FJRX[^",                             // 13   0  64   1   9  17  27  35  39  47  53  56  59
    "#c%14AmJQX[]",                             // 14   0  64   2  14  17  30  74  39  46  53  56  58
    "#c%3nopL\232X[]",                          // 15   0  64   2  16  75  76  77  41 119  53  56  58
    "#c$,<AHJWXZ]",                             // 16   0  64   1   9  25  30  37  39  52  53  55  58
    "#c%,;AHJWXZ\212",                          // 17   0  64   2   9  24  30  37  39  52  53  55 103
    "#c%04>DJRX[`",                             // 18   0  64   2  13  17  27  33  39  47  53  56  61
    "#c(07?DMSX[`",                             // 19   0  64   5  13  20  28  33  42  48  53  56  61
    "#c$04>C\206RX[\234",                       // 20   0  64   1  13  17  27  32  99  47  53  56 121
    "#c$04>C\236RX[\233",                       // 21   0  64   1  13  17  27  32 123  47  53  56 120
    "#c$14>FJRX[r",                             // 22   0  64   1  14  17  27  35  39  47  53  56  79
    "#c%s8tuJvX[w",                             // 23   0  64   2  80  21  81  82  39  83  53  56  84
    "#c(s8tuJvX[w",                             // 24   0  64   5  80  21  81  82  39  83  53  56  84
    "#c%}8=~JVX[]",                             // 25   0  64   2  90  21  26  91  39  51  53  56  58
    "#c%1\177\200CJR\230[b",                    // 26   0  64   2  14  92  93  32  39  47 117  56  63
    "#c$x4>C\203RX[\204",                       // 27   0  64   1  85  17  27  32  96  47  53  56  97
    "#c%14>CeRX[f",                             // 28   0  64   2  14  17  27  32  66  47  53  56  67
    "#c$\2419o{J\222XZ]",                       // 29   0  64   1 126  22  76  88  39 111  53  55  58
    "#c%14>CeRX[f",                             // 30   0  64   2  14  17  27  32  66  47  53  56  67
    "#c$\223\224\225C\226TXZ\227",              // 31   0  64   1 112 113 114  32 115  49  53  55 116
    "#c$04>C\237RX[\234",                       // 32   0  64   1  13  17  27  32 124  47  53  56 121
    "#c%,;=HJWXZ]",                             // 33   0  64   2   9  24  26  37  39  52  53  55  58
    "#ccccccccccc",                             // 34   0  64  64  64  64  64  64  64  64  64  64  64
    "#c%29?CBWXZ]",                             // 35   0  64   2  15  22  28  32  31  52  53  55  58
    "#c%,:A{JWXZ]",                             // 36   0  64   2   9  23  30  88  39  52  53  55  58
    "#c%,;\235GJWXZ]",                          // 37   0  64   2   9  24 122  36  39  52  53  55  58
    "#c%2;\221GBTXZ]",                          // 38   0  64   2  15  24 110  36  31  49  53  55  58
    "#c%,;\210\211JQXZ]",                       // 39   0  64   2   9  24 101 102  39  46  53  55  58
    "#c%\217\220\221\250J\222XZ]",              // 40   0  64   2 108 109 110 133  39 111  53  55  58
    "#c%,:\213|JWXZ\214",                       // 41   0  64   2   9  23 104  89  39  52  53  55 105
    "#c%,:\213\215JWXZ\216",                    // 42   0  64   2   9  23 104 106  39  52  53  55 107
};

// The label of the last entry date ("Last Entry Date"): a kind whose
// template shows it as field 11 (detail word 2) keeps there the date of the
// latest transaction of the account's register (the posting writer sets it).
inline constexpr int kLastEntryDateEntry = 55;
inline constexpr int kLastEntryDateField = 11;
constexpr bool KeepsLastEntryDate(int kind) {
  if (kind < 0 || kind >= kKindCount) return false;
  const std::string_view t = kTemplates[static_cast<size_t>(kind)];
  return t.size() >= kLastEntryDateField &&
         static_cast<unsigned char>(t[kLastEntryDateField - 1]) == kLastEntryDateEntry + kEntryOffset;
}

// Field k (1..12) of a kind's template, decoded.
struct TemplateField {
  int entry = kEmptyEntry;    // label table entry
  char format = 'E';          // 'A'..'P'
  int column = 1;             // where the caption starts
  int value_column = 1;       // field column + offset letter - 64
  std::string_view caption;   // the label from its third character
};

// A kind outside 0..42 (a damaged kind byte) has only empty fields and no
// name.
TemplateField FieldOf(int kind, int k);
std::string_view TypeName(int kind);
bool KnownKind(int kind);

// A piece of a detail line: its text starting at a column.
struct Piece {
  int column = 1;
  std::string text;
};

// A line of `width` columns with the pieces written over it in order.
std::string Compose(const std::vector<Piece>& pieces, size_t width = 79);

// The value of a field by its format letter, with the column it starts at
// (one to the left of the value column for D and F). Empty for E.
Piece FieldValue(const TemplateField& field, std::string_view account_name, const files::DetailArea& detail);

// The four lines of an account's detail area: for each field its caption,
// then its value; "Fmt:" and the type name on line 1. Pieces later in a
// line's list overwrite earlier ones where they meet.
std::array<std::vector<Piece>, kTemplateLines> DetailPieces(std::string_view account_name,
                                                            const files::DetailArea& detail);

}  // namespace tw::books
