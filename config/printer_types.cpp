// Tallywick configuration: the printer types.
#include "config/printer_types.h"

#include <string>

namespace tw::config {

// Finds a printer type by its exact, case-sensitive settings key and renders set-up strings
// readable; the pointer found refers to the static table, so it stays valid and is not to be
// freed.
const PrinterType* FindPrinterType(std::string_view key) {
  for (const PrinterType& t : kPrinterTypes)
    if (t.key == key) return &t;
  return nullptr;
}

std::string ShownSetup(std::string_view setup) {
  static constexpr std::string_view kNames[32] = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF", "VT", "FF", "CR", "SO", "SI",
      "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
  std::string out;
  for (const char ch : setup) {
    // Unsigned, so byte 200 shows as <200>; a negative char would pass the test below and index
    // outside kNames.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32) out += "<" + std::string(kNames[c]) + ">";
    else if (c >= 127) out += "<" + std::to_string(c) + ">";
    else out += ch;
  }
  return out.empty() ? std::string("(none)") : out;
}

}  // namespace tw::config
