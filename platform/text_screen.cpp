// Tallywick platform layer: the 80x25 text screen.
#include "platform/text_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace tw::platform {

// Keeps two pages of cells and turns output calls into cell changes at a cursor that both pages
// share. Output goes to the written page, while saving, restoring and text dumps use the displayed
// one. Cell changes move a change count, and those on the displayed page also mark rows for
// redrawing; a new screen starts with its rows marked, so the first picture is complete. Cursor
// and page numbers are clamped when set, since CellAt indexes with them unchecked.
TextScreen::TextScreen() { DamageAll(); }

void TextScreen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void TextScreen::SetCursorShape(bool visible, int start_line, int stop_line) {
  cursor_visible_ = visible;
  cursor_start_ = start_line;
  cursor_stop_ = stop_line;
}

// Packs the colours into one attribute byte. Foreground 20 on background 1 gives 4, 0x10 and the
// blink bit 0x80, together 0x94.
void TextScreen::SetColor(int foreground, int background) {
  const int fg = foreground & 15;
  const int blink = (foreground & 16) ? 0x80 : 0;
  const int bg = background & 7;
  attr_ = static_cast<uint8_t>(fg | (bg << 4) | blink);
}

Cell& TextScreen::CellAt(int page, int row, int col) {
  return pages_[static_cast<size_t>(page)][static_cast<size_t>((row - 1) * kCols + (col - 1))];
}

Cell TextScreen::At(int page, int row, int col) const {
  if (page < 0 || page >= kPages || row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  return pages_[static_cast<size_t>(page)][static_cast<size_t>((row - 1) * kCols + (col - 1))];
}

void TextScreen::Touch(int page, int row) {
  ++changes_;
  // Rows of the hidden page need no mark: SetPages marks the whole screen when it brings that page
  // up.
  if (page == displayed_) damaged_[static_cast<size_t>(row - 1)] = true;
}

void TextScreen::Write(std::string_view text) {
  for (char c : text) {
    if (row_ > kRows) break;
    Cell& cell = CellAt(written_, row_, col_);
    const Cell next{static_cast<uint8_t>(c), attr_};
    // An equal cell is left alone, so writing the same text again neither marks the row nor moves
    // the change count.
    if (!(cell == next)) {
      cell = next;
      Touch(written_, row_);
    }
    // Text that ends exactly at column 80 of row 5 leaves the cursor at row 6, column 1.
    if (++col_ > kCols) {
      col_ = 1;
      if (row_ == kRows) {
        col_ = kCols;  // the cursor stays on the last cell
        break;
      }
      ++row_;
    }
  }
}

void TextScreen::WriteStream(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\r': col_ = 1; break;
      case '\n':
        if (row_ == kRows) ScrollUp(); else ++row_;
        break;
      case '\a':
      case '\0': break;
      default: {
        Cell& cell = CellAt(written_, row_, col_);
        cell = Cell{static_cast<uint8_t>(c), attr_};
        Touch(written_, row_);
        // Unlike Write, a character put in the last cell scrolls the page at once and leaves the
        // cursor at row 25, column 1.
        if (++col_ > kCols) {
          col_ = 1;
          if (row_ == kRows) ScrollUp(); else ++row_;
        }
      }
    }
  }
}

void TextScreen::ScrollUp() {
  ++changes_;
  auto& page = pages_[static_cast<size_t>(written_)];
  // The target lies before the source, so the forward move is correct although the two ranges
  // overlap.
  std::move(page.begin() + kCols, page.end(), page.begin());
  std::fill(page.end() - kCols, page.end(), Cell{' ', attr_});
  if (written_ == displayed_) DamageAll();
}

void TextScreen::Clear() {
  ++changes_;
  pages_[static_cast<size_t>(written_)].fill(Cell{' ', attr_});
  if (written_ == displayed_) DamageAll();
  row_ = col_ = 1;
}

void TextScreen::SetPages(int displayed, int written) {
  ++changes_;
  displayed = std::clamp(displayed, 0, kPages - 1);
  written_ = std::clamp(written, 0, kPages - 1);
  // A change of the written page alone alters nothing on view, so it marks no rows.
  if (displayed != displayed_) {
    displayed_ = displayed;
    DamageAll();
  }
}

void TextScreen::SavePage(PageBytes& out) const {
  const auto& page = pages_[static_cast<size_t>(displayed_)];
  for (size_t i = 0; i < page.size(); ++i) {
    out[2 * i] = page[i].ch;
    out[2 * i + 1] = page[i].attr;
  }
}

void TextScreen::RestorePage(const PageBytes& in) {
  auto& page = pages_[static_cast<size_t>(displayed_)];
  for (size_t i = 0; i < page.size(); ++i) page[i] = Cell{in[2 * i], in[2 * i + 1]};
  DamageAll();
}

std::string TextScreen::RowText(int row) const {
  std::string out;
  out.reserve(kCols);
  for (int c = 1; c <= kCols; ++c) out += static_cast<char>(Shown(row, c).ch);
  return out;
}

std::string TextScreen::DumpUtf8() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += Cp437ToUtf8(RowText(r));
    out += '\n';
  }
  return out;
}

bool TextScreen::AnyDamage() const {
  return std::any_of(damaged_.begin(), damaged_.end(), [](bool d) { return d; });
}
void TextScreen::ClearDamage() { damaged_.fill(false); }
void TextScreen::DamageAll() {
  ++changes_;
  damaged_.fill(true);
}

std::string TextScreen::Serialize() const {
  std::string out;
  for (const auto& page : pages_)
    for (const Cell& cell : page) {
      out += static_cast<char>(cell.ch);
      out += static_cast<char>(cell.attr);
    }
  // Deserialize reads these nine fields by position, two bytes each with the low byte first, so
  // both lists must change together.
  const int fields[] = {row_, col_, cursor_visible_, cursor_start_, cursor_stop_, attr_, border_, displayed_, written_};
  for (int f : fields) {
    out += static_cast<char>(f & 0xFF);
    out += static_cast<char>((f >> 8) & 0xFF);
  }
  return out;
}

bool TextScreen::Deserialize(std::string_view in) {
  const size_t cells = kPages * kRows * kCols * 2;
  // The state is 8000 cell bytes plus 18 field bytes. The length is checked before anything is
  // stored, so a refused state leaves the screen as it was.
  if (in.size() != cells + 9 * 2) return false;
  size_t i = 0;
  for (auto& page : pages_)
    for (Cell& cell : page) {
      cell.ch = static_cast<uint8_t>(in[i++]);
      cell.attr = static_cast<uint8_t>(in[i++]);
    }
  int f[9];
  for (int& v : f) {
    // Going through int16_t restores the sign: the bytes FF FF come back as -1.
    v = static_cast<int16_t>(static_cast<uint8_t>(in[i]) | (static_cast<uint8_t>(in[i + 1]) << 8));
    i += 2;
  }
  // The incoming numbers are clamped here because later writes index the pages with them.
  row_ = std::clamp(f[0], 1, kRows);
  col_ = std::clamp(f[1], 1, kCols);
  cursor_visible_ = f[2] != 0;
  cursor_start_ = f[3];
  cursor_stop_ = f[4];
  attr_ = static_cast<uint8_t>(f[5]);
  border_ = f[6];
  displayed_ = std::clamp(f[7], 0, kPages - 1);
  written_ = std::clamp(f[8], 0, kPages - 1);
  DamageAll();
  return true;
}

}  // namespace tw::platform
