// Tallywick framework: the help files.
#include "framework/files/help_files.h"

#include "framework/diskerr/diskerr.h"

namespace tw::files {

// Gets help in two steps: HelpIndexFile decodes a page record into entries, and an entry's record
// and offset tell HelpTextFile::ReadText where its text lies. Record 1 of the index carries the
// page count, so ReadPage turns away pages below 2.
HelpIndexFile::HelpIndexFile(Session& s)
    : DataFile(s, entry::kHelpIndex, channel::kHelpIndex, kHelpIndexLength, std::string(kHelpIndexLength, '\0')) {}

int HelpIndexFile::PageCount() { return DecodeHelpPageCount(ReadRaw(1)); }

bool HelpIndexFile::HasPage(int page) { return page >= 2 && page < PageCount(); }

std::vector<HelpEntry> HelpIndexFile::ReadPage(int page) {
  if (page < 2) return {};
  return DecodeHelpPage(ReadRaw(page));
}

HelpTextFile::HelpTextFile(Session& s)
    : DataFile(s, entry::kHelpText, channel::kHelpText, kHelpTextLength, std::string(kHelpTextLength, '\0')) {}

std::string HelpTextFile::ReadText(int record, int offset) {
  EnsureOpen();
  return diskerr::Run(session(), entry::kHelpText, diskerr::op::kRead, [&] {
    const std::string rec = ReadInside(record);
    const int length = GetByte(rec, static_cast<size_t>(std::clamp(offset, 0, kHelpTextLength - 1)));
    // A text ending exactly on the record's last byte needs no second read; one byte more does.
    const std::string next = offset + 1 + length > kHelpTextLength ? ReadInside(record + 1L) : std::string();
    return DecodeHelpText(rec, offset, next);
  });
}

}  // namespace tw::files
