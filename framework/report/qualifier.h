// Tallywick framework: the account qualifier.
// Reports can be restricted to the accounts whose names carry "/" followed
// by a short code. The qualifier lives in AccountQualifier, so every report
// module starts with the one last chosen.
#pragma once

#include <string>
#include <string_view>

#include "framework/state/session.h"

namespace tw::report {

inline constexpr std::string_view kQualifierCaption = "Choose or Remove Account Qualifier";
inline constexpr size_t kQualifierLength = 24;

// The menu entry is offered only in the Professional edition or test mode.
bool QualifierOffered(const SharedState& state);

// True when no qualifier is chosen, or when the text after the account
// name's first "/" begins with the qualifier (exact comparison).
bool AccountQualifies(std::string_view qualifier, std::string_view account_name);
bool AccountQualifies(const SharedState& state, std::string_view account_name);

// The menu frame's row-7 line while a qualifier is set ("Accounts Qualified
// by  /" + qualifier, centred by leading blanks); empty when none.
std::string QualifierLine(const SharedState& state);
// Prints that line at row 7, column 1, when a qualifier is set.
void ShowQualifierLine(Session& s);

// "Enter Your Account Qualifier: /" at row 20. kAccepted (Enter) means the
// qualifier was set or removed: the module forgets its gathered totals and
// report titles so the next report recomputes them.
enum class QualifierChoice { kCancelled, kAccepted };
QualifierChoice ChooseQualifier(Session& s);

// Tells a module that the qualifier changed since it last gathered figures
// (by the menu entry or by an automatic report).
class QualifierWatch {
 public:
  // True once after every change; the first call after construction tells
  // whether figures have been gathered for the current qualifier at all.
  bool Changed(const SharedState& state) {
    if (seen_ && last_ == state.AccountQualifier) return false;
    seen_ = true;
    last_ = state.AccountQualifier;
    return true;
  }
  void Forget() { seen_ = false; }

 private:
  bool seen_ = false;
  std::string last_;
};

}  // namespace tw::report
