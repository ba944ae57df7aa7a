// Tallywick framework: what a report body writes to.
// A body hands over lines and says what it wants of the page (a new page, no
// rule right under a heading) through these calls only; where the lines go,
// when a page ends and what heads it is the engine's business (Report).
#pragma once

#include <string_view>

namespace tw::report {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // The next body line, with `keep` more lines that must still fit on its
  // page (the keep-together reserve of this line only).
  virtual void Output(std::string_view line, int keep) = 0;
  void Output(std::string_view line) { Output(line, 0); }
  // The heading block of the current heading layout.
  virtual void PrintHeading() = 0;
  // The next line starts a new page under the heading; the line that ends
  // the page is not printed.
  virtual void NewPage() = 0;
  // As NewPage, but the new page gets the whole heading (the first page's),
  // on the screen from its top row.
  virtual void NewPageUnderFullHeading() = 0;
  // The next line is not printed if it would stand right under a heading
  // (a rule that a page end has made needless).
  virtual void SkipRuleAfterHeading() = 0;
  // Right after a heading block, until the next line.
  virtual bool AtTopOfPage() const = 0;
  // The body has written its last line: a page end from here on starts no
  // new page and prints no heading.
  virtual void BodyEnded() = 0;
  // A key pressed halts the report (between the steps of a long scan).
  virtual void PollForHalt() = 0;
  virtual bool OnScreen() const = 0;
  // The row of the screen (the line of the printed page) the next line
  // goes to.
  virtual int LineOnPage() const = 0;
};

}  // namespace tw::report
