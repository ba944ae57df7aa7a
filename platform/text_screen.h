// Tallywick platform layer: the 80x25 text screen.
// Two pages of cells (a code-page-437 byte and a colour attribute), a cursor,
// the current colours, and per-row damage so a backend redraws only what
// changed. Both backends share this buffer; the headless one just never draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // low nibble foreground, bits 4-6 background, bit 7 blink
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kPages = 2;
  static constexpr size_t kPageBytes = kRows * kCols * 2;  // 4000, as in screen memory
  using PageBytes = std::array<uint8_t, kPageBytes>;

  TextScreen();

  // Cursor, 1-based. Values outside the screen are clamped.
  void Locate(int row, int col);
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetCursorShape(bool visible, int start_line, int stop_line);
  bool CursorVisible() const { return cursor_visible_; }
  int CursorStart() const { return cursor_start_; }
  int CursorStop() const { return cursor_stop_; }

  // Colours: foreground 0..31 (16 and above blink), background 0..15 (only
  // 0..7 reach the attribute byte), border 0..15.
  void SetColor(int foreground, int background);
  void SetBorder(int border) { border_ = border; }
  int Border() const { return border_; }
  uint8_t Attribute() const { return attr_; }

  // Writes bytes at the cursor of the written page in the current colours.
  // Past column 80 the text goes on at column 1 of the next row; past the
  // last cell it is dropped. The cursor ends after the text.
  void Write(std::string_view cp437);
  // Teletype output as a character device sees it: CR returns, LF moves a
  // row down and scrolls the page at the bottom, BEL and NUL are ignored.
  void WriteStream(std::string_view cp437);
  // Fills the written page with blanks in the current colours; cursor 1,1.
  void Clear();
  void ScrollUp();

  // Which page is shown and which one output goes to (0 or 1).
  void SetPages(int displayed, int written);
  int DisplayedPage() const { return displayed_; }
  int WrittenPage() const { return written_; }

  // The 4000 bytes of the displayed page (character, attribute, ...).
  void SavePage(PageBytes& out) const;
  void RestorePage(const PageBytes& in);

  Cell At(int page, int row, int col) const;
  Cell Shown(int row, int col) const { return At(displayed_, row, col); }
  // The characters of a row of the displayed page (80 code-page-437 bytes).
  std::string RowText(int row) const;
  // The displayed page as 25 lines of UTF-8, each ending in '\n'.
  std::string DumpUtf8() const;

  // Damage since the last TakeDamage(): a bit per row of the displayed page.
  bool RowDamaged(int row) const { return damaged_[static_cast<size_t>(row - 1)]; }
  bool AnyDamage() const;
  void ClearDamage();
  void DamageAll();

  // A count that moves whenever a cell of either page may have changed
  // (a write that changed a cell, a clear, a scroll, a page switch or a
  // restore). Equal counts mean both pages read as they did.
  uint64_t Changes() const { return changes_; }

  // Whole state for a module hand-over (pages, cursor, colours).
  std::string Serialize() const;
  bool Deserialize(std::string_view bytes);

 private:
  Cell& CellAt(int page, int row, int col);
  void Touch(int page, int row);

  std::array<std::array<Cell, kRows * kCols>, kPages> pages_{};
  std::array<bool, kRows> damaged_{};
  int row_ = 1, col_ = 1;
  bool cursor_visible_ = false;
  int cursor_start_ = 6, cursor_stop_ = 7;
  uint8_t attr_ = 0x07;
  int border_ = 0;
  int displayed_ = 0, written_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace tw::platform
