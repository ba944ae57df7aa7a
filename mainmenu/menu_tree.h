// Tallywick mainmenu: the master menu tree.
// Captions and description lines by entry number (0..61), the twelve menus
// with the menus their entries open, the lookup from a final entry to the
// module that serves it, and the account kinds of the account chooser. The
// fixed texts are constexpr data; MenuTexts holds what is rebuilt at run
// time (the captions that carry the active month, the equity account's
// name, the first transaction status) and the menu strings of the edition.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/screen/menu.h"
#include "framework/state/session.h"

namespace tw::mainmenu {

inline constexpr int kEntryCount = 62;  // entry numbers 0..61
inline constexpr int kMenuCount = 12;   // menus 0..11
inline constexpr int kLeafMenu = 6;

// Entry numbers the code names.
namespace item {
inline constexpr int kTransactions = 2;
inline constexpr int kSwap = 3;
inline constexpr int kAutomaticReports = 4;
inline constexpr int kExit = 6;
inline constexpr int kEnterTransactions = 12;
inline constexpr int kReviewTransactions = 13;
inline constexpr int kSelectMonth = 14;
inline constexpr int kPrintChecks = 16;
inline constexpr int kReconcile = 17;
inline constexpr int kCreateDif = 18;
inline constexpr int kOtherAccounts = 27;
inline constexpr int kEquity = 39;
inline constexpr int kSelectStatus = 47;
inline constexpr int kAllAccounts = 53;
inline constexpr int kTransactionEntries = 57;
inline constexpr int kByPayee = 58;
inline constexpr int kByAccount = 59;
}  // namespace item

// The position of the status letter in the caption of entry 47 (0-based).
inline constexpr size_t kStatusLetterAt = 27;
// The first transaction statuses the chooser steps through.
inline constexpr std::string_view kStatusChoices = "COPEF";

struct EntryText {
  std::string_view caption;
  std::string_view line1;
  std::string_view line2;
};
// By entry number; the captions of 12, 13, 17 and 39 are built at run time.
extern const std::array<EntryText, kEntryCount> kEntryTexts;

// One entry of a menu: its entry number and the menu it opens.
struct MenuItem {
  int entry;
  int opens;
};
// The entries of menu m as the professional edition shows them.
std::span<const MenuItem> MenuItemsOf(int menu);
// Whether the entry is left out when TestMode and Edition are both 0.
bool ProfessionalOnly(int entry);

// The module that serves a final entry.
struct Lookup {
  int module = 0;
  int position = 0;  // GroupPosition: 1-based place of the key in its group
};
// Searches the groups in order for the three-character key of `key_entry`;
// the configuration and transaction groups only when `with_transaction_groups`.
std::optional<Lookup> FindModule(int key_entry, bool with_transaction_groups);

// Whether an account number belongs to the account kind of entry `kind`
// (false for an entry that is not an account kind).
bool KindAccepts(int kind, int account_number);

// The captions, descriptions and menu strings handed to the menu engine.
// The engine keeps spans over this object's arrays, so it must outlive the
// engine and stay where it is.
class MenuTexts {
 public:
  MenuTexts();
  MenuTexts(const MenuTexts&) = delete;
  MenuTexts& operator=(const MenuTexts&) = delete;

  // Menu strings of the edition: the personal edition (TestMode and Edition
  // both 0) leaves out Data Diskette Swap, Create DIF Files and Automatic
  // Reports.
  void BuildMenus(bool personal);
  // Entries 12, 13 and 17 with the full name of the active month.
  void BuildMonthCaptions(const SharedState& state);
  void SetCaption(int entry, std::string caption);
  // The letter between the parentheses of entry 47.
  char StatusLetter() const;
  void SetStatusLetter(char letter);

  std::string_view Caption(int entry) const;
  screen::MenuTables Tables() const;

 private:
  void Refresh();

  std::array<std::string, kEntryCount> captions_;
  std::array<std::string, kMenuCount> items_, links_;
  std::array<std::string_view, kEntryCount> caption_views_{}, line1_views_{}, line2_views_{};
  std::array<std::string_view, kMenuCount> item_views_{}, link_views_{};
};

// A number right-aligned in `width` characters as the old number printer
// does it: a sign position (blank or "-") in front of the digits, blanks in
// front, the rightmost characters kept.
std::string RightAligned(long value, size_t width);

}  // namespace tw::mainmenu
