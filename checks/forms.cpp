// checks: check layouts and the image of one check.
#include "checks/forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "checks/layout_texts.h"
#include "framework/files/encoding.h"
#include "framework/report/amount_words.h"
#include "framework/text/text.h"

namespace tw::checks {

namespace {

// Turns layout text into checked field positions and fills those positions with the data of one
// check. ParseLayout reads the "key = numbers" lines and then tests the layout as a whole;
// ReadyLayouts does this once for the built-in texts. CheckImage and TestPattern both start from a
// vector of empty rows, one for each line of the form, write their fields into it with Put and
// strip the trailing blanks with Finish. Put itself tests no positions and relies on the row and
// column it is given.
constexpr int kFormWidth = 80;
constexpr int kMostLines = 132;

// Returns a view into the same characters, so the original text must outlive it. The carriage
// return is dropped at the end only, which lets CR LF line ends read like LF.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

std::vector<int> Numbers(std::string_view t, const std::string& where) {
  std::vector<int> out;
  while (!(t = Trim(t)).empty()) {
    int v = 0;
    // from_chars stops at the first character that is not part of the number, so "12 5" yields 12
    // and leaves " 5" for the next pass. A number too large for int sets ec and is refused like
    // other bad text.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || v < 0) throw LayoutError(where + ": not a number");
    out.push_back(v);
    t.remove_prefix(static_cast<size_t>(end - t.data()));
  }
  return out;
}

// The stub line's widths: "CHECK" and the number, the date, the payee and
// the amount, two blanks apart.
constexpr int kStubPayee = 26;
constexpr int kStubFigures = 14;
constexpr int kStubWidth = 12 + 2 + 10 + 2 + kStubPayee + 2 + kStubFigures;

void Put(std::vector<std::string>& lines, const Field& f, int line, std::string_view text) {
  std::string& row = lines[static_cast<size_t>(f.row - 1 + line)];
  const size_t at = static_cast<size_t>(f.col - 1);
  const std::string_view cut = text.substr(0, static_cast<size_t>(f.width));
  if (row.size() < at + cut.size()) row.resize(at + cut.size(), ' ');
  row.replace(at, cut.size(), cut);
}

std::vector<std::string> Finish(std::vector<std::string> lines) {
  // find_last_not_of gives npos for a line without text, and npos + 1 wraps to 0, so such a line
  // is emptied.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

}  // namespace

CheckLayout ParseLayout(std::string_view key, std::string_view text) {
  CheckLayout layout;
  layout.key = std::string(key);
  int line_number = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++line_number;
    const std::string where = layout.key + " line " + std::to_string(line_number);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) throw LayoutError(where + ": no \"=\"");
    const std::string_view name = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (name == "name") {
      layout.name = std::string(value);
      continue;
    }
    const std::vector<int> v = Numbers(value, where);
    const auto field = [&](Field& f, size_t count) {
      if (v.size() != count) throw LayoutError(where + ": " + std::to_string(count) + " numbers wanted");
      if (f.Present()) throw LayoutError(where + ": " + std::string(name) + " given twice");
      // A stub gives just row and column: "10 1" becomes row 10, column 1, width 68 (12 + 2 + 10 +
      // 2 + 26 + 2 + 14) and one line.
      f = Field{v[0], v[1], count > 2 ? v[2] : kStubWidth, count > 3 ? v[3] : 1};
    };
    if (name == "lines") {
      if (v.size() != 1) throw LayoutError(where + ": 1 number wanted");
      layout.lines = v[0];
    } else if (name == "number") {
      field(layout.number, 3);
    } else if (name == "date") {
      field(layout.date, 3);
    } else if (name == "payee") {
      field(layout.payee, 3);
    } else if (name == "figures") {
      field(layout.figures, 3);
    } else if (name == "memo") {
      field(layout.memo, 3);
    } else if (name == "words") {
      field(layout.words, 4);
    } else if (name == "address") {
      field(layout.address, 4);
    } else if (name == "stub") {
      Field stub;
      field(stub, 2);
      layout.stubs.push_back(stub);
    } else {
      throw LayoutError(where + ": no field \"" + std::string(name) + "\"");
    }
  }

  const std::string what = "layout " + layout.key;
  if (layout.name.empty()) throw LayoutError(what + ": no name");
  if (layout.lines < 1 || layout.lines > kMostLines) throw LayoutError(what + ": lines must be 1 to 132");
  if (!layout.payee.Present() || !layout.figures.Present() || !layout.words.Present() || !layout.date.Present())
    throw LayoutError(what + ": date, payee, figures and words are needed");
  std::vector<Field> all = {layout.number, layout.date,    layout.payee, layout.figures,
                            layout.words,  layout.address, layout.memo};
  all.insert(all.end(), layout.stubs.begin(), layout.stubs.end());
  for (const Field& f : all) {
    if (!f.Present()) continue;
    // The last column used is col + width - 1: a field at column 70 may be 11 wide and end at 80,
    // while 12 would end at 81 and is refused.
    if (f.col < 1 || f.width < 1 || f.lines < 1 || f.col + f.width - 1 > kFormWidth ||
        f.row + f.lines - 1 > layout.lines)
      throw LayoutError(what + ": a field at row " + std::to_string(f.row) + " is off the form");
  }
  // Figures never shortens an amount and Put cuts on the right, so a narrow field would lose the
  // cents. Thirteen columns hold 99,999,999.99.
  if (layout.figures.width < 13) throw LayoutError(what + ": figures need 13 columns");
  if (WordLines(report::kLargestAmount, layout.words.width, layout.words.lines).empty())
    throw LayoutError(what + ": the words do not hold the largest amount");
  return layout;
}

const std::vector<CheckLayout>& ReadyLayouts() {
  // The lambda runs on the first call and its result lives until the program ends, so references
  // to it stay valid. A LayoutError leaves the static unset, and the next call tries again.
  static const std::vector<CheckLayout> layouts = [] {
    std::vector<CheckLayout> out;
    for (const LayoutText& t : kLayoutTexts) out.push_back(ParseLayout(t.key, t.text));
    return out;
  }();
  return layouts;
}

std::string Figures(double cents, int width) {
  const long long whole = std::llround(std::fabs(cents));
  std::string dollars = std::to_string(whole / 100);
  // Commas go in from the right so that the positions still to come stay correct: 1234567 gets one
  // at 4, then at 1, giving 1,234,567.
  for (int at = static_cast<int>(dollars.size()) - 3; at > 0; at -= 3) dollars.insert(static_cast<size_t>(at), ",");
  std::string out = dollars + "." + static_cast<char>('0' + whole % 100 / 10) + static_cast<char>('0' + whole % 10);
  if (static_cast<int>(out.size()) < width) out.insert(0, static_cast<size_t>(width) - out.size(), '*');
  return out;
}

std::vector<std::string> WordLines(double cents, int width, int lines) {
  const auto words = report::AmountInWords(cents);
  if (!words || width < 1) return {};
  std::vector<std::string> out(1);
  std::string_view rest = *words;
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
    std::string& line = out.back();
    // A word joining a started line also needs a blank: with width 10, a line of 3 letters and a
    // word of 7 need 11, so the word opens a new line.
    const size_t need = line.empty() ? word.size() : line.size() + 1 + word.size();
    if (need <= static_cast<size_t>(width)) {
      if (!line.empty()) line += ' ';
      line += word;
    } else {
      if (word.size() > static_cast<size_t>(width)) return {};
      out.emplace_back(word);
    }
  }
  if (static_cast<int>(out.size()) > lines) return {};
  // The line is at most `width` long here, so resize only adds stars right after the last word and
  // cuts nothing.
  out.back().resize(static_cast<size_t>(width), '*');
  return out;
}

std::string CheckDate(Int packed) {
  const auto d = files::UnpackDate(packed);
  if (!d) return std::string(10, ' ');
  const auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
  return two(d->month) + "/" + two(d->day) + "/" + std::to_string(d->year);
}

std::vector<std::string> CheckImage(const CheckLayout& layout, const CheckFace& face) {
  std::vector<std::string> lines(static_cast<size_t>(layout.lines));
  const std::string number = std::to_string(face.number);
  const std::string date = CheckDate(face.date);
  const std::string payee = text::BlankControls(face.payee);
  const std::string for_text = text::TrimRight(text::BlankControls(face.for_text));
  // Right-aligned by hand, since Put starts at the left edge: 123 in a width of 6 gets three
  // blanks. max() stops a longer number from giving a negative count, which size_t would turn into
  // a huge one.
  if (layout.number.Present())
    Put(lines, layout.number, 0, std::string(static_cast<size_t>(std::max<int>(0, layout.number.width - static_cast<int>(number.size()))), ' ') + number);
  Put(lines, layout.date, 0, date);
  Put(lines, layout.payee, 0, payee);
  Put(lines, layout.figures, 0, Figures(face.amount, layout.figures.width));
  const std::vector<std::string> words = WordLines(face.amount, layout.words.width, layout.words.lines);
  for (size_t i = 0; i < words.size(); ++i) Put(lines, layout.words, static_cast<int>(i), words[i]);
  if (layout.address.Present()) {
    Put(lines, layout.address, 0, payee);
    if (layout.address.lines > 1 && !for_text.empty()) Put(lines, layout.address, 1, for_text);
  }
  if (layout.memo.Present()) Put(lines, layout.memo, 0, text::BlankControls(face.memo));
  for (const Field& stub : layout.stubs) {
    std::string line = "CHECK " + std::string(static_cast<size_t>(std::max<int>(0, 6 - static_cast<int>(number.size()))), ' ') +
                       number + "  " + date + "  ";
    std::string name = payee.substr(0, kStubPayee);
    name.resize(kStubPayee, ' ');
    line += name + "  " + Figures(face.amount, kStubFigures);
    Put(lines, stub, 0, line);
  }
  return Finish(std::move(lines));
}

std::vector<std::string> TestPattern(const CheckLayout& layout) {
  std::vector<std::string> lines(static_cast<size_t>(layout.lines));
  std::vector<Field> all = {layout.number, layout.date,    layout.payee, layout.figures,
                            layout.words,  layout.address, layout.memo};
  all.insert(all.end(), layout.stubs.begin(), layout.stubs.end());
  for (const Field& f : all) {
    // An absent field has row 0, which would index before the first line.
    if (!f.Present()) continue;
    for (int i = 0; i < f.lines; ++i) Put(lines, f, i, std::string(static_cast<size_t>(f.width), 'X'));
  }
  return Finish(std::move(lines));
}

}  // namespace tw::checks
