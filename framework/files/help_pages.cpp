// Tallywick framework: the standard help pages.
#include "framework/files/help_pages.h"

#include <algorithm>
#include <map>

#include "framework/files/records.h"
#include "framework/screen/help.h"

namespace tw::files {

namespace {

// Colour routines of the help viewer.
constexpr int kNormal = 1;
constexpr int kKeyLabel = 4;
constexpr int kBright = 6;

// The keys as the launcher labels them by default, each shown as
// "(" label ")" in the key-label colour.
constexpr const char* kEnterLabel = "(\x11\xc4\xd9)";
constexpr const char* kLastMenuLabel = "(Esc)";
constexpr const char* kUpLabel = "( \x18 )";
constexpr const char* kDownLabel = "( \x19 )";
constexpr const char* kLeftLabel = "(\x11\xc4\xc4)";
constexpr const char* kRightLabel = "(\xc4\xc4\x10)";

class PageWriter {
 public:
  explicit PageWriter(int page) { page_.page = page; }
  PageWriter& Title(int row, const std::string& text) {
    return Put(row, 41 - static_cast<int>(text.size()) / 2, kBright, text);
  }
  PageWriter& Text(int row, int column, const std::string& text) { return Put(row, column, kNormal, text); }
  PageWriter& Key(int row, int column, const std::string& label, const std::string& text) {
    Put(row, column, kKeyLabel, label);
    return Put(row, column + static_cast<int>(label.size()) + 1, kNormal, text);
  }
  HelpPageText Done() { return page_; }

 private:
  PageWriter& Put(int row, int column, int colour, const std::string& text) {
    page_.items.push_back({row, column, colour, text});
    return *this;
  }
  HelpPageText page_;
};

HelpPageText ActiveMonthPage() {
  return PageWriter(screen::help_topic::kActiveMonth)
      .Title(3, "Selecting Another Month")
      .Text(5, 6, "The active month is the month you work with. New transactions are")
      .Text(6, 6, "entered in it, and the reports start from it until you choose another.")
      .Text(7, 6, "The twelve months of your data year are listed; the active month is")
      .Text(8, 6, "marked \"Active\".")
      .Key(10, 10, kUpLabel, "Move the highlight to the month before")
      .Key(11, 10, kDownLabel, "Move the highlight to the month after")
      .Key(12, 10, kEnterLabel, "Make the highlighted month the active month")
      .Key(13, 10, kLastMenuLabel, "Return to the menu and keep the active month")
      .Text(15, 6, "In Expert Mode you may also type the first three letters of a month")
      .Text(16, 6, "and press")
      .Key(16, 16, kEnterLabel, "to choose it at once.")
      .Done();
}

HelpPageText TransactionStatusPage() {
  return PageWriter(screen::help_topic::kTransactionStatus)
      .Title(3, "Selecting the Transaction Status")
      .Text(5, 6, "Every transaction carries a status letter that tells what has become")
      .Text(6, 6, "of it:")
      .Text(8, 10, "C  Cleared: the bank has paid or credited it")
      .Text(9, 10, "O  Outstanding: written or deposited, not yet cleared")
      .Text(10, 10, "T  Transmitted: sent to the bank, not yet cleared")
      .Text(11, 10, "R  Printed: a check printed, not yet cleared")
      .Text(12, 10, "P  For Printing: a check still to be printed")
      .Text(13, 10, "E  Electronic Banking: paid or received electronically")
      .Text(14, 10, "F  Future: a transaction that takes effect later")
      .Key(16, 10, kRightLabel, "Move to the next letter")
      .Key(17, 10, kLeftLabel, "Move to the letter before")
      .Key(18, 10, kEnterLabel, "Take the letter that is highlighted")
      .Key(19, 10, kLastMenuLabel, "Return to the menu")
      .Text(21, 6, "In Expert Mode you may also type the letter itself.")
      .Done();
}

}  // namespace

std::vector<HelpPageText> StandardHelpPages() { return {ActiveMonthPage(), TransactionStatusPage()}; }

std::pair<std::string, std::string> EncodeHelpFiles(const std::vector<HelpPageText>& pages) {
  std::string text;  // HLP0.DAT bytes
  int count = 0;
  std::map<int, std::string> page_records;
  for (const HelpPageText& h : pages) {
    std::vector<HelpEntry> entries;
    for (const HelpItemText& item : h.items) {
      const size_t at = text.size();
      HelpEntry e;
      e.record = static_cast<int>(at / kHelpTextLength) + 1;
      e.offset = static_cast<int>(at % kHelpTextLength);
      e.row = item.row;
      e.column = item.column;
      e.colour = item.colour;
      text += static_cast<char>(item.text.size());
      text += item.text;
      entries.push_back(e);
    }
    page_records[h.page] = EncodeHelpPage(entries);
    count = std::max(count, h.page + 1);
  }
  std::string idx = EncodeHelpPageCount(count);
  for (int p = 2; p < count; ++p) {
    auto it = page_records.find(p);
    idx += it != page_records.end() ? it->second : std::string(kHelpIndexLength, '\0');
  }
  text.resize((text.size() + kHelpTextLength - 1) / kHelpTextLength * kHelpTextLength, '\0');
  return {std::move(idx), std::move(text)};
}

}  // namespace tw::files
