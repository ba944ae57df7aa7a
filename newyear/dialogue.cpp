// newyear: the questions before the preparation.
#include "newyear/dialogue.h"

#include <string>
#include <vector>
#include <string_view>

#include "framework/dates/dates.h"
#include "framework/forms/questions.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/text/text.h"

namespace tw::newyear {

namespace {

// Asks the questions of the preparation on one screen and gathers the replies in an Answers value,
// writing no file. AskQuestions is a loop over a Step variable: each case draws its rows, reads a
// key, and then sets the next step, leaves the step alone to ask again, or returns. Going back
// clears the rows of the question being left, since the earlier ones are still on the screen above
// it. Only a Y at the last step returns answers; the other ways out return nullopt.
constexpr int kColumn = 10;       // every question starts here
constexpr int kLabelColumn = 15;  // the numbered choices
constexpr int kChoiceColumn = 57;  // the answer to a numbered choice

// The prompt is 47 characters long and starts at column 10, so the answer falls in column 57,
// which is kChoiceColumn. Changing the wording means changing that column.
constexpr std::string_view kChoicePrompt = "Press the number corresponding to your choice: ";

// Both ends of the range are included. The blanks cover columns 1 to 79.
void ClearRows(Session& s, int first, int last) {
  screen::Normal(s);
  for (int row = first; row <= last; ++row) screen::PrintAt(s, row, 1, std::string(79, ' '));
}

// A yes/no question at row `row`; the answer stands one blank after "(Y/N)".
// Row 25 says what Last Menu does: back a question, or out of
// the module at the first questions, or the questions again at the last.
forms::Answer YesNo(Session& s, int row, std::string_view question, std::string_view last_menu = " Last Question") {
  return forms::YesNoQuestion(s, row, kColumn, question, last_menu);
}

// A numbered choice: "( 1 )" with the digit in key-label colours, then its text.
void Choice(Session& s, int row, int number, std::string_view text) {
  // The digit is made by adding to '0', so number must lie between 1 and 9.
  const char label[] = {' ', static_cast<char>('0' + number), ' ', '\0'};
  screen::ShowKeyAt(s, row, kLabelColumn, label, text);
}

// The test for an empty key comes first so that, when no Last Menu key is set, an empty key from a
// field does not count as one.
bool IsLastMenu(const Session& s, const std::string& key) {
  return !s.state.LastMenuKey.key.empty() && key == s.state.LastMenuKey.key;
}

// The year at the end of MonthNames plus the mode, in four characters.
std::string ProposedTaxYear(const Session& s, Mode mode) {
  // The numeric values of Mode do the work: with a start year of 1987, kNewYear adds 1 and
  // proposes 1988, while kStartOver adds 0 and proposes 1987 again.
  const std::string year = text::RightAligned(dates::StartYear(s.state) + static_cast<int>(mode), 4);
  return year.substr(year.size() - 4);
}

std::string FirstMonth(const Session& s) { return dates::MonthName(s.state.MonthNames, 1); }

// The steps of the dialogue, in the order they are asked.
enum Step : size_t { kNewYear, kStartOver, kCopy, kStartMonth, kTaxYear, kTransactions, kBudget, kReady };

}  // namespace

void DrawTitle(Session& s) {
  screen::Normal(s);
  screen::ClearScreen(s);
  screen::MenuFrame(s, s.state.ItemCaption.empty() ? std::string("Begin a New Year") : s.state.ItemCaption);
}

namespace {
// The questions' screen: the title block, and help on the questions.
void QuestionsTitle(Session& s) {
  DrawTitle(s);
  screen::OfferHelp(s, screen::help_topic::kNewYear);
}
}  // namespace

std::optional<Answers> AskQuestions(Session& s) {
  screen::HelpTopicScope topic(s);
  using forms::Answer;
  using forms::Turn;
  Answers a;
  a.start_month = FirstMonth(s);
  QuestionsTitle(s);
  // Each step undoes its own rows before it goes back. Last Menu on the
  // copy question and on the last one goes back to the first question,
  // whichever was asked before.
  const std::vector<forms::Step> steps = {
      // kNewYear
      [&](Session& s) {
        switch (YesNo(s, 8, "Do you want to start a data diskette for a new year? (Y/N)  ", " Last Menu")) {
          case Answer::kYes:
            a.mode = Mode::kNewYear;
            return Turn::GoTo(kCopy);
          case Answer::kNo:
            ClearRows(s, 8, 8);
            return Turn::GoTo(kStartOver);
          case Answer::kBack: break;
        }
        return Turn::Stop();
      },
      // kStartOver
      [&](Session& s) {
        if (YesNo(s, 8, "Do you want to start the year over again? (Y/N)  ", " Last Menu") != Answer::kYes) return Turn::Stop();
        a.mode = Mode::kStartOver;
        return Turn::GoTo(kCopy);
      },
      // kCopy
      [&](Session& s) {
        switch (YesNo(s, 10, "Have you made a copy of your data diskette? (Y/N)  ")) {
          case Answer::kYes: return Turn::Next();
          case Answer::kNo: return Turn::Stop();
          case Answer::kBack: break;
        }
        ClearRows(s, 10, 10);
        return Turn::GoTo(kNewYear);
      },
      // kStartMonth: No asks for the month, then the question again.
      [&](Session& s) {
        for (;;) {
          switch (YesNo(s, 12, "Do you want to start the new tax year in " + a.start_month + "? (Y/N)  ")) {
            case Answer::kYes:
              a.tax_year = ProposedTaxYear(s, a.mode);
              return Turn::Next();
            case Answer::kNo: {
              screen::PrintAt(s, 13, kColumn, "Enter the starting month of the new tax year:");
              const screen::FieldResult f = screen::MonthNameField(s, 13, 56, a.start_month);
              if (!IsLastMenu(s, f.key)) a.start_month = f.value;
              ClearRows(s, 12, 13);
              continue;
            }
            case Answer::kBack: break;
          }
          ClearRows(s, 12, 12);
          return Turn::Back();
        }
      },
      // kTaxYear: No asks for the year's last two digits, then the question again.
      [&](Session& s) {
        for (;;) {
          switch (YesNo(s, 14, "Do you want your new tax year to be " + a.tax_year + "? (Y/N) ")) {
            case Answer::kYes: return Turn::Next();
            case Answer::kNo: {
              screen::PrintAt(s, 15, kColumn, "Enter your tax year: " + a.tax_year.substr(0, 2));
              const screen::FieldResult f = screen::TwoDigitField(s, 15, 33, a.tax_year.substr(2, 2));
              if (!IsLastMenu(s, f.key) && f.value.size() == 2) a.tax_year.replace(2, 2, f.value);
              ClearRows(s, 14, 15);
              continue;
            }
            case Answer::kBack: break;
          }
          ClearRows(s, 14, 14);
          a.start_month = FirstMonth(s);
          return Turn::Back();
        }
      },
      // kTransactions
      [&](Session& s) {
        if (a.mode == Mode::kNewYear) {
          screen::PrintAt(s, 16, kColumn, "To assist with reconciliation, do you want to save on");
          screen::PrintAt(s, 17, kColumn, "your new diskette all of last year's transactions that");
          const Answer r = YesNo(s, 18, "are not cleared? (Y/N)  ");
          if (r != Answer::kBack) {
            a.keep_uncleared = r == Answer::kYes;
            a.balances = Balances::kCarried;
            return Turn::Next();
          }
        } else {
          a.keep_uncleared = false;
          ClearRows(s, 16, 19);
          screen::PrintAt(s, 16, kColumn, "For the starting balances, please select one of the following:");
          Choice(s, 17, 1, " Starting balances same as before");
          Choice(s, 18, 2, " Zero starting balances");
          screen::Normal(s);
          screen::PrintAt(s, 19, kColumn, kChoicePrompt);
          const std::string r = screen::ChooseOne(s, 19, kChoiceColumn, "12");
          if (r == "1" || r == "2") {
            a.balances = r == "1" ? Balances::kSame : Balances::kZero;
            return Turn::Next();
          }
        }
        ClearRows(s, 16, a.mode == Mode::kNewYear ? 18 : 19);
        a.tax_year = ProposedTaxYear(s, a.mode);
        return Turn::Back();
      },
      // kBudget
      [&](Session& s) {
        ClearRows(s, 20, 24);
        screen::PrintAt(s, 20, kColumn, "For the new year's budget amounts, please select one of the following:");
        Choice(s, 21, 1, " Budget amounts from last year");
        Choice(s, 22, 2, " Actual amounts from last year");
        Choice(s, 23, 3, " Zero budget amounts");
        screen::Normal(s);
        screen::PrintAt(s, 24, kColumn, kChoicePrompt);
        const std::string r = screen::ChooseOne(s, 24, kChoiceColumn, "123");
        if (r == "1" || r == "2" || r == "3") {
          a.budget = static_cast<Budget>(r[0] - '0');
          return Turn::Next();
        }
        ClearRows(s, 20, 24);
        return Turn::Back();
      },
      // kReady
      [&](Session& s) {
        QuestionsTitle(s);
        screen::PrintAt(s, 8, kColumn, "Before continuing, please make sure that you have:");
        screen::PrintAt(s, 10, kLabelColumn, "1. A copy of last year's data diskette to");
        screen::PrintAt(s, 11, kLabelColumn, "   keep for your records.");
        screen::PrintAt(s, 13, kLabelColumn, "2. A copy of last year's data diskette to");
        screen::PrintAt(s, 14, kLabelColumn, "   prepare for the new year's transactions.");
        screen::PrintAt(s, 16, kColumn, "When you are ready, your new data diskette will");
        screen::PrintAt(s, 17, kColumn, "be prepared by destroying last year's information.");
        screen::PrintAt(s, 19, kColumn, "Are you ready to prepare your new year's data");
        switch (YesNo(s, 20, "diskette now? (Y/N) ", " First Question")) {
          case Answer::kYes: return Turn::Done();
          case Answer::kNo: return Turn::Stop();
          case Answer::kBack: break;
        }
        // Last Menu: every question again, from the first.
        a = Answers{};
        a.start_month = FirstMonth(s);
        QuestionsTitle(s);
        return Turn::GoTo(kNewYear);
      },
  };
  if (!forms::AskInTurn(s, steps)) return std::nullopt;
  return a;
}

}  // namespace tw::newyear
