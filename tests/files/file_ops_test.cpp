// The file operations: the account and payee readers and writers, indexes,
// outline, user record, help, batches, and the retry of a failed operation.
#include <gtest/gtest.h>

#include "framework/files/files.h"
#include "tests/files/fixture.h"

namespace tw::files::test {
namespace {

// Checks the data-file readers and writers against small files built in each test. A test writes
// raw bytes with the record encoders, runs a reader or writer over the shared session, then
// compares the returned figures, the fields set in state and often the file's exact bytes. The
// file has to be written before it is read or saved to. Disk errors collect in errors and
// error_steps, and a queued answer decides whether the operation goes on. Padded gives texts their
// fixed field width and would cut a longer one.
std::string Padded(std::string_view text, size_t n = 26) {
  std::string out(text);
  out.resize(n, ' ');
  return out;
}

// An account file: the two totals records, the equity account, an asset, an
// income account with a stray month-0 amount, a liability.
class AccountsTest : public FilesTest {
 protected:
  // Index k sits at record k + 2, behind the two totals records, so the write order below must
  // agree with kAsset, kIncome and kLiability: the asset is the fourth record and has index 2.
  AccountsTest() {
    std::string file;
    AccountRecord ni;
    ni.number = 9999;
    ni.name = Padded("NET INCOME");
    AccountRecord nw;
    nw.number = 19999;
    nw.name = Padded("NET WORTH");
    AccountRecord equity;
    equity.number = 19998;
    equity.name = Padded("OWNERS EQUITY");
    AccountRecord asset;
    // The mark is the sign of the stored number. Read hands it out as number 101 with
    // new_year_mark set, while ReadRecord gives the raw -101.
    asset.number = -101;  // new-year mark
    asset.name = Padded("CHECKING");
    asset.detail.kind = 2;
    asset.detail.word1 = 1040;
    asset.detail.rate1 = 5.25;
    AccountRecord income;
    income.number = 20101;
    income.name = Padded("SALARY");
    AccountRecord liability;
    liability.number = 10501;
    liability.name = Padded("MORTGAGE");
    // Each month gets its own figure, so a shift by one month shows: month 3 is 1003 for the
    // asset, -300 for the income account and -49997 for the liability.
    for (int m = 0; m <= 12; ++m) {
      asset.balance[static_cast<size_t>(m)] = 1000 + m;
      income.balance[static_cast<size_t>(m)] = -100.0 * m;
      liability.balance[static_cast<size_t>(m)] = -50000.0 + m;
      if (m >= 1) income.budget[static_cast<size_t>(m)] = -10.0 * m;
    }
    // Set after the loop, which would otherwise put 0 here. A reader that let this value through,
    // or a writer that overwrote it, is then caught.
    income.balance[0] = 424242;  // no meaning for an income account
    file += EncodeAccount(ni, 1) + EncodeAccount(nw, 2) + EncodeAccount(equity, 3) + EncodeAccount(asset, 4) +
            EncodeAccount(income, 5) + EncodeAccount(liability, 6);
    WriteFile("ACT0.DAT", file);
  }
  static constexpr int kAsset = 2, kIncome = 3, kLiability = 4;
};

// The size of the mode picks the areas: 1 neither, 2 the budget, 3 the balance, 4 both. A positive
// mode leaves each month at its own position; a negative one moves the first month to position 0,
// so -3 with months 3..5 fills positions 0..2.
TEST_F(AccountsTest, ReadModesAndMonthPositions) {
  struct Case {
    int mode, first, last;
    std::vector<double> balance;  // positions 0.. expected (the rest 0)
    std::vector<double> budget;
  };
  const Case cases[] = {
      {1, 0, 12, {}, {}},
      {3, 0, 12, {0, -100, -200, -300, -400, -500, -600, -700, -800, -900, -1000, -1100, -1200}, {}},
      {3, 2, 3, {0, 0, -200, -300}, {}},
      {-3, 3, 5, {-300, -400, -500}, {}},
      {2, 1, 12, {}, {0, -10, -20, -30, -40, -50, -60, -70, -80, -90, -100, -110, -120}},
      {-2, 4, 6, {}, {-40, -50, -60}},
      // Month 0 of area B of an income account reads 0; budget month 0 does not exist.
      {-4, 0, 2, {0, -100, -200}, {0, -10, -20}},
      {4, 0, 1, {0, -100}, {0, -10}},
  };
  AccountFile f(session);
  for (const Case& c : cases) {
    const AccountFigures a = f.Read(kIncome, c.mode, c.first, c.last);
    // The short expected lists are copied over zeros and whole arrays are compared, so a month
    // outside the asked range must come back as 0.
    std::array<double, 13> balance{}, budget{};
    std::copy(c.balance.begin(), c.balance.end(), balance.begin());
    std::copy(c.budget.begin(), c.budget.end(), budget.begin());
    EXPECT_EQ(a.balance, balance) << "mode " << c.mode << " months " << c.first << ".." << c.last;
    EXPECT_EQ(a.budget, budget) << "mode " << c.mode << " months " << c.first << ".." << c.last;
    EXPECT_EQ(a.number, 20101);
    // These hold for mode 1 too: number, name and the current account in state are filled in even
    // when no month is read.
    EXPECT_EQ(state.AccountIndex, kIncome);
    EXPECT_EQ(state.AccountNumber, 20101);
    EXPECT_EQ(state.AccountName, Padded("SALARY"));
  }
  // A balance-sheet account reads its month 0 and its detail area.
  const AccountFigures asset = f.Read(kAsset, -4, 0, 1);
  // With first month 0 the shifted and plain positions coincide, so month 0 is at position 0.
  EXPECT_EQ(asset.balance[0], 1000);
  EXPECT_EQ(asset.balance[1], 1001);
  EXPECT_EQ(asset.detail.word1, 1040);
  EXPECT_EQ(asset.detail.rate1, 5.25);
  EXPECT_EQ(asset.number, 101);
  EXPECT_TRUE(asset.new_year_mark);
  EXPECT_EQ(state.AccountKind, 2);
  // The step names the latest file and operation.
  EXPECT_EQ(session.step.file, entry::kAccounts);
  EXPECT_EQ(session.step.operation, diskerr::op::kRead);
}

TEST_F(AccountsTest, WritingKeepsWhatIsNotWritten) {
  AccountFile f(session);
  // The whole file is kept, so a stray change in another record also fails the comparison.
  const std::string before = ReadFile("ACT0.DAT");
  // An income account read and written back from month 0: its month-0 bytes stay.
  AccountFigures income = f.Read(kIncome, 4, 0, 12);
  // The disk holds 424242 here but the reader gives 0. If the write below stored that 0, the bytes
  // would no longer match.
  EXPECT_EQ(income.balance[0], 0);
  f.Write(kIncome, income, 4, 0, 12);
  EXPECT_EQ(ReadFile("ACT0.DAT"), before);
  // A write marks the books as changed even if the bytes come out the same.
  EXPECT_EQ(state.DataChanged, 1);

  // A shifted range writes months 3 and 4 only.
  AccountFigures part = f.Read(kAsset, -3, 3, 4);
  // In mode -3 from month 3, position 0 is month 3 and position 1 is month 4.
  part.balance[0] = 7777;
  part.balance[1] = 8888;
  f.Write(kAsset, part, -3, 3, 4);
  const AccountRecord asset = f.ReadRecord(kAsset);
  // Months 2 and 5 border the written range and must keep 1000 + m.
  EXPECT_EQ(asset.balance[2], 1002);
  EXPECT_EQ(asset.balance[3], 7777);
  EXPECT_EQ(asset.balance[4], 8888);
  EXPECT_EQ(asset.balance[5], 1005);
  EXPECT_EQ(asset.number, -101) << "the new-year mark stays";
  EXPECT_EQ(asset.detail.word1, 1040) << "mode 3 leaves area A alone";

  // Mode 1 writes number and name only.
  AccountFigures named = f.Read(kAsset, 1);
  named.name = Padded("CHECKING - FIRST NATL");
  // Zeros that must not reach the disk: month 3 still reads 7777 afterwards.
  named.balance.fill(0);
  f.Write(kAsset, named, 1);
  const AccountRecord renamed = f.ReadRecord(kAsset);
  EXPECT_EQ(renamed.name, Padded("CHECKING - FIRST NATL"));
  EXPECT_EQ(renamed.balance[3], 7777);
}

TEST_F(AccountsTest, SignAdjustment) {
  AccountFile f(session);
  // Month 12 as shown to the user: the asset's 1012 keeps its sign, the income account's -1200
  // becomes 1200 and the liability's -49988 becomes 49988.
  const std::pair<int, double> cases[] = {{kAsset, 1012}, {kIncome, 1200}, {kLiability, 50000 - 12}};
  for (const auto& [index, shown] : cases) {
    AccountFigures a = f.Read(index, 3, 0, 12);
    SignAdjust(a);
    EXPECT_EQ(a.balance[12], shown) << "account index " << index;
    // SignAdjust undoes itself when called again. Without this second call the write would store
    // the shown sign instead of the disk's.
    SignAdjust(a);
    f.Write(index, a, 3, 0, 12);
  }
  EXPECT_EQ(f.ReadRecord(kLiability).balance[12], -50000 + 12) << "negated back before writing";
}

TEST_F(AccountsTest, TotalsRecordsWrittenWithMultipliers) {
  AccountFile f(session);
  AccountFigures ni = f.Read(kNetIncomeIndex, 4, 0, 12);
  // Too large for the plain amount field, so it is split: the multiplier byte of budget month 1
  // holds 2 and the amount field holds the remaining 5.
  ni.budget[1] = 2 * kOverflowUnit + 5;
  ni.balance[3] = -2100001000.0;
  f.Write(kNetIncomeIndex, ni, 4, 0, 12);
  // Net income is the first record of 128 bytes.
  const std::string rec = ReadFile("ACT0.DAT").substr(0, 128);
  EXPECT_EQ(GetByte(rec, 2), '/');
  EXPECT_EQ(GetByte(rec, MultiplierOffset(Area::kA, 1)), 2);
  EXPECT_EQ(GetByte(rec, MultiplierOffset(Area::kB, 3)), 129);
  EXPECT_EQ(GetAmount(rec, AccountAmountOffset(Area::kA, 1)), 5);
  // Reading puts multiplier and amount together again, so callers see whole figures.
  const AccountFigures back = f.Read(kNetIncomeIndex, 4, 0, 12);
  EXPECT_EQ(back.budget[1], 2 * kOverflowUnit + 5);
  EXPECT_EQ(back.balance[3], -2100001000.0);

  // An ordinary account cannot hold such a figure: nothing is written.
  const std::string before = ReadFile("ACT0.DAT");
  AccountFigures asset = f.Read(kAsset, 3, 0, 12);
  asset.balance[1] = 2 * kOverflowUnit;
  // The figure is refused before the file is touched, not after part of the record has gone out.
  EXPECT_THROW(f.Write(kAsset, asset, 3, 0, 12), EncodingError);
  EXPECT_EQ(ReadFile("ACT0.DAT"), before);
}

TEST_F(FilesTest, PayeeReaderAndWriter) {
  PayeeRecord p;
  p.name = Padded("ACME CORP");
  p.for_text = Padded("PAYROLL", 13);
  p.flags = PayeeFlags{2, false, 5, true, false};
  p.due_date = PackDate(1987, 1, 15);
  // An automatic-entry area whose parameters do not decode the way they are
  // packed (a stray byte after the text): kept as read unless rebuilt.
  p.action_codes = std::string("\x90\x79\0\0\0\0\0\0\0\0", 10);
  p.action_params = std::string("\x0d\x02OK\xEE\0\0\0\0\0", 10);
  // Payee 0 is record 1, so payee 2 is the third record. Records are 64 bytes long and it starts
  // at byte 128.
  WriteFile("PAY0.DAT", BlankPayee() + BlankPayee() + EncodePayee(p));
  // The offset that marks an index entry: 1002 is payee 2 plus 1000.
  state.PayeeFlagOffset = 1000;
  PayeeFile f(session);

  // Payee number 2 and its index form 1002 read the same record.
  for (int number : {2, 1002}) {
    const Payee got = f.Read(number, true);
    EXPECT_EQ(got.number, 2) << number;
    EXPECT_EQ(state.PayeeNumber, 2);
    EXPECT_EQ(state.PayeeKind, 2);
    EXPECT_EQ(state.PayeeName, Padded("ACME CORP"));
    EXPECT_EQ(state.PayeeFor, Padded("PAYROLL", 13));
    // Code byte 0x90 is the high bit plus 16 and reads as -16; 0x79 is plain 121. The parameters
    // follow in the same order: 0x0d is account 13, then a length of 2 and the text OK.
    EXPECT_EQ(got.entries[0].code, -16);
    EXPECT_EQ(got.entries[0].account, 13);
    EXPECT_EQ(got.entries[1].code, 121);
    EXPECT_EQ(got.entries[1].text, "OK");
  }
  const std::string before = ReadFile("PAY0.DAT");
  Payee got = f.Read(2, false);
  got.record.name = Padded("ACME CORPORATION");
  // With false the entries are not packed again, so the 20 bytes from offset 43 go back untouched
  // while the name changes.
  f.Write(got, false);
  const std::string after = ReadFile("PAY0.DAT");
  EXPECT_EQ(after.substr(128 + 43, 20), before.substr(128 + 43, 20)) << "the automatic-entry area as it was read";
  EXPECT_EQ(after.substr(128, 26), Padded("ACME CORPORATION"));

  Payee rebuilt = f.Read(2, true);
  // With true the area is packed from the entries. Only what they hold survives, and the rest of
  // the ten parameter bytes becomes 0.
  f.Write(rebuilt, true);
  EXPECT_EQ(ReadFile("PAY0.DAT").substr(128 + 53, 10), std::string("\x0d\x02OK\0\0\0\0\0\0", 10))
      << "rebuilt from the entries: the stray byte is gone";
  EXPECT_EQ(state.DataChanged, 1);
}

TEST_F(FilesTest, IndexListsAndTheirQuestions) {
  std::string iac;
  // The first word is the count, 4; the account indexes follow in list order.
  for (int v : {4, 3, 1, 9, 2}) {
    std::string w(2, '\0');
    PutWord(w, 0, v);
    iac += w;
  }
  WriteFile("IAC0.IDX", iac);
  LoadAccountList(session);
  EXPECT_EQ(state.AccountList, (std::vector<Int>{4, 3, 1, 9, 2}));
  // Positions count from 1 because element 0 is the count, which leaves 0 free to mean not listed.
  EXPECT_EQ(AccountPosition(state.AccountList, 9), 3);
  EXPECT_EQ(AccountPosition(state.AccountList, 5), 0);
  EXPECT_EQ(HighestListedAccount(state.AccountList), 9);
  std::vector<int> walked;
  WalkList(state.AccountList, [&](int e) { walked.push_back(e); });
  EXPECT_EQ(walked, (std::vector<int>{3, 1, 9, 2}));

  // Payee 12 is listed twice, once with the periodic mark added (1012) and once plain.
  state.PayeeList = {3, 1012, 12, 7};
  WriteFile("IPA0.IDX", "");  // a save needs the file there, as an open does
  SavePayeeList(session);
  EXPECT_EQ(ShowHex(ReadFile("IPA0.IDX")), "03 00 F4 03 0C 00 07 00");
  // Cleared first, so the list compared below can only have come from the file.
  state.PayeeList = {0};
  LoadPayeeList(session);
  EXPECT_EQ(state.PayeeList, (std::vector<Int>{3, 1012, 12, 7}));
  EXPECT_EQ(PayeeOfEntry(1012, 1000), 12);
  EXPECT_EQ(PayeeOfEntry(12, 1000), 12);
  EXPECT_TRUE(HasPeriodicMark(1012, 1000));
  EXPECT_FALSE(HasPeriodicMark(12, 1000));

  // An empty index is one record holding 0.
  state.AccountList = {0};
  SaveAccountList(session);
  LoadAccountList(session);
  // The file held five words before this save; none of the old entries comes back.
  EXPECT_EQ(state.AccountList, (std::vector<Int>{0}));
  EXPECT_EQ(HighestListedAccount(state.AccountList), 0);
}

TEST_F(FilesTest, OutlineAndGroupRecords) {
  Outline o;
  o.Append(OutlineLine{0, 1, kClassLevel, 0});
  o.Append(OutlineLine{100, 2, kGroupLevel, 0});
  o.Append(OutlineLine{101, 3, kCategoryLevel, 6});
  o.Append(OutlineLine{101, 2, kAccountLevel, 6});
  WriteFile("IGR0.IDX", "");
  SaveOutline(session, o);
  // A four-byte header with the count, then four bytes a line: number, reference, and a byte with
  // twice the tax code plus 1 for an account. Tax code 6 gives 0C on the category and 0D on the
  // account.
  EXPECT_EQ(ShowHex(ReadFile("IGR0.IDX")), "04 00 00 00 00 00 01 00 64 00 02 00 65 00 03 0C 65 00 02 0D");
  const Outline back = LoadOutline(session);
  EXPECT_EQ(back, o);
  // Lines are numbered from 1.
  EXPECT_EQ(back.Level(4), kAccountLevel);
  EXPECT_EQ(back.TaxCode(4), 6);

  WriteFile("GRP0.DAT", EncodeGroup(GroupRecord{0, Padded("ASSETS"), 0}) + EncodeGroup(GroupRecord{100, Padded("CASH"), 3}));
  GroupFile g(session);
  EXPECT_EQ(g.Read(2), (GroupRecord{100, Padded("CASH"), 3}));
  EXPECT_EQ(g.Read(9), DecodeGroup(BlankGroup())) << "a reference beyond the file";
}

TEST_F(FilesTest, UserRecordKeepsItsBytesAndIsNoChangeOfTheBooks) {
  UserRecord u = BlankUserRecord();
  u.setup_stage = 4;
  u.user_name = Padded("HENDERSON", 38);
  u.carried_131 = Padded("SET BY THE CONFIGURATION");
  u.record2_number = "         300";
  // Filler for the whole second record. The fields are laid over it, so bytes that still read as
  // asterisks belong to none of them.
  u.raw2 = std::string(254, '*');
  u.record2_text = Padded("", 79);
  u.text_tail = {std::string(27, 'a'), std::string(27, 'b'), std::string(27, 'd'), std::string(27, 'e')};
  WriteFile("USR0.DAT", "");
  WriteUserRecord(session, u);
  // Two records of 254 bytes.
  EXPECT_EQ(ReadFile("USR0.DAT").size(), 508u);
  // Unlike the account and payee writers, this one leaves the change mark alone.
  EXPECT_EQ(state.DataChanged, 0);
  UserRecord back = ReadUserRecord(session);
  EXPECT_EQ(back.setup_stage, 4);
  EXPECT_EQ(back.carried_131, Padded("SET BY THE CONFIGURATION"));
  EXPECT_EQ(back.Text('B'), "     " + std::string(27, 'b'));
  EXPECT_EQ(back.raw2.substr(190), std::string(64, '*')) << "bytes of record 2 no field covers";
  const std::string before = ReadFile("USR0.DAT");
  back.active_month = 9;
  WriteUserRecord(session, back);
  std::string expected = before;
  // Byte 93 holds the active month and is the only byte that may differ.
  expected[93] = 9;
  EXPECT_EQ(ReadFile("USR0.DAT"), expected);
}

TEST_F(FilesTest, HelpPagesAndTexts) {
  std::string idx = EncodeHelpPageCount(4);
  idx += std::string(128, '\0');  // page 2: empty
  // The first two numbers of an entry are the record and offset later passed to ReadText: 1, 0 and
  // 1, 250.
  std::vector<HelpEntry> entries = {{1, 0, 2, 10, 6}, {1, 250, 3, 10, 1}};
  idx += EncodeHelpPage(entries);
  WriteFile("HLP0.IDX", idx);
  std::string text(512, '\0');
  // A text is a length byte followed by its characters.
  text[0] = 4;
  text.replace(1, 4, "HELP");
  // Eight characters from byte 251 run to byte 258, so the text crosses the 256-byte mark and has
  // to be joined.
  text[250] = 8;
  text.replace(251, 5, "CROSS");
  text.replace(256, 3, "ING");
  WriteFile("HLP0.DAT", text);

  HelpIndexFile index(session);
  EXPECT_EQ(index.PageCount(), 4);
  EXPECT_TRUE(index.HasPage(3));
  EXPECT_FALSE(index.HasPage(4)) << "page numbers at or above the count have no help";
  EXPECT_TRUE(index.ReadPage(2).empty());
  EXPECT_EQ(index.ReadPage(3), entries);
  // A page far beyond the count gives an empty list, not an error.
  EXPECT_TRUE(index.ReadPage(40).empty());
  HelpTextFile t(session);
  EXPECT_EQ(t.ReadText(1, 0), "HELP");
  EXPECT_EQ(t.ReadText(1, 250), "CROSSING");
  EXPECT_EQ(session.step.file, entry::kHelpText);
}

TEST_F(FilesTest, BatchHeaderAndBatchSpans) {
  BatchHeader h;
  const int words[16] = {1, 1, 1, 1, 6, 3, 2, 4, 10, 10, 10, 5, 999, 255, 7, 8};
  // SetWord counts from 1, the array from 0.
  for (int n = 1; n <= 16; ++n) h.SetWord(n, static_cast<Int>(words[n - 1]));
  std::string file = EncodeBatchHeader(h);
  for (const BatchRecord& b : {BatchRecord{1, 2, 2, 2}, BatchRecord{1, 3, 1, 1}, BatchRecord{2, 2, 4, 4}})
    file += EncodeBatch(b);
  file += std::string(8, '\0');
  WriteFile("BAT0.IDX", file);

  const BatchHeader startup = ReadBatchHeader(session, true);
  EXPECT_EQ(startup.Word(14), 255);
  // 28 bytes are 14 words, so the 7 stored in word 15 is not seen until the full read.
  EXPECT_EQ(startup.Word(15), 0) << "the start-up read takes 28 bytes";
  EXPECT_EQ(state.BatchHeader[8], 4);
  const BatchHeader full = ReadBatchHeader(session);
  EXPECT_EQ(full, h);
  EXPECT_EQ(session.step.operation, diskerr::op::kReadHeader);

  BatchFile batches(session);
  const std::vector<BatchSpan> spans = BatchSpans(batches, full);
  ASSERT_EQ(spans.size(), 3u);
  // Each span starts where the one before ends: counts 2 and 1 give starts 1, 3 and 4. The third
  // batch claims 4 transactions but only 4 and 5 are left.
  EXPECT_EQ(spans[0].first_transaction, 1);
  EXPECT_EQ(spans[1].first_transaction, 3);
  EXPECT_EQ(spans[2].first_transaction, 4);
  EXPECT_EQ(spans[2].count, 2) << "cut at the five transactions in use";

  BatchHeader changed = full;
  changed.SetWord(5, 7);
  WriteBatchHeader(session, changed);
  EXPECT_EQ(ReadBatchHeader(session).Word(5), 7);
  // Only the 32 header bytes are rewritten.
  EXPECT_EQ(ReadFile("BAT0.IDX").substr(32), file.substr(32)) << "the batch records stay";
  EXPECT_EQ(state.DataChanged, 1);
}

TEST_F(FilesTest, AMissingFileAndARetriedRead) {
  TransactionFile t(session);
  EXPECT_THROW(t.Open(), platform::FileError);
  // No answer is queued, so the error is noted once and then thrown to the test.
  ASSERT_EQ(errors, (std::vector<int>{53}));
  EXPECT_EQ(error_steps[0].file, entry::kTransactions);
  EXPECT_EQ(error_steps[0].operation, diskerr::op::kOpen);

  WriteFile("TRN0.DAT", EncodeTransaction(TransactionRecord{2, 3135, 1041, 2048, 0, 20, 500}));
  errors.clear();
  error_steps.clear();
  t.Open();
  // The first read fails with a media error; Retry reads it again.
  files.InjectFault("TRN0.DAT", files.OperationCount("TRN0.DAT") + 1, 72);
  answers.push_back(diskerr::Answer::kRetry);
  // The caller sees only the good result; the failed attempt shows in errors alone.
  EXPECT_EQ(t.Read(1).amount, 500);
  EXPECT_EQ(errors, (std::vector<int>{72}));
  EXPECT_EQ(error_steps[0].operation, diskerr::op::kRead);

  // A save into a file that is not there asks for the diskette: 53, like an open.
  errors.clear();
  EXPECT_THROW(SaveAccountList(session), platform::FileError);
  EXPECT_EQ(errors, (std::vector<int>{53}));
  // The failed save must not create the file.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "IAC0.IDX"));

  // Giving up abandons the operation.
  files.InjectFault("TRN0.DAT", files.OperationCount("TRN0.DAT") + 1, 72);
  answers.push_back(diskerr::Answer::kGiveUp);
  // Giving up throws FileAbandoned, whereas an error without an answer throws FileError.
  EXPECT_THROW(t.Read(1), diskerr::FileAbandoned);
}

TEST_F(FilesTest, AWholeFileInOneOperation) {
  WriteFile("MEM0.DAT", EncodeMemo({0, Padded("A")}) + EncodeMemo({-1, Padded("B")}));
  MemoFile m(session);
  EXPECT_EQ(m.OpenRecordCount(), 2);
  // Taken after the open, so only the reads are counted.
  const long before = files.OperationCount("MEM0.DAT");
  // The second record fails once; Retry reads the whole range again.
  files.InjectFault("MEM0.DAT", before + 2, 72);
  answers.push_back(diskerr::Answer::kRetry);
  const std::vector<std::string> records = m.ReadRawRange(1, 3);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(DecodeMemo(records[0]).text, Padded("A"));
  EXPECT_EQ(DecodeMemo(records[1]), (MemoRecord{-1, Padded("B")}));
  EXPECT_EQ(records[2], BlankMemo()) << "past the end";
  EXPECT_EQ(errors, (std::vector<int>{72}));
  // The third record lies past the end and costs no disk operation.
  EXPECT_EQ(files.OperationCount("MEM0.DAT") - before, 4) << "two reads, one failed, then both again";
}

}  // namespace
}  // namespace tw::files::test
