// txnrpt: the heading table of the listings.
#include "txnrpt/headings.h"

#include <algorithm>
#include <cmath>

#include "framework/dates/dates.h"
#include "framework/report/headings.h"
#include "framework/report/line.h"
#include "framework/report/register_captions.h"
#include "framework/text/text.h"
#include "txnrpt/listing.h"

namespace tw::txnrpt {

namespace {

using report::CentreOn;
using report::Line;
using text::TrimRight;

constexpr std::string_view kAmountRule = "---- AMOUNT ----";
// The blank start of this caption and of the two below leaves room for the reference heading that
// SetRegisterHeadings lays over column 1.
constexpr std::string_view kDistributionColumns = "         DATE            PAYEE/PAYOR      STATUS";
constexpr std::string_view kStatusColumns =
    "         DATE        PAYEE/PAYOR         STATUS   Deposit  Charge     TOTAL";
constexpr std::string_view kPayeeColumns = "        DATE";

}  // namespace

// Run this before SetRegisterHeadings: the assign empties the whole table, so lines set for a
// register earlier would be lost. The layouts refer to entries by their heading:: number, and an
// entry that nothing fills stays an empty string.
void BuildHeadings(Session& s, report::Report& r, const Selection& sel) {
  const SharedState& st = s.state;
  auto& h = r.Headings;
  h.assign(heading::kCount, std::string());
  h[heading::kToday] = report::TodayLine(st, 79);
  h[heading::kUser] = report::UserLine(st, 38);
  std::string title = sel.title;
  // Only the part of the title before the first run of two blanks goes into the heading.
  if (const size_t cut = title.find("  "); cut != std::string::npos) title.resize(cut);
  h[heading::kTitle] = CentreOn(39, title + " ");
  h[heading::kRegisterAmount] = std::string(49, ' ') + std::string(kAmountRule);
  h[heading::kDistributionAmount] = std::string(50, ' ') + std::string(kAmountRule);
  h[heading::kLegendRule] = std::string(17, '-');
  h[heading::kLegend1] = "STATUS:C-Cleared  E-Electronic Payment, F-Future Transaction, O-Outstanding,";
  h[heading::kLegend2] = std::string(7, ' ') + "P-Check to be Printed, R-Check Printed, T-Transmitted, V-Void";
  report::SetTerminatedFooter(r, kAbandonLayout, heading::kAsterisks, heading::kWarning, heading::kIncomplete);
  const std::string range = report::RangeText(st, sel.first, sel.last);
  h[heading::kRange] = CentreOn(39, range);
  // The rule is four dashes longer than the range text, so a range of 20 characters gets 24
  // dashes.
  h[heading::kRangeRule] = CentreOn(37, std::string(range.size() + 4, '-'));
  h[heading::kRule] = std::string(79, '-');
  if (sel.mode == Mode::kPayee) {
    // The kind is clamped so that a damaged or unset value still picks one of the three labels.
    // Kind 2 takes the nine characters from offset 9, "    From:", which become "From:" once the
    // leading blanks are dropped.
    const int kind = std::clamp(sel.payee_record.flags.kind, 1, 3);
    const std::string label = TrimRight(kKindLabels.substr(static_cast<size_t>(9 * (kind - 1)), 9));
    std::string_view trimmed = label;
    // For an all-blank label the search returns npos; taking the smaller of that and the size
    // keeps remove_prefix within the view.
    trimmed.remove_prefix(std::min(trimmed.find_first_not_of(' '), trimmed.size()));
    h[heading::kPayeeName] = CentreOn(38, TrimRight(sel.payee_record.name) + " " + std::string(trimmed) +
                                              TrimRight(sel.payee_record.for_text));
  }

  // The payee and status listings set no later-page layout, so one left from an earlier listing
  // has to be cleared here.
  r.LaterPageHeadingLayout.clear();
  switch (sel.listing) {
    case listing::kDistributions:
      // The first number of a layout counts the entries after it. Here 10 entries end with 27, the
      // beginning balance; the later-page layout has 9 and leaves that line out.
      r.HeadingLayout = std::string(kDistributionLayout);
      r.LaterPageHeadingLayout = std::string(kDistributionLaterLayout);
      break;
    case listing::kByPayee:
    case listing::kByPayor:
      r.HeadingLayout = std::string(kPayeeLayout);
      break;
    case listing::kByStatus:
      r.HeadingLayout = std::string(kStatusLayout);
      break;
    default:
      r.HeadingLayout = std::string(kRegisterLayout);
      r.LaterPageHeadingLayout = std::string(kRegisterLaterLayout);
      break;
  }
  // A count of zero: no heading entries are named for the footer.
  r.FooterLayout = "  0";
}

// Fills only the entries that change with the account, so it can be called again for each
// register. `begin` is expected with its sign already adjusted, as ReadAccount gives it.
void SetRegisterHeadings(report::Report& r, const Selection& sel, int number, const std::string& name, double begin) {
  const report::RegisterCaptions c(number);
  auto& h = r.Headings;
  h[heading::kAccount] = CentreOn(39, name);
  h[heading::kRegisterColumns] = books::RegisterColumns(c);
  h[heading::kDistributionColumns] = TrimRight(Line()
                                         .Put(1, kDistributionColumns)
                                         .Put(1, c.ReferenceHeading())
                                         .Put(51, c.MoneyInHeading())
                                         .Put(59, c.MoneyOutHeading())
                                         .Put(68, "DISTRIBUTION")
                                         .Text());
  h[heading::kStatusColumns] = TrimRight(Line()
                                   .Put(1, kStatusColumns)
                                   .Put(1, c.ReferenceHeading())
                                   .Put(50, c.MoneyInHeading())
                                   .Put(59, c.MoneyOutHeading())
                                   .Text());
  h[heading::kPayeeColumns] = TrimRight(Line()
                                  .Put(1, kPayeeColumns)
                                  .Put(1, c.ReferenceHeading())
                                  .Put(29, sel.listing == listing::kByPayor ? "PAYOR" : "PAYEE")
                                  .Put(51, c.MoneyInHeading())
                                  .Put(59, c.MoneyOutHeading())
                                  .Put(68, "DISTRIBUTION")
                                  .Text());
  // 22 characters of text and 43 blanks put the figure at column 66, where the summary of the
  // register listings also prints the ending balance.
  h[heading::kBeginning] = "     BEGINNING BALANCE" + std::string(43, ' ') + Amount9(begin);
  // The figure is printed without its sign; the column tells the side instead, 53 for money out
  // and 46 for money in.
  h[heading::kBeginningAt] =
      TrimRight(Line().Put(6, "BEGINNING BALANCE").Put(OnMoneyOutSide(number, begin) ? 53 : 46, Amount9(std::fabs(begin))).Text());
}

}  // namespace tw::txnrpt
