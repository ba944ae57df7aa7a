// Tallywick framework: the detail area of an asset or liability account.
#include "framework/files/detail.h"

#include <algorithm>

namespace tw::files {

Int DetailArea::Word(int n) const {
  switch (n) {
    case 1: return stored.word1;
    case 2: return stored.date2;
    case 3: return stored.date3;
    case 4: return stored.date4;
    default: return 0;
  }
}

double DetailArea::Amount(int n) const {
  const double v = n == 1 ? stored.amount1 : n == 2 ? stored.amount2 : n == 3 ? stored.amount3 : 0;
  return v == 0 ? 0 : amount_sign * v;  // no -0 to format
}

double DetailArea::Rate(int n) const {
  switch (n) {
    case 1: return stored.rate1;
    case 2: return stored.rate2;
    default: return 0;
  }
}

std::string DetailArea::Text() const {
  std::string text = stored.text;
  text.resize(kDetailTextLength, '\0');
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

bool DetailArea::HoldsSomething() const {
  if (Text().find_first_not_of(' ') != std::string::npos) return true;
  for (int n = 1; n <= 3; ++n)
    if (!IsZeroAmount(Amount(n))) return true;
  for (int n = 1; n <= 4; ++n)
    if (Word(n) != 0) return true;
  return false;
}

DetailArea DetailOf(const AccountDetail& stored, int account_number) {
  DetailArea area{stored, IsSignAdjusted(account_number) ? -1.0 : 1.0};
  if (area.stored.kind < 0 || area.stored.kind > kMaxAccountKind) area.stored.kind = 0;
  return area;
}

DetailArea ReadDetail(AccountFile& file, int index) {
  // Mode 2 reads number, name and area A; an account with a budget area
  // leaves the detail at its default (zeros, kind 0).
  const AccountFigures figures = file.Read(index, 2, 0, 12);
  return DetailOf(figures.detail, figures.number);
}

DetailArea WithHoldingSigns(DetailArea area, int account_number) {
  if (account_number >= 10000 && account_number <= 19999) {
    area.stored.rate1 = -area.stored.rate1;
    area.stored.rate2 = -area.stored.rate2;
  }
  return area;
}

}  // namespace tw::files
