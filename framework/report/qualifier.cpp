// Tallywick framework: the account qualifier.
#include "framework/report/qualifier.h"

#include "framework/screen/basic.h"
#include "framework/screen/input.h"

namespace tw::report {

using namespace screen;

namespace {
constexpr std::string_view kQualifiedBy = "Accounts Qualified by  /";
constexpr std::string_view kPrompt = "Enter Your Account Qualifier: /";
constexpr int kPromptRow = 20;
constexpr int kPromptCol = 20;
// The 31-character prompt starts at column 20 and ends at column 50, so the field follows its
// slash directly; a change to the prompt text or kPromptCol must move this too.
constexpr int kFieldCol = 51;
constexpr int kFrameRow = 7;
}  // namespace

bool QualifierOffered(const SharedState& state) { return !IsPersonal(state); }

bool AccountQualifies(std::string_view qualifier, std::string_view account_name) {
  if (qualifier.empty()) return true;
  // The first slash alone counts: with qualifier "NY", "Rent/NY1" matches, while "Rent/LA/NY" is
  // compared from "LA" and does not.
  const size_t slash = account_name.find('/');
  if (slash == std::string_view::npos) return false;
  return account_name.substr(slash + 1).starts_with(qualifier);
}

bool AccountQualifies(const SharedState& state, std::string_view account_name) {
  return AccountQualifies(state.AccountQualifier, account_name);
}

std::string QualifierLine(const SharedState& state) {
  if (state.AccountQualifier.empty()) return {};
  // A 6-character qualifier with the 24-character label gives 40 - 30 / 2 = 25 leading blanks.
  const int lead = 40 - static_cast<int>(state.AccountQualifier.size() + kQualifiedBy.size()) / 2;
  return std::string(static_cast<size_t>(lead > 0 ? lead : 0), ' ') + std::string(kQualifiedBy) +
         state.AccountQualifier;
}

void ShowQualifierLine(Session& s) {
  const std::string line = QualifierLine(s.state);
  if (line.empty()) return;
  Normal(s);
  PrintAt(s, kFrameRow, 1, line.substr(0, 79));
}

QualifierChoice ChooseQualifier(Session& s) {
  SharedState& st = s.state;
  Normal(s);
  PrintAt(s, kPromptRow, kPromptCol, kPrompt);
  st.FieldLength = static_cast<Int>(kQualifierLength);
  const std::string current = st.AccountQualifier.substr(0, kQualifierLength);
  const LineEditResult edit = LineEdit(s, kPromptRow, kFieldCol, current, true);
  Normal(s);
  PrintAt(s, kPromptRow, 1, std::string(79, ' '));
  // Cancelling is checked before AccountQualifier is written, so the qualifier in force survives;
  // the prompt row is blanked either way.
  if (edit.key == st.LastMenuKey.key) return QualifierChoice::kCancelled;
  // Trailing blanks would count in the exact prefix comparison, so they are dropped; an entry of
  // blanks alone becomes empty, which removes the qualifier.
  std::string value = edit.value.substr(0, kQualifierLength);
  while (!value.empty() && value.back() == ' ') value.pop_back();
  st.AccountQualifier = value;
  return QualifierChoice::kAccepted;
}

}  // namespace tw::report
