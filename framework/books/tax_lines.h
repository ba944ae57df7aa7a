// Tallywick framework: the names of the tax-line codes 1..127 that categories
// and accounts carry in the chart (the Master Chart of Accounts shows them,
// the tax worksheets list their entries). Codes without a line have no name.
#pragma once

#include <array>
#include <string_view>

namespace tw::books {

inline constexpr int kTaxCodes = 127;

namespace detail {
struct TaxName {
  int code;
  std::string_view name;
};
inline constexpr TaxName kTaxNames[] = {
    {1, "Wages, Salaries, Tips"},        {5, "Refund-State Inc Taxes"},
    {7, "Alimony Received"},             {13, "Capital Gains-Short-term"},
    {14, "Capital Gains-Interm-Trm"},    {15, "Capital Gains-Long-Term"},
    {17, "Pensions IRA Distribut"},      {18, "Oth Pensions & Annuities"},
    {19, "Rent Royalty Partnership"},    {20, "20"},
    {21, "Unemployment Compensat'n"},    {30, "30"},
    {31, "Moving Expense"},              {33, "Employee Business Exp"},
    {34, "IRA Account"},                 {35, "Keogh Account"},
    {36, "Penalty-Early Withdrawal"},    {37, "Alimony Paid"},
    {40, "40"},                          {41, "Political Contrib-Credit"},
    {42, "Child Care Exp-Credit"},       {45, "Resident'l Energy-Credit"},
    {47, "FIT-Withheld & Paid"},         {51, "Medicines & Drugs"},
    {52, "Medical & Dental Expense"},    {53, "53"},
    {54, "State & Local Income Tax"},    {55, "Real Estate Taxes"},
    {56, "General Sales Taxes"},         {57, "Other Taxes"},
    {61, "Home Mortgage Interest"},      {63, "Credit Cards Interest"},
    {64, "Other Interest"},              {68, "Contributions-Charitable"},
    {71, "Casualty Losses"},             {73, "Union & Prof'l Dues"},
    {74, "Tax Preparation Fees"},        {75, "Other Misc Deductions"},
    {91, "Interest Income"},             {95, "Dividend Income"},
    {100, "100"},                        {101, "Gross Receipts or Sales"},
    {113, "Business Deductions"},        {115, "Rent & Royalty Income"},
    {116, "Rent and Royalty Expenses"},  {118, "Partnership Net Income"},
    {120, "Estates or Trusts Net Income"}, {122, "Small Bus Corp Net Income"},
    {124, "Farm Income"},                {125, "Farm Deductions"},
    {127, "Asset-Capital Gain Sch D"},
};

constexpr std::array<std::string_view, kTaxCodes + 1> BuildTaxLines() {
  std::array<std::string_view, kTaxCodes + 1> lines{};
  for (const TaxName& t : kTaxNames) lines[static_cast<size_t>(t.code)] = t.name;
  return lines;
}
}  // namespace detail

// By code; element 0 (no tax line) and unnamed codes are empty.
inline constexpr std::array<std::string_view, kTaxCodes + 1> kTaxLines = detail::BuildTaxLines();

constexpr std::string_view TaxLineName(int code) {
  return code >= 1 && code <= kTaxCodes ? kTaxLines[static_cast<size_t>(code)] : std::string_view();
}

}  // namespace tw::books
