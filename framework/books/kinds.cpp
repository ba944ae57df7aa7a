// Tallywick framework: the catalogue of asset and liability account types.
#include "framework/books/kinds.h"

#include "framework/files/encoding.h"
#include "framework/report/format.h"
#include "framework/report/line.h"

namespace tw::books {

namespace {

// Turns an account's kind and detail area into the four lines of text that show them. DetailPieces
// walks the twelve template fields: FieldOf decodes each into a label and columns, FieldValue
// formats the detail figure chosen by the label's letter, and the pieces are gathered line by
// line. Compose can then write such a list onto a line of fixed width. No state is kept, and a
// kind outside the catalogue gives empty fields, not an error.
std::string PadRight(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Unlike PadRight this does not cut, so a number longer than the width keeps all its digits.
std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string Compose(const std::vector<Piece>& pieces, size_t width) {
  report::Line line(static_cast<int>(width));
  for (const Piece& p : pieces) line.Put(p.column, p.text);
  return line.Text();
}

bool KnownKind(int kind) { return kind >= 0 && kind < kKindCount; }

std::string_view TypeName(int kind) { return KnownKind(kind) ? kTypeNames[static_cast<size_t>(kind)] : ""; }

// Kind 1, field 4: the template character ',' is 44, less 35 gives entry 9, "GLOrig Amount$". G is
// the format, and L (76 - 64) puts the value 12 columns after column 1, at 13, right behind the
// caption.
TemplateField FieldOf(int kind, int k) {
  TemplateField field;
  if (k < 1 || k > kTemplateFields) return field;
  field.column = kFieldColumns[static_cast<size_t>((k - 1) % 3)];
  field.value_column = field.column;
  if (!KnownKind(kind)) return field;
  // Template characters can lie above 127: \240 is 160 and gives entry 125. Read as a signed char
  // it would be negative and the field would come out empty.
  const auto code = static_cast<unsigned char>(kTemplates[static_cast<size_t>(kind)][static_cast<size_t>(k - 1)]);
  const int entry = code - kEntryOffset;
  if (entry < 0 || entry >= kLabelCount) return field;
  const std::string_view label = kLabels[static_cast<size_t>(entry)];
  field.entry = entry;
  field.format = label[0];
  field.value_column = field.column + (label[1] - 64);
  field.caption = label.substr(2);
  return field;
}

Piece FieldValue(const TemplateField& field, std::string_view account_name, const files::DetailArea& d) {
  // A character put in front of a figure (prefixing with operator+ draws a
  // false -Wrestrict from GCC 12 in optimised builds).
  auto prefixed = [](char c, std::string figure) { return figure.insert(0, 1, c); };
  using report::Figure;
  const int at = field.value_column;
  switch (field.format) {
    // The name starts at the field column itself; the Z in its label would move it 26 columns to
    // the right.
    case 'A': return {field.column, PadRight(account_name, 26)};
    case 'B': return {at, PadLeft(std::to_string(d.Word(1)), 4)};
    case 'C': return {at, d.Text()};
    case 'D': return {at - 1, Figure(d.Rate(2)) + "%"};
    case 'F': return {at - 1, prefixed('$', Figure(d.Rate(2)))};
    case 'G': return {at, report::MoneyCommas(d.Amount(1), 8)};
    case 'H': return {at, report::MoneyCommas(d.Amount(2), 8)};
    case 'M': return {at, report::MoneyCommas(d.Amount(3), 8)};
    case 'I': return {at, files::DateText(d.Word(2))};
    case 'J': return {at, files::DateText(d.Word(3))};
    case 'K': return {at, files::DateText(d.Word(4))};
    case 'L': return {at, Figure(d.Rate(2))};
    case 'N': return {at, Figure(d.Rate(1)) + "%"};
    case 'O': return {at, prefixed('$', Figure(d.Rate(1)))};
    case 'P': return {at, prefixed(' ', Figure(d.Rate(1)))};
    default: return {at, ""};
  }
}

std::array<std::vector<Piece>, kTemplateLines> DetailPieces(std::string_view account_name,
                                                            const files::DetailArea& detail) {
  std::array<std::vector<Piece>, kTemplateLines> lines;
  for (int k = 1; k <= kTemplateFields; ++k) {
    const TemplateField field = FieldOf(detail.Kind(), k);
    auto& line = lines[static_cast<size_t>((k - 1) / 3)];
    if (!field.caption.empty()) line.push_back({field.column, std::string(field.caption)});
    Piece value = FieldValue(field, account_name, detail);
    if (!value.text.empty()) line.push_back(std::move(value));
    if (k == 2) {
      line.push_back({kFmtColumn, std::string(kFmt)});
      line.push_back({kTypeNameColumn, std::string(TypeName(detail.Kind()))});
    }
  }
  return lines;
}

}  // namespace tw::books
