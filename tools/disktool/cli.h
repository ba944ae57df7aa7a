// tallywick-disk: the command line.
//   tallywick-disk create DESCRIPTION DIR [--force]
//   tallywick-disk dump DIR [--output FILE] [--indent N]
//   tallywick-disk generate --size small|max --seed N DIR [--force]
// Returns the exit status: 0 done, 1 a faulty description or diskette (the
// message on `err`, nothing written), 2 a bad command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tw::disktool {

int RunDiskTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tw::disktool
