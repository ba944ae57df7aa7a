// The detail-area reader: fields at their record positions (bytes written
// out by hand), the text's zero bytes, accounts without a detail area, a
// damaged kind byte, and the holding signs of liabilities.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/files/files.h"
#include "tests/files/fixture.h"

namespace tw::files::test {
namespace {

// A 128-byte account record: number word, 26-byte name, then the bytes of
// `area` from offset 28 (area A and the kind byte), the rest zero.
std::string Record(std::string_view number_word, std::string_view name, std::string_view area_hex) {
  std::string rec = Hex(number_word);
  std::string n(name);
  n.resize(26, ' ');
  rec += n;
  rec += Hex(area_hex);
  rec.resize(kAccountLength, '\0');
  return rec;
}

// Offsets 28..75: word 1, words 2-4, amounts 1-3, rates 1-2, text 19, kind.
// Common Stocks (kind 7): check number 1040, no valuation date, bought
// Jul 1 84 (1 + 7 x 32 + 4 x 512 = 2273), sold Feb 1 85 (2625), cost
// 1,000.00, proceeds -5.00, price 8.5, 100 shares, "XYZ" NUL NUL "CUSIP".
constexpr std::string_view kStockArea =
    "10 04  00 00  E1 08  41 0A "
    "01 00 A0 86  FF FF 0C FE  00 00 00 00 "
    "00 00 08 84  00 00 48 87 "
    "58 59 5A 00 00 43 55 53 49 50 00 00 00 00 00 00 00 00 00 "
    "07";

class DetailTest : public FilesTest {
 protected:
  DetailTest() {
    WriteFile("ACT0.DAT",
              Record("0F 27", "NET INCOME", "") +                        // index -1
              Record("1F 4E", "NET WORTH", "") +                         // index 0
              Record("1E 4E", "OWNERS EQUITY", "") +                     // index 1
              Record("69 00", "STOCK/JS", kStockArea) +                  // index 2: 105
              Record("85 4E", "SALARY", "10 04 00 00 E1 08 41 0A 07") +  // index 3: 20101, budget bytes
              Record("74 27", "MORTGAGE", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                          "00 00 D0 82  00 00 48 87") +  // index 4: 10100, rates only
              Record("6A 00", "DAMAGED", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                         "00 00 00 00 00 00 00 00 "
                                         "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 C8"));  // index 5: kind 200
  }
};

TEST_F(DetailTest, FieldsOfAStockAccountByNumber) {
  AccountFile file(session);
  const DetailArea d = ReadDetail(file, 2);
  EXPECT_EQ(d.Kind(), 7);
  EXPECT_EQ(d.Word(1), 1040);
  EXPECT_EQ(d.Word(2), 0);
  EXPECT_EQ(d.Word(3), 2273);
  EXPECT_EQ(d.Word(4), 2625);
  EXPECT_EQ(DateText(d.Word(3)), "Jul  1 84");
  EXPECT_EQ(d.Amount(1), 100000);
  EXPECT_EQ(d.Amount(2), -500);
  EXPECT_EQ(d.Amount(3), 0);
  EXPECT_EQ(d.Rate(1), 8.5);
  EXPECT_EQ(d.Rate(2), 100);
  EXPECT_EQ(d.Text(), "XYZ  CUSIP         ");
  EXPECT_EQ(d.stored.text.substr(3, 2), std::string(2, '\0'));  // the stored form keeps its bytes
  EXPECT_TRUE(d.HoldsSomething());
  // Numbers outside the fields read 0.
  EXPECT_EQ(d.Word(5), 0);
  EXPECT_EQ(d.Amount(0), 0);
  EXPECT_EQ(d.Rate(3), 0);
  // The read fills the shared account members as every account read does.
  EXPECT_EQ(state.AccountIndex, 2);
  EXPECT_EQ(state.AccountNumber, 105);
  EXPECT_EQ(state.AccountKind, 7);
}

TEST_F(DetailTest, RecordsWithoutADetailArea) {
  AccountFile file(session);
  // Index 3 is an income account: its area A is the budget; index -1 the
  // net-income totals record; index 40 lies past the end of the file.
  for (int index : {3, -1, 40}) {
    const DetailArea d = ReadDetail(file, index);
    EXPECT_EQ(d.Kind(), 0) << "index " << index;
    EXPECT_EQ(d.Text(), std::string(19, ' ')) << "index " << index;
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(d.Word(n), 0) << "index " << index << " word " << n;
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(d.Amount(n), 0) << "index " << index << " amount " << n;
    EXPECT_FALSE(d.HoldsSomething()) << "index " << index;
  }
}

TEST_F(DetailTest, DamagedKindByteReadsAsNoDetail) {
  AccountFile file(session);
  const DetailArea d = ReadDetail(file, 5);
  EXPECT_EQ(d.Kind(), 0);
  EXPECT_EQ(d.stored.kind, 0);
  // A text of blanks and nothing else holds nothing.
  EXPECT_FALSE(d.HoldsSomething());
}

TEST_F(DetailTest, LiabilitiesNegateTheirRatesForHoldings) {
  AccountFile file(session);
  const DetailArea liability = ReadDetail(file, 4);
  EXPECT_EQ(liability.Rate(1), -3.25);
  EXPECT_EQ(liability.Rate(2), 100);
  // Rates alone are nothing to show.
  EXPECT_FALSE(liability.HoldsSomething());
  const DetailArea held = WithHoldingSigns(liability, 10100);
  EXPECT_EQ(held.Rate(1), 3.25);
  EXPECT_EQ(held.Rate(2), -100);
  const DetailArea stock = WithHoldingSigns(ReadDetail(file, 2), 105);
  EXPECT_EQ(stock.Rate(1), 8.5);
  EXPECT_EQ(stock.Rate(2), 100);
}

TEST(DetailArea, AmountsReadWithTheSignOfTheAccountsFigures) {
  // A loan of 45,620.35 with a payment of 612.50 is stored debit-positive,
  // as its balance is: -4,562,035 and -61,250 cents. Read for a liability
  // (10000..19999) the amounts are the loan and the payment; for an asset
  // they stay as stored. The rates keep their stored signs either way.
  AccountDetail stored;
  stored.kind = 33;
  stored.amount1 = -4562035;
  stored.amount2 = 0;
  stored.amount3 = -61250;
  stored.rate1 = 9.5;
  stored.rate2 = -12;
  struct Case {
    int number;
    double amount1, amount2, amount3;
  } cases[] = {
      {10000, 4562035, 0, 61250}, {10501, 4562035, 0, 61250}, {19999, 4562035, 0, 61250},
      {9999, -4562035, 0, -61250}, {105, -4562035, 0, -61250},
  };
  for (const Case& c : cases) {
    const DetailArea d = DetailOf(stored, c.number);
    EXPECT_EQ(d.Amount(1), c.amount1) << c.number;
    EXPECT_EQ(d.Amount(2), c.amount2) << c.number;
    EXPECT_FALSE(std::signbit(d.Amount(2))) << c.number << ": a zero amount is no -0";
    EXPECT_EQ(d.Amount(3), c.amount3) << c.number;
    EXPECT_EQ(d.Rate(1), 9.5) << c.number;
    EXPECT_EQ(d.Rate(2), -12) << c.number;
    EXPECT_EQ(d.stored.amount1, -4562035) << c.number << ": the stored form is kept for writing";
  }
}

TEST_F(DetailTest, TheReaderTakesTheSignFromTheRecordsNumber) {
  // MORTGAGE (index 4, record 6, number 10100) with a balance due of
  // 1,234.56 stored as -123,456 cents: high word -2, low word 7,616.
  std::string act = ReadFile("ACT0.DAT");
  act.replace(5 * kAccountLength + 36, 4, Hex("FE FF C0 1D"));
  WriteFile("ACT0.DAT", act);
  AccountFile file(session);
  EXPECT_EQ(ReadDetail(file, 4).Amount(1), 123456);
  EXPECT_EQ(ReadDetail(file, 2).Amount(1), 100000) << "an asset's cost basis as stored";
}

TEST(DetailArea, WhatCountsAsSomethingToShow) {
  struct Case {
    const char* what;
    AccountDetail stored;
    bool holds;
  };
  auto with = [](auto set) {
    AccountDetail d;
    d.kind = 1;
    set(d);
    return d;
  };
  const Case cases[] = {
      {"kind only", with([](AccountDetail&) {}), false},
      {"blank text", with([](AccountDetail& d) { d.text = std::string(19, ' '); }), false},
      {"one letter", with([](AccountDetail& d) { d.text[18] = 'A'; }), true},
      {"check number", with([](AccountDetail& d) { d.word1 = 1; }), true},
      {"a date", with([](AccountDetail& d) { d.date4 = 2625; }), true},
      {"payment", with([](AccountDetail& d) { d.amount3 = -1; }), true},
      {"rate and quantity", with([](AccountDetail& d) { d.rate1 = 5; d.rate2 = 2; }), false},
  };
  for (const Case& c : cases) EXPECT_EQ(DetailOf(c.stored, 105).HoldsSomething(), c.holds) << c.what;
}

}  // namespace
}  // namespace tw::files::test
