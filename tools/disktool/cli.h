// tallywick-disk: the command line.
//   tallywick-disk create DESCRIPTION DIR [--force]
//   tallywick-disk dump DIR [--output FILE] [--indent N]
//   tallywick-disk generate --size small|max --seed N DIR [--force]
//   tallywick-disk export DIR --format ledger|hledger|beancount|csv [--output FILE]
//                         [--from MONTH] [--to MONTH]
//   tallywick-disk import DIR --account NAME FILE [--rules FILE] [--unmatched NAME]
// Returns the exit status: 0 done, 1 a faulty description or diskette, or an
// export that could not be finished (the message on `err`, nothing
// written), 2 a bad command line; import's own statuses in import.h. Export warnings go to `err` too.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tw::disktool {

int RunDiskTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tw::disktool
