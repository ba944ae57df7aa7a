// Tallywick acctinfo: the tax codes of categories and accounts.
// A category or an account is chosen by name (the lines of the chart in
// chart order), then its tax line by name from the table of the income-tax
// reports; the code goes into the line of the chart of accounts.
#include <string>
#include <vector>

#include "acctinfo/fields.h"
#include "acctinfo/screens.h"
#include "framework/forms/field.h"
#include "framework/books/account_edit.h"
#include "framework/books/chart.h"
#include "framework/books/tax_lines.h"
#include "framework/screen/basic.h"
#include "framework/screen/chooser.h"
#include "framework/text/text.h"

namespace tw::acctinfo {

namespace {

constexpr int kLineRow = 10, kNowRow = 12, kTaxRow = 14;
constexpr std::string_view kNoTaxLine = "(No tax line)";

struct ChartLines {
  std::vector<int> lines;          // outline line numbers of categories and accounts
  std::vector<std::string> names;  // their names, 26 characters
  std::vector<int> codes;          // their tax codes
};

ChartLines Lines(Session& s) {
  books::LoadOptions options;
  options.transactions = false;
  const books::Books books = books::LoadBooks(s, options);
  const std::vector<std::string> headings = books::HeadingNames(s, books.outline);
  ChartLines out;
  const files::Outline& o = books.outline;
  for (int k = 1; k <= o.Count(); ++k) {
    const int level = o.Level(k);
    if (level != files::kCategoryLevel && level != files::kAccountLevel) continue;
    out.lines.push_back(k);
    out.names.push_back(level == files::kAccountLevel ? books.Account(o.reference[static_cast<size_t>(k)]).name
                                                      : headings[static_cast<size_t>(k)]);
    out.codes.push_back(o.TaxCode(k));
  }
  return out;
}

// The codes that have a name, in code order, after "(No tax line)".
struct TaxChoices {
  std::vector<int> codes{0};
  std::vector<std::string> names{std::string(kNoTaxLine)};
  TaxChoices() {
    for (int c = 1; c <= books::kTaxCodes; ++c)
      if (!books::TaxLineName(c).empty()) {
        codes.push_back(c);
        names.emplace_back(books::TaxLineName(c));
      }
  }
};

std::string NameOf(int code) {
  if (code == 0) return std::string(kNoTaxLine);
  const std::string_view name = books::TaxLineName(code);
  return name.empty() ? "Code " + std::to_string(code) : std::string(name);
}

}  // namespace

void TaxCodeScreen(Session& s) {
  static const TaxChoices choices;
  for (;;) {
    const ChartLines chart = Lines(s);
    Frame(s);
    if (chart.lines.empty()) {
      Notice(s, "Your chart of accounts has no categories or accounts.");
      screen::LastMenuWait(s);
      return;
    }
    screen::IndexChooserTexts line_texts;
    line_texts.row = kLineRow;
    line_texts.prompt_column = 2;
    line_texts.prompt = "Category or account:";
    line_texts.field_column = 23;
    line_texts.not_found = " NOT found";
    const std::optional<int> pos = screen::ChooseFromIndex(s, chart.names, line_texts);
    if (!pos) return;
    const size_t at = static_cast<size_t>(*pos - 1);
    screen::Normal(s);
    screen::PrintAt(s, kNowRow, 2, "Tax line now:        " + NameOf(chart.codes[at]));
    screen::IndexChooserTexts tax_texts;
    tax_texts.row = kTaxRow;
    tax_texts.prompt_column = 2;
    tax_texts.prompt = "New tax line:";
    tax_texts.field_column = 23;
    tax_texts.not_found = " Tax line NOT found";
    size_t initial = 0;
    for (size_t i = 0; i < choices.codes.size(); ++i)
      if (choices.codes[i] == chart.codes[at]) initial = i + 1;
    screen::IndexFieldOptions options;
    options.initial = static_cast<int>(initial);
    const screen::IndexChoice c = screen::ChooseInIndex(s, choices.names, tax_texts, options);
    if (c.key == s.state.LastMenuKey.key || c.position < 1) continue;
    const int code = choices.codes[static_cast<size_t>(c.position - 1)];
    try {
      books::WriteTaxCode(s, chart.lines[at], code);
      Notice(s, text::TrimRight(chart.names[at]) + ": " + NameOf(code) + " is saved.");
      screen::LastMenuWait(s);
    } catch (const books::EditRefused& e) {
      forms::Refuse(s, RefusalText(e.what()));
    }
  }
}

}  // namespace tw::acctinfo
