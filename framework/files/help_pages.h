// Tallywick framework: the help pages every new data diskette carries.
// One page for each help topic the screens offer (framework/screen/help.h),
// texts in code page 437, key labels in the key-label colour; and the
// encoding of pages into the two help files HLP0.IDX and HLP0.DAT.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tw::files {

struct HelpItemText {
  int row = 1, column = 1, colour = 1;  // colour routine 1..7 of the help viewer
  std::string text;
};
struct HelpPageText {
  int page = 2;
  std::vector<HelpItemText> items;
};

std::vector<HelpPageText> StandardHelpPages();

// HLP0.IDX and HLP0.DAT for `pages` (in page order): the texts one after
// the other from record 1 of HLP0.DAT, the last record filled with zero
// bytes; the index's page count the highest page + 1, pages not given left
// empty. Throws EncodingError for a page of more than 21 items.
std::pair<std::string, std::string> EncodeHelpFiles(const std::vector<HelpPageText>& pages);

}  // namespace tw::files
