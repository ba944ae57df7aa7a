// Tallywick framework: an OFX 1.x (SGML), OFX 2.x (XML) or QFX statement
// read through libofx: the bank or card statement's transactions with their
// FITIDs, check numbers and signed amounts, and its closing (ledger)
// balance.
#pragma once

#include <string>

#include "framework/import/statement.h"

namespace tw::import {

// Reads the statement of `path`. A file libofx cannot read, one that holds
// no statement, or a transaction without a date or amount is a
// StatementError (for a transaction: the line of its FITID when the file
// gives one).
Statement ReadOfxStatement(const std::string& path);

// Whether a file's text looks like OFX or QFX rather than CSV: an OFX
// header or an <OFX> element near its start.
bool LooksLikeOfx(std::string_view text);

}  // namespace tw::import
