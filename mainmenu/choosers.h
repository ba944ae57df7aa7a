// Tallywick mainmenu: the account chooser and the first-status chooser.
#pragma once

#include <vector>

#include "framework/state/session.h"
#include "mainmenu/run.h"

namespace tw::mainmenu {

struct Candidate {
  int index;   // account index
  int number;  // account number
};
// The accounts of kind `kind` (an account-kind entry) from the outline,
// balance-sheet lines only, in alphabetical order (the account index list;
// accounts it does not list follow in outline order).
std::vector<Candidate> AccountCandidates(Session& s, int kind);

// Lets the user pick an account of the kind; true with CurrentAccount set,
// false when the user gave up with the Last Menu key.
bool ChooseAccount(Session& s, Run& run, int kind);

// Entry 47: steps the first transaction status through C, O, P, E and F;
// every step stores the letter in DefaultStatus and in the caption.
void ChooseStatus(Session& s, Run& run);

}  // namespace tw::mainmenu
