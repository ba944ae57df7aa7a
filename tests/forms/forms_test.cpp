// The forms toolkit: a three-field form driven by keys (its rows, refusals
// and the reactions of its key table), the field kinds, a chooser field, Y/N
// questions and a dialogue whose Last Menu goes back a question.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/forms/field.h"
#include "framework/forms/form.h"
#include "framework/forms/questions.h"
#include "framework/forms/scan.h"
#include "framework/screen/basic.h"
#include "tests/screen/machine.h"

namespace tw::test {
namespace {

using forms::Form;
using forms::FormField;
using forms::Kind;
using forms::Reaction;

// Name (text, 10 wide, must not be empty), Balance (money, 12 wide, at most
// 1,000.00), Taxable (Y/N).
std::vector<FormField> ThreeFields() {
  std::vector<FormField> f(3);
  f[0].field = {.row = 8, .col = 30, .kind = Kind::kText, .width = 10};
  f[0].caption = "Name:";
  f[0].initial = "SMITH";
  f[0].validate = [](const Form&, std::string_view t) -> std::optional<std::string> {
    if (t.empty()) return std::string(" ENTER THE NAME ");
    return std::nullopt;
  };
  f[1].field = {.row = 10, .col = 30, .kind = Kind::kMoney, .width = 12};
  f[1].caption = "Balance:";
  f[1].initial = "5.00";
  f[1].validate = [](const Form& form, std::string_view) -> std::optional<std::string> {
    if (form.Amount(1) > 100000) return std::string(" AMOUNT TOO LARGE ");
    return std::nullopt;
  };
  f[2].field = {.row = 12, .col = 30, .kind = Kind::kYesNo, .width = 1};
  f[2].caption = "Taxable (Y/N):";
  f[2].initial = "N";
  return f;
}

// True when some presented screen showed `text` on `row`.
bool Shown(const Machine& m, int row, std::string_view text) {
  for (const platform::TextScreen& f : m.frames())
    if (f.RowText(row).find(text) != std::string::npos) return true;
  return false;
}

TEST(Form, DrawsCaptionsAndValuesAndSavesWhatIsTyped) {
  Machine m;
  Form form(m.s(), ThreeFields());
  form.Draw();
  // Captions end one blank before their field; money stands right-aligned.
  EXPECT_EQ(m.Text(8, 24, 16), "Name: SMITH     ");
  EXPECT_EQ(m.Text(10, 21, 21), "Balance:         5.00");
  EXPECT_EQ(m.Text(12, 15, 16), "Taxable (Y/N): N");

  m.Type("jones{Enter}12.5{Enter}y{PgDn}");
  EXPECT_EQ(form.Run(), Reaction::kSave);
  EXPECT_EQ(form.Text(0), "JONES");
  EXPECT_EQ(form.Text(1), "12.5");
  EXPECT_DOUBLE_EQ(form.Amount(1), 1250);
  EXPECT_EQ(form.Text(2), "Y");
  EXPECT_EQ(m.Text(8, 30, 10), "JONES     ");
  EXPECT_EQ(m.Text(10, 30, 12), "        12.5");
  EXPECT_EQ(m.Text(12, 30, 1), "Y");
  EXPECT_EQ(m.Beeps(), 0u);
  EXPECT_EQ(m.KeysLeft(), 0u);
}

TEST(Form, KeyTableReactions) {
  Machine m;
  Form form(m.s(), ThreeFields());
  form.Draw();
  // Enter goes on, Last Menu back one field and out at the first.
  EXPECT_EQ(form.HandleKey("\r", "SMITH"), Reaction::kNext);
  EXPECT_EQ(form.Current(), 1u);
  EXPECT_EQ(form.HandleKey("\r", "7"), Reaction::kNext);
  EXPECT_EQ(form.Current(), 2u);
  EXPECT_EQ(form.HandleKey("\r", "Y"), Reaction::kNext);  // the last field: back to the first
  EXPECT_EQ(form.Current(), 0u);
  form.SetCurrent(2);
  EXPECT_EQ(form.HandleKey("\x1b", "Y"), Reaction::kBack);
  EXPECT_EQ(form.Current(), 1u);
  EXPECT_EQ(form.HandleKey("\x1b", "7"), Reaction::kBack);
  EXPECT_EQ(form.HandleKey("\x1b", "SMITH"), Reaction::kLeave);
  // A key the table does not hold changes nothing.
  EXPECT_EQ(form.HandleKey(std::string("\0\x3f", 2), "X"), Reaction::kStay);
  EXPECT_EQ(form.Current(), 0u);
  EXPECT_EQ(form.Text(0), "SMITH");
  // Page Down saves from any field when every field passes.
  form.SetCurrent(1);
  EXPECT_EQ(form.HandleKey(m.state().PageDownKey.key, "9.99"), Reaction::kSave);
  EXPECT_DOUBLE_EQ(form.Amount(1), 999);
  EXPECT_EQ(m.Beeps(), 0u);
}

TEST(Form, RefusalsKeepTheFieldAndShowTheReason) {
  struct Case {
    std::string_view script;
    std::string_view message;  // on row 24 while the refusal waits
    size_t beeps;
  };
  const Case cases[] = {
      // Name emptied with Space Bar (which ends the field) refused; Continue,
      // then typed again.
      {" {Enter}KAY{Enter}{Esc}{Esc}", " ENTER THE NAME ", 1},
      // An amount the money kind refuses, corrected.
      {"{Enter}1.234{Enter}{Enter}1.23{Enter}{Esc}{Esc}{Esc}", " AMOUNT NOT VALID ", 1},
      // An amount over the field's own limit.
      {"{Enter}5000{Enter}{Enter}{Esc}{Esc}", " AMOUNT TOO LARGE ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Machine m;
    Form form(m.s(), ThreeFields());
    form.Draw();
    m.Type(c.script);
    EXPECT_EQ(form.Run(), Reaction::kLeave);
    EXPECT_TRUE(Shown(m, 24, c.message));
    EXPECT_TRUE(Shown(m, 25, "Continue"));
    EXPECT_EQ(m.Beeps(), c.beeps);
    EXPECT_EQ(m.KeysLeft(), 0u);
  }
}

TEST(Form, RefusedTextStaysForCorrection) {
  Machine m;
  Form form(m.s(), ThreeFields());
  form.Draw();
  // 1.234 refused: the field keeps it, on the screen and in the form.
  m.Type("{Enter}1.234{Enter}{Enter}");
  EXPECT_EQ(forms::EditOnce(m.s(), form.Field(0).field, form.Text(0)).key, "\r");
  const forms::FieldValue v = forms::EditOnce(m.s(), form.Field(1).field, form.Text(1));
  form.SetCurrent(1);
  EXPECT_EQ(form.HandleKey(v.key, v.text), Reaction::kStay);
  EXPECT_EQ(form.Text(1), "1.234");
  EXPECT_EQ(m.Text(10, 30, 12), "       1.234");
  EXPECT_EQ(form.Current(), 1u);
}

TEST(Form, SaveChecksEveryFieldAndStopsAtTheFirstRefused) {
  Machine m;
  std::vector<FormField> fields = ThreeFields();
  fields[0].initial = "";
  Form form(m.s(), std::move(fields));
  form.Draw();
  form.SetCurrent(2);
  m.Type("{Enter}");  // the refusal's Continue
  EXPECT_EQ(form.HandleKey(m.state().PageDownKey.key, "Y"), Reaction::kStay);
  EXPECT_EQ(form.Current(), 0u);  // the empty name
  EXPECT_EQ(form.Text(2), "Y");
  EXPECT_EQ(m.Beeps(), 1u);
}

TEST(Form, ChooserFieldTakesWhatTheChooserAnswers) {
  Machine m;
  std::vector<FormField> fields = ThreeFields();
  std::vector<std::string> calls;
  fields[0].chooser = [&](Session&, const std::string& key, std::string_view typed) -> std::optional<std::string> {
    calls.push_back(key + "|" + std::string(typed));
    if (typed == "NONE") return std::nullopt;  // the chooser given up: stay
    return std::string("CHOSEN");
  };
  fields[0].chooser_keys = {m.state().UpKey.key};
  int hints = 0;
  fields[1].before_edit = [&](Session&) { ++hints; };
  Form form(m.s(), std::move(fields));
  form.Draw();
  m.Type("NONE{Up}AB{Up}{Esc}{Esc}");
  EXPECT_EQ(form.Run(), Reaction::kLeave);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], m.state().UpKey.key + "|NONE");
  EXPECT_EQ(calls[1], m.state().UpKey.key + "|AB");
  EXPECT_EQ(form.Text(0), "CHOSEN");
  EXPECT_EQ(m.Text(8, 30, 10), "CHOSEN    ");
  EXPECT_EQ(hints, 1);  // the balance field was edited once
  // Enter on a chooser field asks the chooser too.
  calls.clear();
  EXPECT_EQ(form.HandleKey("\r", "XY"), Reaction::kNext);
  EXPECT_EQ(calls, std::vector<std::string>{"\r|XY"});
}

TEST(EditField, KindsAndEndKeys) {
  struct Case {
    forms::FieldSpec spec;
    std::string_view current, script;
    std::string_view key, text;
    double amount;
    size_t beeps;
  };
  const Case cases[] = {
      {{.row = 5, .col = 10, .kind = Kind::kText, .width = 4}, "AB", "wxyz1{Enter}", "\r", "WXYZ", 0, 1},
      {{.row = 5, .col = 10, .kind = Kind::kText, .width = 8, .accepted = "ABC"}, "", "ABD{Enter}", "\r", "AB", 0, 1},
      {{.row = 5, .col = 10, .kind = Kind::kNumber, .width = 3}, "12", "4567{Enter}", "\r", "456", 456, 1},
      {{.row = 5, .col = 10, .kind = Kind::kNumber, .width = 3}, "12", "{Enter}", "\r", "12", 12, 0},
      {{.row = 5, .col = 10, .kind = Kind::kMoney, .width = 12}, "", "-12.5{Enter}", "\r", "-12.5", -1250, 0},
      {{.row = 5, .col = 10, .kind = Kind::kMoney, .width = 12}, "3.00", "7{Esc}", "\x1b", "3.00", 300, 0},
      {{.row = 5, .col = 10, .kind = Kind::kYesNo, .width = 1}, "", "x{Enter}n", "\r", "N", 0, 2},
      {{.row = 5, .col = 10, .kind = Kind::kYesNo, .width = 1}, "Y", "{Enter}", "\r", "Y", 0, 0},
      {{.row = 5, .col = 10, .kind = Kind::kDate}, "Mar 15 88", "Apr{Enter}2{Enter}89{Enter}", "\r", "Apr  2 89", 0, 0},
      {{.row = 5, .col = 10, .kind = Kind::kText, .width = 6, .end_keys = {std::string("\0\x51", 2)}}, "", "AB{PgDn}",
       std::string_view("\0\x51", 2), "AB", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.current << "' " << c.script);
    Machine m;
    m.Type(c.script);
    const forms::FieldValue v = forms::EditField(m.s(), c.spec, c.current);
    EXPECT_EQ(v.key, c.key);
    EXPECT_EQ(v.text, c.text);
    EXPECT_DOUBLE_EQ(v.amount, c.amount);
    EXPECT_EQ(m.Beeps(), c.beeps);
    EXPECT_EQ(m.KeysLeft(), 0u);
  }
}

TEST(EditField, RefuseShowsTheReasonAndEditsAgain) {
  Machine m;
  forms::FieldSpec spec{.row = 5, .col = 10, .kind = Kind::kNumber, .width = 3};
  spec.refuse = [](const forms::FieldValue& v) -> std::optional<std::string> {
    if (v.amount < 100) return std::string(" ACCOUNT NUMBERS ARE 100 TO 999 ");
    return std::nullopt;
  };
  m.Type("42{Enter}{Enter}420{Enter}");
  const forms::FieldValue v = forms::EditField(m.s(), spec, "");
  EXPECT_EQ(v.text, "420");
  EXPECT_DOUBLE_EQ(v.amount, 420);
  EXPECT_TRUE(Shown(m, 24, " ACCOUNT NUMBERS ARE 100 TO 999 "));
  EXPECT_EQ(m.Beeps(), 1u);
  EXPECT_EQ(m.Text(24, 1, 79), std::string(79, ' '));  // cleared after Continue
}

TEST(EditField, HintsAreDrawnAgainAfterARefusal) {
  Machine m;
  forms::FieldSpec spec{.row = 5, .col = 10, .kind = Kind::kMoney, .width = 8};
  int drawn = 0;
  spec.before_edit = [&](Session& s) {
    ++drawn;
    screen::PrintAt(s, 25, 1, "HINT");
  };
  spec.refuse = [](const forms::FieldValue& v) -> std::optional<std::string> {
    if (v.amount <= 0) return std::string(" ENTER THE AMOUNT ");
    return std::nullopt;
  };
  m.Type("0{Enter}{Enter}7{Enter}");
  EXPECT_DOUBLE_EQ(forms::EditField(m.s(), spec, "").amount, 700);
  EXPECT_EQ(drawn, 2);  // the first edit and the one after the refusal
  EXPECT_EQ(m.Text(25, 1, 4), "HINT");  // the refusal cleared it; drawn again
}

// Four choices A..D at row 3: the scan wraps both ways, a letter picks its
// choice through the field's own handler, another printable key beeps, an
// end key ends the field where it stands.
TEST(ScanField, ScansWrapsTakesLettersAndEnds) {
  struct Case {
    std::string_view script;
    int pos;          // where it ends
    size_t beeps;
    std::string_view shown;  // row 3, column 1
  };
  const Case cases[] = {
      {"{Right}{Right}{Enter}", 3, 0, "D"},    // from B: C, D
      {"{Left}{Left}{Enter}", 3, 0, "D"},      // from B: A, then round to D
      {"{Right}{Right}{Right}{Enter}", 0, 0, "A"},  // past D round to A
      {"c{Enter}", 2, 0, "C"},
      {"z{Left}{Esc}", 0, 1, "A"},             // z beeps; Last Menu ends as it stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Machine m;
    forms::ScanRules r;
    r.count = 4;
    r.draw = [&](int pos) { screen::PrintAt(m.s(), 3, 1, std::string(1, static_cast<char>('A' + pos))); };
    r.end_keys = {m.state().EnterKey.key, m.state().LastMenuKey.key};
    r.on_key = [](int& pos, const std::string& key) -> forms::ScanStep {
      if (key.size() != 1 || key[0] < 'a' || key[0] > 'd') return {forms::ScanStep::kPass};
      pos = key[0] - 'a';
      return {forms::ScanStep::kTaken};
    };
    m.Type(c.script);
    const forms::ScanResult res = forms::ScanField(m.s(), r, 1);
    EXPECT_EQ(res.pos, c.pos);
    EXPECT_EQ(m.Beeps(), c.beeps);
    EXPECT_EQ(m.Text(3, 1, 1), c.shown);
    EXPECT_EQ(m.KeysLeft(), 0u);
  }
}

TEST(Questions, YesNoQuestionAnswers) {
  struct Case {
    std::string_view keys;
    forms::Answer answer;
    size_t beeps;
  };
  const Case cases[] = {{"y", forms::Answer::kYes, 0}, {"N", forms::Answer::kNo, 0},
                        {"q{Esc}", forms::Answer::kBack, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Machine m;
    m.Type(c.keys);
    EXPECT_EQ(forms::YesNoQuestion(m.s(), 8, 10, "Go on? (Y/N)  "), c.answer);
    EXPECT_EQ(m.Text(8, 10, 14), "Go on? (Y/N)  ");
    EXPECT_EQ(m.screen().Col(), 10 + 12 + 1);  // one blank after "(Y/N)"
    EXPECT_EQ(m.Beeps(), c.beeps);
  }
}

TEST(Questions, LastMenuGoesBackToTheQuestionAskedBefore) {
  // Three questions at rows 8, 10, 12; a No at the first skips the second.
  Machine m;
  std::vector<std::string> asked;
  auto question = [&](int row, std::string name, forms::Turn on_no) {
    return [&asked, row, name, on_no](Session& s) {
      asked.push_back(name);
      switch (forms::YesNoQuestion(s, row, 10, name + "? (Y/N) ")) {
        case forms::Answer::kYes: return forms::Turn::Next();
        case forms::Answer::kNo: return on_no;
        case forms::Answer::kBack: return forms::Turn::Back();
      }
      return forms::Turn::Stop();
    };
  };
  const std::vector<forms::Step> steps = {question(8, "First", forms::Turn::GoTo(2)),
                                          question(10, "Second", forms::Turn::Stop()),
                                          question(12, "Third", forms::Turn::Stop())};
  m.Type("N{Esc}Y{Esc}{Esc}");
  EXPECT_FALSE(forms::AskInTurn(m.s(), steps));
  // N skips to Third; Back there returns to First (not Second); Y, then Back
  // at Second returns to First; Back at First leaves.
  EXPECT_EQ(asked, (std::vector<std::string>{"First", "Third", "First", "Second", "First"}));
  EXPECT_EQ(m.KeysLeft(), 0u);
  m.Type("YYY");
  asked.clear();
  EXPECT_TRUE(forms::AskInTurn(m.s(), steps));
  EXPECT_EQ(asked, (std::vector<std::string>{"First", "Second", "Third"}));
}

}  // namespace
}  // namespace tw::test
