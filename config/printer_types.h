// Tallywick configuration: the printer types offered, as data.
// A type is its set-up strings (sent before a report of 80 and of 132
// columns), the page length it is set to, and the target suggested when the
// user has none yet. Every report prints 66-line pages: each set-up string
// sets the printer to that length, and a type of another length is refused
// by the tests.
#pragma once

#include <array>
#include <string_view>

namespace tw::config {

struct PrinterType {
  std::string_view key;     // as the settings file names it (printers.type1)
  std::string_view name;    // as the screen lists it
  std::string_view setup;   // before an 80-column report
  std::string_view setup_wide;  // before a 132-column report
  int page_lines;
  std::string_view suggested_target;  // a device or file path, or |command args
};

inline constexpr std::array<PrinterType, 4> kPrinterTypes = {{
    {"plain", "Plain Text (any printer, a file)", "", "", 66, ""},
    // ESC @ resets, ESC C 66 sets the page to 66 lines; SI prints condensed
    // (17 characters an inch) for 132 columns.
    {"escp", "Epson ESC/P Dot-Matrix", "\x1b@\x1b\x43\x42", "\x1b@\x1b\x43\x42\x0f", 66, "/dev/usb/lp0"},
    // ESC E resets; 6 lines an inch, no top margin, 66 lines a page; 10 or
    // 16.67 characters an inch.
    {"pcl", "HP PCL Laser", "\x1b" "E\x1b&l6D\x1b&l0E\x1b&l66F\x1b(s10H",
     "\x1b" "E\x1b&l6D\x1b&l0E\x1b&l66F\x1b(s16.67H", 66, "|lp -o raw"},
    // The text is made PostScript by the spool command, 66 lines a page.
    {"postscript", "PostScript Through a Spool Command", "", "", 66, "|enscript -B -L 66 -q"},
}};

// The type of a settings key, or nullptr.
const PrinterType* FindPrinterType(std::string_view key);

// A set-up string as it can be shown: control characters as <ESC>, <SI>, ...
std::string ShownSetup(std::string_view setup);

}  // namespace tw::config
