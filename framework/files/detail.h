// Tallywick framework: the detail area of an asset or liability account as
// the reports read it.
// The record layer keeps the area as stored (zero bytes in the text, any
// kind byte, amounts debit-positive) so a record encodes back to its own
// bytes; the modules that show figures take it through this reader instead:
// fields by their numbers, the amounts of a liability negated as its
// balances are, the text with zero bytes shown as blanks, and no detail at
// all where the record has none.
#pragma once

#include <string>

#include "framework/files/accounts.h"
#include "framework/files/records.h"

namespace tw::files {

inline constexpr int kMaxAccountKind = 42;  // kinds 1..42; 0 is no detail
inline constexpr int kDetailTextLength = 19;

// The ten value fields and the kind, numbered as the reports name them.
struct DetailArea {
  AccountDetail stored;  // as the record holds it (text with zero bytes)
  double amount_sign = 1;  // -1 for an account numbered 10000..29999

  int Kind() const { return stored.kind; }
  // Detail word n (1..4): word 1 an integer, words 2..4 packed dates.
  Int Word(int n) const;
  // Detail amount n (1..3) in cents, with the sign the account's figures
  // are shown with: a liability's cost basis, balance due or payment as a
  // positive figure where its balance is one.
  double Amount(int n) const;
  // Detail rate n (1..2): the 4-byte real.
  double Rate(int n) const;
  // The 19-character detail text with every zero byte shown as a blank.
  std::string Text() const;
  // Something to show: a text that is not all blank, an amount that is not
  // zero or a word that is not zero.
  bool HoldsSomething() const;
};

// The detail area of a stored area A of the account numbered
// `account_number`; a kind byte beyond 42 (a damaged record) reads as 0, no
// detail. The amounts of numbers 10000..29999 read negated; the rates keep
// their stored signs (see WithHoldingSigns).
DetailArea DetailOf(const AccountDetail& stored, int account_number);

// The detail area of account `index` (record index + 2). Income and expense
// accounts, the net-income totals record and indexes outside the file have
// none: every field 0, text blank, kind 0. Reads through the account file's
// retry loop and fills the shared account members as every account read
// does (`AccountKind` with the byte as stored).
DetailArea ReadDetail(AccountFile& file, int index);

// Liabilities hold their price and quantity with the stored sign of their
// balances: the reports that value holdings (Schedule D, the securities
// analysis) negate both rates of an account numbered 10000..19999.
DetailArea WithHoldingSigns(DetailArea area, int account_number);

}  // namespace tw::files
