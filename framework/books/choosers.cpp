// Tallywick framework: choosing an account or a payee/payor by name.
#include "framework/books/choosers.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "framework/text/text.h"

namespace tw::books {

namespace {

// Entries 1..N of an index list (element 0 the count).
std::vector<int> Entries(const std::vector<Int>& list) {
  // The stored count is not relied on alone: a count of 50 in a list of 40 elements gives 39
  // entries, and a negative count gives none.
  const int n = std::max(0, std::min<int>(list.empty() ? 0 : list[0], static_cast<int>(list.size()) - 1));
  return std::vector<int>(list.begin() + 1, list.begin() + 1 + n);
}

// Names and entries must run in parallel, because the chooser answers with a position in the
// names, which is turned into the entry at the same place.
std::optional<int> Choose(Session& s, const IndexNames& index, const screen::IndexChooserTexts& texts,
                          const screen::IndexFieldOptions& options = {}) {
  const std::optional<int> pos = screen::ChooseFromIndex(s, index.names, texts, options);
  if (!pos) return std::nullopt;
  // Positions count from 1, so position 1 is entries[0].
  return index.entries[static_cast<size_t>(*pos - 1)];
}

}  // namespace

IndexNames AccountIndexNames(const SharedState& state, const Books& books) {
  IndexNames out;
  out.entries = Entries(state.AccountList);
  for (int index : out.entries) out.names.push_back(books.Account(index).name);
  return out;
}

IndexNames PayeeIndexNames(const SharedState& state, const Books& books) {
  IndexNames out;
  out.entries = Entries(state.PayeeList);
  for (int entry : out.entries) {
    const files::PayeeRecord* p = books.Payee(entry, state.PayeeFlagOffset);
    // A missing record still adds a name and a detail; skipping it would shift every later
    // position onto the wrong entry.
    out.names.push_back(p ? p->name : std::string(26, ' '));
    out.details.push_back(p ? PayeeDetail(*p) : std::string());
  }
  return out;
}

std::string PayeeDetail(const files::PayeeRecord& p) {
  static constexpr std::array<std::string_view, 3> kLabels = {"For:", "From:", "For/From:"};
  const std::string for_text = text::TrimRight(p.for_text);
  if (for_text.empty()) return {};
  // The clamp keeps the label lookup inside the table: kind 0 reads as 1 (\"For:\"), kind 7 as 3
  // (\"For/From:\").
  return std::string(kLabels[static_cast<size_t>(std::clamp(p.flags.kind, 1, 3) - 1)]) + " " + for_text;
}

std::optional<int> ChooseAccount(Session& s, const Books& books, const screen::IndexChooserTexts& texts) {
  return Choose(s, AccountIndexNames(s.state, books), texts);
}

std::optional<int> ChoosePayee(Session& s, const Books& books, const screen::IndexChooserTexts& texts) {
  // Built once, so the details shown and the entry returned come from the same list.
  const IndexNames index = PayeeIndexNames(s.state, books);
  screen::IndexFieldOptions options;
  options.details = index.details;
  options.detail_row = texts.row + 1;
  options.detail_column = texts.field_column;
  return Choose(s, index, texts, options);
}

}  // namespace tw::books
