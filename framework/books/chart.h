// Tallywick framework: the chart of accounts as a report walks it.
// The names of the outline's headings, and which headings a report shows
// when it lists only some accounts: a category when a shown account
// follows it, a group when a shown category (or account) follows it, a
// class always or only above a shown line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/files/outline.h"
#include "framework/state/session.h"

namespace tw::books {

// The GRP0.DAT name (26 characters as stored) of every heading line of the
// outline, by line 1..M (element 0 and account lines empty). One disk
// routine per record through the group file's retry loop.
std::vector<std::string> HeadingNames(Session& s, const files::Outline& outline);

enum class Classes { kAlways, kAboveShown };

// One flag per outline line (element 0 unused): the accounts for which
// `shown(line)` holds, their categories and groups, and the classes as
// `classes` says. Walked from the last line back, as a marked line makes
// the heading above it count until the next heading of its level.
std::vector<bool> MarkChart(const files::Outline& outline, const std::function<bool(int line)>& shown,
                            Classes classes);

}  // namespace tw::books
