// tallywick-disk import: a bank statement (OFX, QFX or CSV with a rules
// file) into a register account of a data diskette, for scripts. Nobody
// chooses here: a line that no rule, payee or earlier transaction places is
// listed and skipped, or posted to the `unmatched` account when one is
// named. Duplicates and lines outside the data year are listed and skipped.
// Everything else is posted as one all-or-nothing change.
#pragma once

#include <iosfwd>
#include <string>

namespace tw::disktool {

struct ImportRequest {
  std::string dir, account, file, rules, unmatched;
};

// Exit status: 0 everything placed was posted (duplicates and lines
// outside the data year aside); 10 + n when n lines had no account and
// were skipped (n above 100 reads as 100); 1 nothing posted: a statement
// that does not read (its line named), an account not there, a posting
// refused, the diskette in use or damaged.
int Import(const ImportRequest& request, std::ostream& out, std::ostream& err);

}  // namespace tw::disktool
