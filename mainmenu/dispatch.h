// Tallywick mainmenu: the master menu loop and the dispatch to modules.
#pragma once

#include <optional>
#include <string>

#include "framework/screen/menu.h"
#include "framework/state/session.h"
#include "mainmenu/run.h"

namespace tw::mainmenu {

// What a final entry of the menu tree hands over, before the account choice.
struct HandOver {
  int module = 0;
  int group_position = 0;
  int function_code = 0;
  int parent = 0;                     // P after the kinds under Other Accounts took G's place
  std::string item_caption;
  std::optional<TxnAction> transaction_action;  // unset: TransactionAction keeps its value
  bool choose_account = false;
};
// The hand-over of entry E chosen under P and G (0 where there is none);
// nullopt for an entry no module serves.
std::optional<HandOver> PlanHandOver(const MenuTexts& texts, const std::string& full_month_names, int e, int p, int g);

// Runs the menu engine and acts on every choice. Returns only after a Data
// Diskette Swap has started the next diskette; everything else ends in a
// module switch or the end of the run.
void MasterMenu(Session& s, Run& run);

}  // namespace tw::mainmenu
