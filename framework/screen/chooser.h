// Tallywick framework: the type-or-scan chooser over an alphabetical index.
// A name field on one row: the user types the beginning of a name and Enter
// takes the first name in index order that begins with it, or scans the
// index with Scan Left and Scan Right (wrapping round) and takes the name
// shown. The account chooser of the account reports and the payee/payor
// prompt of the listings are this one dialogue with their own texts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/state/session.h"

namespace tw::screen {

struct IndexChooserTexts {
  int row = 19;
  int prompt_column = 20;
  std::string prompt = "Account:";
  int field_column = 29;                         // a 26-character field in bar colours
  std::string not_found = " Account NOT found";  // shown after a typed name that matches nothing
  std::string accept = " Accept";                // the Enter key's hint
  std::string last_menu = " Menu";               // the Last Menu key's hint (an entry form: " Last Field")
};

// The chooser as a field of an entry form: the position on view at the
// start (0 none), whether Enter with nothing typed or shown takes no entry
// at all, and further keys that end the chooser like Enter.
struct IndexFieldOptions {
  int initial = 0;
  bool none_allowed = false;
  std::vector<std::string> accept_keys;
  // A typed name that matches nothing ends the chooser (IndexChoice::unmatched)
  // instead of being refused, so the caller can offer to add it.
  bool return_unmatched = false;
  // A text for each name (a payee's for/from text, so that two payees of one
  // name can be told apart), shown at detail_row/detail_column while its
  // name is on view; none: nothing.
  std::vector<std::string> details;
  int detail_row = 0, detail_column = 0;
};
// The chosen position (0: none) and the key that ended the chooser: Enter,
// Last Menu (position 0) or one of the accept keys.
struct IndexChoice {
  int position = 0;
  std::string key;
  std::string unmatched;  // with return_unmatched: the name typed that matched nothing
};
IndexChoice ChooseInIndex(Session& s, std::span<const std::string> names, const IndexChooserTexts& texts,
                          const IndexFieldOptions& options);
// The same with the field options but no choice of none (a report's prompt):
// the position, nullopt on Last Menu.
std::optional<int> ChooseFromIndex(Session& s, std::span<const std::string> names, const IndexChooserTexts& texts,
                                   const IndexFieldOptions& options);

// `names` are the index entries' names in index order. Returns the position
// (1..N) of the chosen entry, nullopt when the user leaves with Last Menu.
// A typed name that matches nothing is shown with the not-found text, beeps
// and clears the typing; Enter with nothing typed or shown beeps.
std::optional<int> ChooseFromIndex(Session& s, std::span<const std::string> names, const IndexChooserTexts& texts = {});

}  // namespace tw::screen
