// Tallywick assetrpt: the catalogue of asset and liability account types.
// Every kind has a name and a template of twelve fields that gives the
// captions of its detail area and says which detail field each one shows.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/account_types.h"
#include "framework/files/detail.h"

namespace tw::assetrpt {

// The type catalogue's data lives in the file layer (the posting writer
// reads it too).
using files::account_types::kKindCount;
using files::account_types::kLabelCount;
using files::account_types::kTemplateFields;
using files::account_types::kTemplateLines;
using files::account_types::kEntryOffset;
using files::account_types::kNameEntry;
using files::account_types::kEmptyEntry;
using files::account_types::kFieldColumns;
using files::account_types::kFmtColumn;
using files::account_types::kTypeNameColumn;
using files::account_types::kFmt;
using files::account_types::kLabels;
using files::account_types::kTypeNames;
using files::account_types::kTemplates;

// Field k (1..12) of a kind's template, decoded.
struct TemplateField {
  int entry = kEmptyEntry;    // label table entry
  char format = 'E';          // 'A'..'P'
  int column = 1;             // where the caption starts
  int value_column = 1;       // field column + offset letter - 64
  std::string_view caption;   // the label from its third character
};

// A kind outside 0..42 (a damaged kind byte) has only empty fields and no
// name.
TemplateField FieldOf(int kind, int k);
std::string_view TypeName(int kind);
bool KnownKind(int kind);

// A piece of a detail line: its text starting at a column.
struct Piece {
  int column = 1;
  std::string text;
};

// A line of `width` columns with the pieces written over it in order.
std::string Compose(const std::vector<Piece>& pieces, size_t width = 79);

// The value of a field by its format letter, with the column it starts at
// (one to the left of the value column for D and F). Empty for E.
Piece FieldValue(const TemplateField& field, std::string_view account_name, const files::DetailArea& detail);

// The four lines of an account's detail area: for each field its caption,
// then its value; "Fmt:" and the type name on line 1. Pieces later in a
// line's list overwrite earlier ones where they meet.
std::array<std::vector<Piece>, kTemplateLines> DetailPieces(std::string_view account_name,
                                                            const files::DetailArea& detail);

}  // namespace tw::assetrpt
