// Tallywick framework: choosing an account or a payee/payor by name.
#include "framework/books/choosers.h"

#include <algorithm>

namespace tw::books {

namespace {

// Entries 1..N of an index list (element 0 the count).
std::vector<int> Entries(const std::vector<Int>& list) {
  const int n = std::max(0, std::min<int>(list.empty() ? 0 : list[0], static_cast<int>(list.size()) - 1));
  return std::vector<int>(list.begin() + 1, list.begin() + 1 + n);
}

std::optional<int> Choose(Session& s, const IndexNames& index, const screen::IndexChooserTexts& texts) {
  const std::optional<int> pos = screen::ChooseFromIndex(s, index.names, texts, index.details);
  if (!pos) return std::nullopt;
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
    out.names.push_back(p ? p->name : std::string(26, ' '));
    out.details.push_back(p ? p->for_text : std::string(13, ' '));
  }
  return out;
}

std::optional<int> ChooseAccount(Session& s, const Books& books, const screen::IndexChooserTexts& texts) {
  return Choose(s, AccountIndexNames(s.state, books), texts);
}

std::optional<int> ChoosePayee(Session& s, const Books& books, const screen::IndexChooserTexts& texts) {
  return Choose(s, PayeeIndexNames(s.state, books), texts);
}

}  // namespace tw::books
