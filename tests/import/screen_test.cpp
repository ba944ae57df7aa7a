// The Import Statement screen from the transaction form: whole runs from
// start-up through the master menu into Enter Transactions, the Import key
// on the date, the statement and rules files by DOS name, the preview with
// a line accepted, changed and dropped, and the one posting; a second
// import of the same file finds only duplicates; a statement that does not
// read is refused on the screen with its line, nothing posted.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "framework/books/books.h"
#include "framework/books/walk.h"
#include "framework/files/encoding.h"
#include "framework/text/text.h"
#include "outside/programs.h"
#include "platform/headless.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

fs::path Statements() { return fs::path(TALLYWICK_SOURCE_DIR) / "tests/import/statements"; }

constexpr int kChecking = 2, kSalary = 5, kUtilities = 7, kFood = 8, kBankCharges = 9;

class ImportMachine : public HeadlessSession {
 public:
  explicit ImportMachine(const std::string& book = ReadBytes(Statements() / "book.toml"))
      : HeadlessSession(Options{.fill_block = FillLauncherBlock, .record_frames = true}) {
    InstallAllPrograms();
    MakeDiskette(book, DataDir(), "import");
    for (const char* f : {"checking-ofx1.ofx", "checking.rules"}) {
      std::string name = f;
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      fs::copy_file(Statements() / f, DataDir() / name);
    }
  }
  // The data diskette of an earlier run, for a run of its own from start-up.
  void TakeDiskette(const fs::path& from) {
    for (const auto& e : fs::directory_iterator(from))
      fs::copy_file(e.path(), DataDir() / e.path().filename(), fs::copy_options::overwrite_existing);
  }
  int Run(std::string_view keys) {
    this->keys().Type(keys);
    try {
      return RunInProcess(session(), outside::AllPrograms(), entry::kMainMenu);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }
  books::Books Books() {
    files().CloseAll();
    books::Books b = books::LoadBooks(session(), {.payees = true});
    files().CloseAll();
    return b;
  }
  std::map<std::string, std::string> Snapshot() const { return BookFiles(DataDir()); }
  const platform::TextScreen* FrameWith(std::string_view text) const {
    for (const platform::TextScreen& f : frames())
      for (int row = 1; row <= 25; ++row)
        if (f.RowText(row).find(text) != std::string::npos) return &f;
    return nullptr;
  }
  std::string LastFrameWith(std::string_view text) const {
    for (auto f = frames().rbegin(); f != frames().rend(); ++f)
      for (int row = 1; row <= 25; ++row)
        if (f->RowText(row).find(text) != std::string::npos) {
          std::string all;
          for (int r = 1; r <= 25; ++r) all += f->RowText(r) + "\n";
          return all;
        }
    return {};
  }
};

// Start-up, Transactions, Enter, the checking account: the form's date.
constexpr std::string_view kToForm = "{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}B{Enter}B{Enter}{Enter}";

std::string Screen(const HeadlessSession& m) {
  std::string all;
  for (int r = 1; r <= 25; ++r) all += m.Row(r) + "\n";
  return all;
}

// The January download of CHECKING: CITY POWER and ACME PAYROLL placed by
// the books, CORNER MARKET given FOOD and SERVICE CHARGE given BANK
// CHARGES by hand, ACME PAYROLL dropped; three posted in one change.
// The same file again: only the dropped one is new. A third time: nothing
// to post.
TEST(ImportScreen, APreviewAcceptedChangedAndDroppedThenPostedOnce) {
  ImportMachine m;
  const std::string file = "{F9}B:CHECKING-OFX1.OFX{Enter}{Enter}";
  m.Run(std::string(kToForm) + file +
        "{Down}{Down}CFOOD{Enter}"   // CORNER MARKET: FOOD
        "{Down}CBANK{Enter}"         // SERVICE CHARGE: BANK CHARGES
        "{Up}{Up}D"                  // ACME PAYROLL dropped
        "SY{Enter}");                // post the three, the message
  EXPECT_TRUE(m.FrameWith("(F9 ) Import Statement")) << "the key on the date's status row";
  const std::string preview = m.LastFrameWith("Post 3  Duplicates 0  Other years 0  No account 0  Dropped 1");
  ASSERT_FALSE(preview.empty()) << Screen(m);
  EXPECT_NE(preview.find("   43 Jan  5 88   101      -100.00 CITY POWER             UTILITIES       Post"),
            std::string::npos)
      << preview;
  EXPECT_NE(preview.find("   59 Jan 20 88             -45.67 CORNER MARKET          FOOD            Post"),
            std::string::npos)
      << preview;
  EXPECT_NE(preview.find("   66 Jan 31 88              -2.50 SERVICE CHARGE         BANK CHARGES    Post"),
            std::string::npos)
      << preview;
  EXPECT_NE(preview.find("   51 Jan 15 88           2,000.00 ACME PAYROLL           SALARY          Drop"),
            std::string::npos)
      << preview;
  EXPECT_TRUE(m.FrameWith(" 3 TRANSACTIONS POSTED ")) << Screen(m);
  // Back on a new form of the Enter screen, the register showing them:
  // 1,000.00 - 100.00 - 45.67 - 2.50.
  EXPECT_NE(Screen(m).find("New Transaction"), std::string::npos) << Screen(m);
  EXPECT_NE(Screen(m).find("851.83"), std::string::npos) << Screen(m);
  books::Books b = m.Books();
  EXPECT_EQ(b.Account(kChecking).balance[1], 85183);
  EXPECT_EQ(b.Account(kFood).balance[1], 4567);
  EXPECT_EQ(b.Account(kBankCharges).balance[1], 250);
  EXPECT_EQ(b.Account(kUtilities).balance[1], 10000);
  EXPECT_EQ(b.Account(kSalary).balance[1], -10000);  // the book's own deposit only
  EXPECT_EQ(b.header.Word(5), 5);                     // transactions 2, 3 and 4

  // Again: three duplicates, the dropped deposit to post.
  ImportMachine again;
  again.TakeDiskette(m.DataDir());
  again.Run(std::string(kToForm) + file + "SY{Enter}");
  EXPECT_TRUE(again.FrameWith("Post 1  Duplicates 3  Other years 0  No account 0  Dropped 0")) << Screen(again);
  EXPECT_TRUE(again.FrameWith(" 1 TRANSACTION POSTED ")) << Screen(again);
  b = again.Books();
  EXPECT_EQ(b.Account(kChecking).balance[1], 285183);
  EXPECT_EQ(b.Account(kSalary).balance[1], -210000);

  // A third time: nothing new, nothing written.
  ImportMachine third;
  third.TakeDiskette(again.DataDir());
  const auto before = third.Snapshot();
  third.Run(std::string(kToForm) + file + "S{Enter}{Esc}{Esc}");
  EXPECT_TRUE(third.FrameWith("Post 0  Duplicates 4")) << Screen(third);
  EXPECT_TRUE(third.FrameWith(" NOTHING TO POST ")) << Screen(third);
  auto after = third.Snapshot();
  after.erase("USR0.DAT");  // start-up's date of last use
  auto kept = before;
  kept.erase("USR0.DAT");
  EXPECT_EQ(after, kept);
}

// A payee added from the bank's text: SERVICE CHARGE, then its account by
// hand; the transaction names the new payee and keeps only its id memo.
TEST(ImportScreen, ANewPayeeFromTheBanksText) {
  ImportMachine m;
  m.Run(std::string(kToForm) +
        "{F9}B:CHECKING-OFX1.OFX{Enter}{Enter}"
        "{Down}{Down}{Down}N{Enter}"  // the name as the bank gives it
        "CBANK{Enter}SY{Enter}");
  EXPECT_TRUE(m.FrameWith(" New payee: SERVICE CHARGE")) << Screen(m);
  EXPECT_TRUE(m.FrameWith(" 3 TRANSACTIONS POSTED ")) << Screen(m);
  const books::Books b = m.Books();
  const files::PayeeRecord* p = b.Payee(4, m.state().PayeeFlagOffset);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(text::TrimRight(p->name), "SERVICE CHARGE");
  EXPECT_EQ(p->flags.kind, files::kPayeeKind);
  // Transactions 2 and 3 the placed ones, 4 the service charge.
  const files::TransactionRecord& t = b.Transaction(4);
  EXPECT_EQ(t.Status().payee, 4);
  EXPECT_EQ(t.account, kBankCharges);
  std::vector<std::string> memos;
  books::ForEachMemo(b, t, [&](const files::MemoRecord& r) { memos.push_back(text::TrimRight(r.text)); });
  EXPECT_EQ(memos, std::vector<std::string>{"ID 880131-1"});
}

// The Import key on the form of a periodic transaction due leaves that
// form without posting it (it stays due), as Last Menu does.
TEST(ImportScreen, TheImportKeyOnAPeriodicTransactionsFormPostsNothing) {
  std::string book = ReadBytes(Statements() / "book.toml");
  const std::string entries = "entries = [ { action = \"Payment Amount\", account = \"UTILITIES\" } ]";
  book.replace(book.find(entries), entries.size(),
               entries + "\nperiodic = { due = 1988-01-20, frequency = \"month\", every = 1, set = 1 }");
  ImportMachine m(book);
  m.Run("{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}B{Enter}B{Enter}{Enter}Y{F9}");
  EXPECT_TRUE(m.FrameWith("Enter CITY POWER due Jan 20 88 (Y/N)?")) << Screen(m);
  // Not posted, so nothing refused either: the normal form follows.
  EXPECT_FALSE(m.FrameWith("No distribution account")) << Screen(m);
  EXPECT_NE(Screen(m).find("New Transaction"), std::string::npos) << Screen(m);
  EXPECT_EQ(Screen(m).find("Statement file:"), std::string::npos) << Screen(m);
  const books::Books b = m.Books();
  EXPECT_EQ(b.header.Word(5), 2) << Screen(m);  // the book's one transaction, no other
  EXPECT_EQ(b.Payee(1, m.state().PayeeFlagOffset)->due_date, files::PackDate(1988, 1, 20));
}

// A statement that does not read is refused with its line before any
// preview, a file that is not there at its name; nothing is written.
TEST(ImportScreen, RefusalsOnTheScreenPostNothing) {
  ImportMachine m;
  WriteBytes(m.DataDir() / "BAD.CSV", "Date,Description,Amount\n1988-01-02,A,1.00\n1988-01-03,B,1.0x\n");
  const auto before = m.Snapshot();
  m.Run(std::string(kToForm) + "{F9}B:BAD.CSV{Enter}{Enter}{Enter}{Esc}{Esc}");
  EXPECT_TRUE(m.FrameWith(" Line 3: the amount \"1.0x\" is no amount ")) << Screen(m);
  ImportMachine next;
  next.TakeDiskette(m.DataDir());
  next.Run(std::string(kToForm) + "{F9}B:NONE.OFX{Enter}{Esc}{Esc}{Esc}");
  EXPECT_TRUE(next.FrameWith(" FILE NOT FOUND: B:NONE.OFX ")) << Screen(next);
  auto after = next.Snapshot();
  after.erase("USR0.DAT");
  auto kept = before;
  kept.erase("USR0.DAT");
  EXPECT_EQ(after, kept);
}

}  // namespace
}  // namespace tw::test
