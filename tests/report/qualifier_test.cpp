// The account qualifier: the test on account names, the menu-frame line and
// the entry field.
#include "framework/report/qualifier.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "tests/report/fixture.h"

namespace tw::report {
namespace {

using test::Machine;

// Checks the account qualifier, a text that narrows the accounts to those carrying it after a
// slash in their name. The matching and offering tests set fields of a bare SharedState, while the
// screen tests run on a headless Machine with scripted keys and read back its text. The qualifier
// sits in the shared state, where ChooseQualifier changes it and QualifierWatch notices the
// change.
TEST(QualifierTest, AccountQualifies) {
  struct Case {
    std::string qualifier, name;
    bool qualifies;
  };
  // The qualifier has to begin the text right after the first slash, in the same case: HOME takes
  // TAXES/HOMESTEAD but not RENT/OFFICE/HOME. An empty qualifier takes every name, even an empty
  // one.
  const Case cases[] = {
      {"HOME", "RENT/HOME                 ", true},  {"HOME", "TAXES/HOMESTEAD", true},
      {"HOME", "HOME RENT", false},                  {"HOME", "RENT/OFFICE/HOME", false},
      {"HOME", "RENT/home", false},                  {"HOME", "RENT/HOM", false},
      {"", "ANYTHING", true},                        {"", "", true},
      {"HOME", "", false},                           {"A B", "X/A B C", true},
  };
  for (const auto& c : cases) {
    SharedState st;
    st.AccountQualifier = c.qualifier;
    EXPECT_EQ(AccountQualifies(st, c.name), c.qualifies) << "qualifier '" << c.qualifier << "' name '" << c.name << "'";
  }
}

TEST(QualifierTest, OfferedInProfessionalEditionOrTestMode) {
  struct Case {
    Int edition, test_mode;
    bool offered;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, true}}) {
    SharedState st;
    st.Edition = c.edition;
    st.TestMode = c.test_mode;
    EXPECT_EQ(QualifierOffered(st), c.offered) << "edition " << c.edition << " test " << c.test_mode;
  }
}

TEST(QualifierTest, MenuFrameLine) {
  Machine m;
  EXPECT_EQ(QualifierLine(m.state), "");
  m.state.AccountQualifier = "HOME";
  EXPECT_EQ(QualifierLine(m.state), std::string(26, ' ') + "Accounts Qualified by  /HOME");
  ShowQualifierLine(m.session);
  // The line's 26 leading blanks put its text at column 27.
  EXPECT_EQ(m.TextAt(7, 27, 28), "Accounts Qualified by  /HOME");
}

TEST(QualifierTest, ChooseSetsRemovesOrKeeps) {
  struct Case {
    std::string before, keys, after;
    QualifierChoice choice;
  };
  // Typed letters are stored as capitals, which matters because matching heeds case. A leading
  // Space Bar ends the entry without Enter.
  const Case cases[] = {
      {"", "home{Enter}", "HOME", QualifierChoice::kAccepted},
      {"HOME", "{Esc}", "HOME", QualifierChoice::kCancelled},
      {"HOME", " ", "", QualifierChoice::kAccepted},          // Space Bar first: removed
      {"HOME", "{Enter}", "HOME", QualifierChoice::kAccepted},
      {"HOME", "{Bksp}{Bksp}{Enter}", "HOM", QualifierChoice::kAccepted},  // edit mode, one removed
      {"", "OFFICE 2  {Enter}", "OFFICE 2", QualifierChoice::kAccepted},  // trailing blanks removed
  };
  for (const auto& c : cases) {
    Machine m;
    m.state.AccountQualifier = c.before;
    m.keys.Type(c.keys);
    EXPECT_EQ(ChooseQualifier(m.session), c.choice) << c.keys;
    EXPECT_EQ(m.state.AccountQualifier, c.after) << c.keys;
    // The field length is 24 after cancelling or removing too.
    EXPECT_EQ(m.state.FieldLength, 24) << c.keys;
  }
}

TEST(QualifierTest, PromptAndFieldPlace) {
  Machine m;
  m.state.AccountQualifier = "HOME";
  // With no keys scripted, the wait for input throws, leaving the drawn prompt on the screen to be
  // read.
  EXPECT_THROW(ChooseQualifier(m.session), platform::ScriptEnded);
  EXPECT_EQ(m.TextAt(20, 20, 35), "Enter Your Account Qualifier: /HOME");
}

TEST(QualifierTest, WatchTellsAboutChanges) {
  SharedState st;
  QualifierWatch watch;
  // A new watch reports a change even though the qualifier is still empty.
  EXPECT_TRUE(watch.Changed(st)) << "nothing gathered yet";
  EXPECT_FALSE(watch.Changed(st));
  st.AccountQualifier = "HOME";
  EXPECT_TRUE(watch.Changed(st));
  // The call that reports a change also remembers the new value, so asking again gives false.
  EXPECT_FALSE(watch.Changed(st));
  watch.Forget();
  // HOME is unchanged here; forgetting alone makes the next call report a change.
  EXPECT_TRUE(watch.Changed(st));
}

}  // namespace
}  // namespace tw::report
