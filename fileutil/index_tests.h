// fileutil: the tests of the three indexes. Each works on its index in
// memory and writes it back only when something had to be corrected, after
// the result line; leaving with Last Menu during the walk drops every
// correction made so far.
#pragma once

#include <string_view>

#include "framework/state/session.h"

namespace tw::fileutil {

// IPA0.IDX against PAY0.DAT: the periodic-transaction mark of each entry,
// the order by name and for/from text (one insertion pass), and payees
// listed twice with the same key (reported, left as they are).
bool PayeeIndexTest(Session& s, std::string_view caption);

// IAC0.IDX against ACT0.DAT: the order by name (one insertion pass; two
// accounts of the same name count as out of place on every run).
bool AccountIndexTest(Session& s, std::string_view caption);

// IGR0.IDX against the listed accounts: every listed account but the equity
// account needs its account line; a missing one is inserted after the
// category line of its number with that line's tax code. An account whose
// number is that of a class or group line cannot have one: it is reported
// and left out.
bool ChartIndexTest(Session& s, std::string_view caption);

}  // namespace tw::fileutil
