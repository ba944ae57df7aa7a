// stmtrpt: the walk through the chart of accounts.
// A report walks a range of the walk list; the walker turns classes, group
// headers, captions and accounts into indented lines, keeps the group totals
// (whole dollars) and class totals (unrounded) and asks the report for its
// amounts and line layouts through the hooks below.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/report/line.h"
#include "framework/text/text.h"
#include "stmtrpt/stmtrpt.h"

namespace tw::stmtrpt {

// Report lines are the framework's.
using report::Line;

// `text` centred in `width` columns by leading blanks.
std::string Centred(std::string_view text, int width);

// Whole-dollar amount columns: a field's column is that of its first
// character; a "$" may stand one column to its left.
inline constexpr report::Column Dollars(int column, int width) {
  return {column, width, report::Format::kWholeDollars};
}

class Walker {
 public:
  Walker(Statements& st, int fields);
  virtual ~Walker() = default;

  // Walks positions first..last (1-based, inclusive) and closes the open
  // group and class at the end.
  void Pass(int first, int last);
  // Prints the heading when no class header did.
  void EnsureHeaded();

 protected:
  // The line's amounts; false passes the account over.
  virtual bool Values(const Account& a, std::vector<double>& v) = 0;
  virtual void AccountLine(const Account& a, const std::vector<double>& v, bool first_of_group) = 0;
  virtual void GroupTotal(const std::string& name, const std::vector<double>& totals) = 0;
  virtual void ClassTotal(int cls, const std::vector<double>& totals) = 0;
  // What a group total adds for a value (whole dollars by default).
  virtual double GroupValue(double v) const;
  // Called when a class header is met, before the first heading is printed.
  virtual void ClassStart(int /*cls*/) {}
  // Called for every entry of kinds 2 to 4 before it is handled.
  virtual void BeforeEntry(const WalkEntry& /*e*/) {}
  // Called before the class total of a class that printed lines.
  virtual void BeforeClassTotal(int /*cls*/) {}
  // Called when a class closes, whether it printed lines or not.
  virtual void AfterClass(int /*cls*/) {}
  virtual void EndOfPass(int /*pass*/) {}
  // The class title's text (report 5 prefixes "CHANGE IN ").
  virtual std::string ClassTitle(const std::string& name) const { return name; }

  // Prints the pending class title, group heading and captions.
  void PrintPending();
  // Prints only the pending class title (a line of the class that stands
  // before any group).
  void PrintPendingTitle();
  void CloseGroup();
  void CloseClass();

  Statements& st;
  report::Report& out;
  const int fields;
  int cls = -1;              // the open class
  bool headed = false;
  bool class_lines = false;  // the open class printed an account line
  bool group_open = false;
  bool group_lines = false;
  std::string group_name;
  std::vector<double> group_total;
  std::vector<double> class_total;
  // Class totals of every closed class, by class.
  std::array<std::vector<double>, 4> closed;
  std::array<bool, 4> closed_lines{};

 private:
  void ClassHeader(const WalkEntry& e);
  void AccountEntry(const WalkEntry& e);

  std::string class_name_;
  bool title_pending_ = false;
  bool group_heading_pending_ = false;
  std::vector<std::string> captions_;
  bool first_caption_ = true;
  int pass_ = 0;
};

// Amount fields with their "$" one column to the left.
void PutAmounts(Line& line, const report::LineLayout& fields, const std::vector<double>& v, bool dollars,
                size_t first_value = 0);

}  // namespace tw::stmtrpt
