// Tallywick acctinfo: new prices of the marketable securities.
// The securities (kinds 7-11 and 24) in chart order, a page of them at a
// time: name, quantity, then the price and the valuation date as fields.
// Prices and quantities are shown as the Marketable Securities Analysis
// values them (a liability's negated).
#include <algorithm>
#include <string>
#include <vector>

#include "acctinfo/fields.h"
#include "acctinfo/screens.h"
#include "framework/forms/field.h"
#include "framework/books/account_edit.h"
#include "framework/files/encoding.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"

namespace tw::acctinfo {

namespace {

constexpr int kHeadRow = 8;
constexpr int kFirstRow = 10;
constexpr size_t kPerPage = 11;  // rows 10-20
constexpr int kNameCol = 1, kQuantityCol = 29, kPriceCol = 40, kPriceWidth = 8, kDateCol = 52;

using books::Holding;

std::string Problem(size_t i, std::string_view t) {
  if (i % 2 == 1) return books::DetailDate(t) ? std::string() : std::string(" DATE NOT VALID: Mmm dd yy ");
  const std::optional<double> v = FigureValue(t);
  if (!v) return " PRICE NOT VALID ";
  try {
    files::DoubleToMbf(*v);
  } catch (const files::EncodingError&) {
    return " PRICE TOO LARGE TO BE STORED ";
  }
  return {};
}

// One page: true when saved or left without a change, false on Last Menu
// from its first field.
bool Page(Session& s, const std::vector<Holding>& page) {
  ClearRows(s, kHeadRow, 22);
  screen::PrintAt(s, kHeadRow, kNameCol, "Security");
  screen::PrintAt(s, kHeadRow, kQuantityCol, "Quantity");
  screen::PrintAt(s, kHeadRow, kPriceCol + 3, "Price");
  screen::PrintAt(s, kHeadRow, kDateCol, "Valuation Date");
  std::vector<FormField> fields;
  for (size_t i = 0; i < page.size(); ++i) {
    const int row = kFirstRow + static_cast<int>(i);
    screen::PrintAt(s, row, kNameCol, page[i].name);
    screen::PrintAt(s, row, kQuantityCol, report::Figure(page[i].quantity));
    fields.push_back({row, kPriceCol, kPriceWidth, FieldKind::kFigure, FigureText(page[i].price)});
    fields.push_back({row, kDateCol, 9, FieldKind::kDate, page[i].date ? files::DateText(page[i].date) : ""});
  }
  for (;;) {
    if (EditForm(s, fields, Problem, " Save Prices") == FormEnd::kLeave) return false;
    std::vector<books::PriceUpdate> updates;
    for (size_t i = 0; i < page.size(); ++i) {
      const double price = FigureValue(fields[2 * i].text).value_or(0);
      const Int date = books::DetailDate(fields[2 * i + 1].text).value_or(0);
      if (price != page[i].price || date != page[i].date) updates.push_back({page[i].index, price, date});
    }
    try {
      books::WritePrices(s, updates);
      s.files().CloseAll();
      return true;
    } catch (const books::EditRefused& e) {
      forms::Refuse(s, RefusalText(e.what()));
    }
  }
}

}  // namespace

void SecuritiesScreen(Session& s) {
  books::LoadOptions options;
  options.transactions = false;
  const std::vector<Holding> holdings = books::Holdings(books::LoadBooks(s, options));
  Frame(s);
  if (holdings.empty()) {
    Notice(s, "There are no marketable securities in your chart of accounts.");
    screen::LastMenuWait(s);
    return;
  }
  for (size_t first = 0; first < holdings.size(); first += kPerPage) {
    const std::vector<Holding> page(holdings.begin() + static_cast<long>(first),
                                    holdings.begin() + static_cast<long>(std::min(holdings.size(), first + kPerPage)));
    if (!Page(s, page)) return;
  }
  Notice(s, "The prices are saved.");
  screen::LastMenuWait(s);
}

}  // namespace tw::acctinfo
