// Damaged data files read without a crash, a hang or a write outside a file.
#include <functional>

#include <gtest/gtest.h>

#include "framework/files/files.h"
#include "framework/text/text.h"
#include "tests/files/fixture.h"

namespace tw::files::test {
namespace {

std::string Padded(std::string_view text, size_t n = 26) {
  std::string out(text);
  out.resize(n, ' ');
  return out;
}

// A file cut inside a record holds only its whole records: the length over
// the record length, rounded down, as the file definition counts records.
// The cut record reads as a blank one and is never written, so its bytes are
// neither lost under a blank record nor grown into a record of the file.
TEST_F(FilesTest, TruncatedAccountFileReadsBlankBytes) {
  AccountRecord a;
  a.number = 101;
  a.name = Padded("CHECKING ACCOUNT");
  for (int j = 0; j <= 12; ++j) a.balance[static_cast<size_t>(j)] = 5000 + j;
  const std::string full = BlankAccount() + BlankAccount() + EncodeAccount(a, 3) + EncodeAccount(a, 4);
  // 3 records and 10 bytes: 394 / 128 = 3 records, less the two totals
  // records, is one account record (the equity account, index 1).
  WriteFile("ACT0.DAT", full.substr(0, 3 * 128 + 10));
  AccountFile f(session);
  EXPECT_EQ(f.OpenRecordCount(), 3);
  EXPECT_EQ(f.Allocated(), 1);
  const AccountFigures got = f.Read(kEquityIndex, 4, 0, 12);
  EXPECT_EQ(got.number, 101);
  EXPECT_EQ(got.balance[12], 5012);
  const AccountFigures cut = f.Read(2, 4, 0, 12);
  EXPECT_EQ(cut.number, 20000) << "the cut record reads as the blank record";
  EXPECT_EQ(cut.name, std::string(26, ' '));

  // Indexes beyond the file, or below the totals records: blank records.
  for (int index : {3, 200, 255, 1000, -2, -30000}) {
    const AccountFigures b = f.Read(index, 4, 0, 12);
    EXPECT_EQ(b.number, 20000) << index;
    EXPECT_EQ(b.name, std::string(26, ' ')) << index;
    EXPECT_EQ(state.AccountNumber, 20000);
  }
  // Nothing is ever written past the whole records: not the cut record,
  // not beyond it.
  for (int index : {2, 40}) {
    EXPECT_THROW(f.Write(index, got, 4, 0, 12), RecordRangeError) << index;
    EXPECT_THROW(f.WriteRecord(index, a), RecordRangeError) << index;
  }
  EXPECT_EQ(ReadFile("ACT0.DAT"), full.substr(0, 3 * 128 + 10)) << "the cut record's bytes stay";
}

TEST_F(FilesTest, ReadModesOutOfRangeStayInTheArrays) {
  AccountRecord a;
  a.number = 30101;
  for (int j = 1; j <= 12; ++j) a.balance[static_cast<size_t>(j)] = j;
  WriteFile("ACT0.DAT", BlankAccount() + BlankAccount() + EncodeAccount(a, 3));
  AccountFile f(session);
  const std::tuple<int, int, int> cases[] = {{-3, 12, 0}, {9, -5, 40}, {-32768, 0, 12}, {3, 100, 200}, {-4, -7, 3}};
  for (const auto& [mode, first, last] : cases) {
    const AccountFigures got = f.Read(1, mode, first, last);
    EXPECT_EQ(got.number, 30101) << mode << " " << first << ".." << last;
  }
  EXPECT_EQ(f.Read(1, -3, -7, 3).balance[3], 3) << "a first month below 0 counts as 0";
}

TEST_F(FilesTest, PayeeLinksBeyondTheFileAndStatusCodesOutsideTheirRange) {
  PayeeRecord p;
  p.name = Padded("CITY POWER");
  WriteFile("PAY0.DAT", BlankPayee() + EncodePayee(p));
  PayeeFile f(session);
  EXPECT_EQ(f.Read(1).record.name, Padded("CITY POWER"));
  for (int number : {2, 999, 1023, 5000, -4}) {
    const Payee got = f.Read(number, true);
    EXPECT_EQ(got.record, PayeeRecord{}) << number;
    EXPECT_EQ(state.PayeeName, std::string(26, ' '));
  }
  Payee far;
  far.number = 5;
  EXPECT_THROW(f.Write(far), RecordRangeError);

  TransactionRecord t;
  t.status_payee = static_cast<Int>(20 * 1024 + 1);
  WriteFile("TRN0.DAT", EncodeTransaction(t) + std::string(7, '\x7F'));
  TransactionFile tf(session);
  EXPECT_EQ(tf.Read(1).Status(), (StatusPayee{2, 1})) << "status 20 reads as cleared";
  // 21 bytes of 14-byte records: one record; the 7 bytes after it are no
  // record and read as a blank one.
  EXPECT_EQ(tf.RecordCount(), 1) << "a short last record does not count";
  EXPECT_EQ(tf.Read(2), TransactionRecord{});
  EXPECT_EQ(tf.Read(3), TransactionRecord{});
}

// Chains in memory and on disk: every walk ends.
struct ChainCase {
  const char* what;
  Int link;
  std::vector<DistributionRecord> distributions;  // element 0 unused
  std::vector<MemoRecord> memos;                  // element 0 unused
  std::vector<long> visited;                      // record numbers, memos negative
  ChainEnd end;
};

// A chain far longer than the usual few records: memo 1, then distribution
// records 1..n in order, the last one linking to `last_link`.
ChainCase LongChain(const char* what, int n, Int last_link, ChainEnd end) {
  ChainCase c{what, -1, {DistributionRecord{}}, {MemoRecord{}, MemoRecord{1, "START"}}, {-1}, end};
  for (int r = 1; r <= n; ++r) {
    c.distributions.push_back({static_cast<Int>(r < n ? r + 1 : last_link), 5, static_cast<double>(r)});
    c.visited.push_back(r);
  }
  return c;
}

std::vector<ChainCase> ChainCases() {
  const MemoRecord m0{};
  const DistributionRecord d0{};
  return {
      {"no chain", 0, {d0}, {m0}, {}, ChainEnd::kEnd},
      {"the marker", kLinkMarker, {d0}, {m0}, {}, ChainEnd::kEnd},
      {"two distributions and a memo", 1, {d0, {2, 5, 100}, {-1, 6, 200}}, {m0, {0, "NOTE"}}, {1, 2, -1}, ChainEnd::kEnd},
      {"memos of a single distribution", -2, {d0}, {m0, {0, "B"}, {-1, "A"}}, {-2, -1}, ChainEnd::kEnd},
      {"a loop back to the start", 1, {d0, {2, 5, 1}, {-1, 6, 2}}, {m0, {1, "X"}}, {1, 2, -1}, ChainEnd::kLoop},
      {"a memo linked to itself", -1, {d0}, {m0, {-1, "SELF"}}, {-1}, ChainEnd::kLoop},
      {"a link past the file", 1, {d0, {3, 5, 1}, {0, 6, 1}}, {m0}, {1}, ChainEnd::kOutside},
      {"a memo link past the file", 1, {d0, {-9, 5, 1}}, {m0}, {1}, ChainEnd::kOutside},
      {"the lowest word", -32768, {d0}, {m0}, {}, ChainEnd::kOutside},
      {"a memo file that is empty", -1, {d0}, {}, {}, ChainEnd::kOutside},
      LongChain("a long chain to its end", 100, 0, ChainEnd::kEnd),
      LongChain("a long chain back into its middle", 100, 57, ChainEnd::kLoop),
      LongChain("a long chain back to its first memo", 100, -1, ChainEnd::kLoop),
  };
}

TEST(WalkChain, EveryWalkEndsInMemory) {
  for (const ChainCase& c : ChainCases()) {
    std::vector<long> visited;
    const ChainEnd end = WalkChain(c.distributions, c.memos, c.link, [&](const ChainItem& item) {
      visited.push_back(item.memo ? -item.record : item.record);
      // Each item carries its own record, whatever came before it.
      if (item.memo) EXPECT_EQ(item.memo_record, c.memos[static_cast<size_t>(item.record)]) << c.what;
      else EXPECT_EQ(item.distribution, c.distributions[static_cast<size_t>(item.record)]) << c.what;
      return true;
    });
    EXPECT_EQ(end, c.end) << c.what;
    EXPECT_EQ(visited, c.visited) << c.what;

    // The same walk over the memo records' links alone: the same records in
    // the same order, each memo item with its link and no text.
    std::vector<Int> links;
    for (const MemoRecord& m : c.memos) links.push_back(m.next);
    std::vector<long> by_links;
    const ChainEnd links_end = WalkChain(c.distributions, links, c.link, [&](const ChainItem& item) {
      by_links.push_back(item.memo ? -item.record : item.record);
      if (item.memo) {
        EXPECT_EQ(item.memo_record.next, c.memos[static_cast<size_t>(item.record)].next) << c.what;
        EXPECT_TRUE(item.memo_record.text.empty()) << c.what;
      } else {
        EXPECT_EQ(item.distribution, c.distributions[static_cast<size_t>(item.record)]) << c.what;
      }
      return true;
    });
    EXPECT_EQ(links_end, c.end) << c.what;
    EXPECT_EQ(by_links, c.visited) << c.what;
  }
}

TEST_F(FilesTest, EveryWalkEndsOnDisk) {
  for (const ChainCase& c : ChainCases()) {
    std::string dis, mem;
    for (size_t i = 1; i < c.distributions.size(); ++i) dis += EncodeDistribution(c.distributions[i]);
    for (size_t i = 1; i < c.memos.size(); ++i) mem += EncodeMemo(c.memos[i]);
    WriteFile("DIS0.DAT", dis);
    WriteFile("MEM0.DAT", mem);
    DistributionFile d(session);
    MemoFile m(session);
    d.Open();
    m.Open();
    std::vector<long> visited;
    std::vector<std::string> texts;
    const ChainEnd end = WalkChain(d, m, c.link, [&](const ChainItem& item) {
      visited.push_back(item.memo ? -item.record : item.record);
      if (item.memo) texts.push_back(text::TrimRight(item.memo_record.text));
      return true;
    });
    EXPECT_EQ(end, c.end) << c.what;
    EXPECT_EQ(visited, c.visited) << c.what;
  }
}

TEST_F(FilesTest, AWalkCanStopEarly) {
  WriteFile("DIS0.DAT", EncodeDistribution({2, 1, 1}) + EncodeDistribution({0, 2, 2}));
  WriteFile("MEM0.DAT", "");
  DistributionFile d(session);
  MemoFile m(session);
  int seen = 0;
  EXPECT_EQ(WalkChain(d, m, 1, [&](const ChainItem&) { return ++seen < 1; }), ChainEnd::kStopped);
  EXPECT_EQ(seen, 1);
}

TEST_F(FilesTest, IndexCountsThatClaimTooMuch) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<Int> list;
  };
  auto words = [](std::initializer_list<int> ws) {
    std::string out;
    for (int w : ws) {
      std::string b(2, '\0');
      PutWord(b, 0, w);
      out += b;
    }
    return out;
  };
  const Case cases[] = {
      {"count beyond the records", words({30000, 4, 2, 7}), {3, 4, 2, 7}},
      {"negative count", words({-5, 4, 2}), {0}},
      {"empty file", "", {0}},
      {"half a record after the count", words({2, 9}) + "\x01", {1, 9}},
  };
  for (const Case& c : cases) {
    WriteFile("IAC0.IDX", c.file);
    LoadAccountList(session);
    EXPECT_EQ(state.AccountList, c.list) << c.what;
  }
  // More entries than an account list can hold.
  std::string big = words({400});
  for (int k = 1; k <= 400; ++k) big += words({k});
  WriteFile("IAC0.IDX", big);
  LoadAccountList(session);
  EXPECT_EQ(state.AccountList.size(), 256u);
  EXPECT_EQ(state.AccountList[0], 255);
  // A list whose count is larger than what it holds walks what it holds.
  const std::vector<Int> odd = {9, 1, 2};
  EXPECT_EQ(ListCount(odd), 2);
  EXPECT_EQ(HighestListedAccount(odd), 2);
  EXPECT_EQ(ListCount({}), 0);
}

TEST_F(FilesTest, OutlineCountsThatClaimTooMuch) {
  std::string file(4, '\0');
  PutWord(file, 0, 9000);
  file += EncodeOutlineLine(OutlineLine{0, 1, kClassLevel, 0}) + EncodeOutlineLine(OutlineLine{101, 2, kAccountLevel, 3});
  WriteFile("IGR0.IDX", file);
  const Outline o = LoadOutline(session);
  EXPECT_EQ(o.Count(), 2);
  EXPECT_EQ(o.Level(2), kAccountLevel);
  WriteFile("IGR0.IDX", "");
  EXPECT_EQ(LoadOutline(session).Count(), 0);
}

TEST_F(FilesTest, ShortUserRecordAndHelpFiles) {
  WriteFile("USR0.DAT", std::string("\x84" "HENDERSON", 10));
  const UserRecord u = ReadUserRecord(session);
  EXPECT_EQ(u.setup_stage, 4);
  EXPECT_EQ(u.user_name, Padded("HENDERSON", 38));
  EXPECT_EQ(u.month_names, std::string(40, ' '));
  EXPECT_FALSE(u.HasRecord2());

  // The help files count whole records only (the length over the record
  // length, rounded down): an index cut inside its first record has no
  // pages, a text running into a cut record reads zero bytes from it.
  WriteFile("HLP0.IDX", "   999");
  HelpIndexFile cut_index(session);
  EXPECT_EQ(cut_index.PageCount(), 0) << "no whole first record";
  EXPECT_FALSE(cut_index.HasPage(2));
  cut_index.Close();

  std::string page2 = EncodeHelpPage({{3, 4}});
  WriteFile("HLP0.IDX", EncodeHelpPageCount(999) + page2.substr(0, 20));
  HelpIndexFile idx(session);
  EXPECT_EQ(idx.PageCount(), 999);
  EXPECT_TRUE(idx.ReadPage(2).empty()) << "a cut page";
  EXPECT_TRUE(idx.ReadPage(500).empty()) << "a page beyond the file";

  std::string rec1(256, 'Q');
  rec1[10] = '\xFF';  // 255 bytes from offset 11: 245 of them in record 1, 10 beyond
  WriteFile("HLP0.DAT", rec1 + "ABC");
  HelpTextFile text(session);
  EXPECT_EQ(text.ReadText(1, 10), std::string(245, 'Q') + std::string(10, '\0')) << "a text running into a cut record";
  EXPECT_EQ(text.ReadText(2, 0), "") << "the cut record";
  EXPECT_EQ(text.ReadText(7, 300), "") << "a record beyond the file, an offset beyond the record";
}

// Every writer of the file layer refuses a record the file does not have
// (bad record number, 63) and a value its field cannot hold (overflow, 6)
// inside its write routine: the refusal is a disk error of that routine,
// with the file identity and write operation recorded for the dialogue,
// carrying what was refused in words, and not a byte of the diskette moves.
TEST_F(FilesTest, EveryWriterRefusesThroughTheDiskErrorRoutine) {
  WriteFile("ACT0.DAT", BlankAccount() + BlankAccount() + BlankAccount());
  WriteFile("PAY0.DAT", BlankPayee() + BlankPayee());
  WriteFile("TRN0.DAT", std::string(2 * kTransactionLength, '\0'));
  WriteFile("DIS0.DAT", std::string(2 * kDistributionLength, '\0'));
  WriteFile("MEM0.DAT", BlankMemo() + BlankMemo());
  WriteFile("BAT0.IDX", EncodeBatchHeader(BatchHeader{}) + EncodeBatch({1, 2, 0, 1}));
  WriteFile("GRP0.DAT", BlankGroup());
  WriteFile("IGR0.IDX", std::string(kOutlineLength, '\0'));
  const auto [user1, user2] = EncodeUserRecord(BlankUserRecord());
  WriteFile("USR0.DAT", user1 + user2);
  const char* const kFiles[] = {"ACT0.DAT", "PAY0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT",
                                "BAT0.IDX", "GRP0.DAT", "IGR0.IDX", "USR0.DAT"};
  std::vector<std::string> before;
  for (const char* f : kFiles) before.push_back(ReadFile(f));

  constexpr double kTooMuch = 1e12;  // cents: beyond a 4-byte amount
  struct Case {
    const char* what;
    int identity, operation, error;
    std::function<void()> write;
  } cases[] = {
      {"an account beyond the file", entry::kAccounts, diskerr::op::kWrite, 63,
       [&] { AccountFile(session).Write(5, AccountFigures{}, 3, 0, 12); }},
      {"an account record beyond the file", entry::kAccounts, diskerr::op::kWrite, 63,
       [&] { AccountFile(session).WriteRecord(5, AccountRecord{}); }},
      {"an account amount beyond 4 bytes", entry::kAccounts, diskerr::op::kWrite, 6,
       [&] {
         AccountRecord a;
         a.number = 101;
         a.balance[1] = kTooMuch;
         AccountFile(session).WriteRecord(kEquityIndex, a);
       }},
      {"a payee beyond the file", entry::kPayees, diskerr::op::kWrite, 63,
       [&] {
         Payee p;
         p.number = 5;
         PayeeFile(session).Write(p);
       }},
      {"a payee kind beyond 0..3", entry::kPayees, diskerr::op::kWrite, 6,
       [&] {
         Payee p;
         p.number = 1;
         p.record.flags.kind = 5;
         PayeeFile(session).Write(p);
       }},
      {"a transaction beyond the file", entry::kTransactions, diskerr::op::kWrite, 63,
       [&] { TransactionFile(session).Write(3, TransactionRecord{}); }},
      {"a transaction amount beyond 4 bytes", entry::kTransactions, diskerr::op::kWrite, 6,
       [&] {
         TransactionRecord t;
         t.amount = kTooMuch;
         TransactionFile(session).Write(1, t);
       }},
      {"a distribution amount beyond 4 bytes", entry::kDistributions, diskerr::op::kWrite, 6,
       [&] { DistributionFile(session).Write(1, DistributionRecord{0, 2, kTooMuch}); }},
      {"a memo beyond the file", entry::kMemos, diskerr::op::kWrite, 63,
       [&] { MemoFile(session).Write(3, MemoRecord{}); }},
      {"batch 0, a record of the header", entry::kBatchIndex, diskerr::op::kWrite, 63,
       [&] { BatchFile(session).Write(0, BatchRecord{1, 2, 0, 1}); }},
      {"a batch month beyond a byte", entry::kBatchIndex, diskerr::op::kWrite, 6,
       [&] { BatchFile(session).Write(1, BatchRecord{300, 2, 0, 1}); }},
      {"a group beyond the file", entry::kGroups, diskerr::op::kWrite, 63,
       [&] { GroupFile(session).Write(2, GroupRecord{}); }},
      {"an outline reference beyond a byte", entry::kGroupIndex, diskerr::op::kWrite, 6,
       [&] {
         Outline o;
         o.reference.push_back(300);
         o.number.push_back(100);
         o.code.push_back(1 * 256);
         o.number[0] = 1;  // one line
         SaveOutline(session, o);
       }},
      {"a set-up stage beyond a byte", entry::kUser, diskerr::op::kWrite, 6,
       [&] {
         UserRecord u = BlankUserRecord();
         u.setup_stage = 200;
         WriteUserRecord(session, u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    error_steps.clear();
    std::string detail;
    try {
      c.write();
      ADD_FAILURE() << "written";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.code(), c.error);
      detail = e.detail();
    }
    EXPECT_FALSE(detail.empty()) << "the refusal says what it refused";
    ASSERT_EQ(errors.size(), 1u) << "the refusal went to the disk-error routine";
    EXPECT_EQ(errors[0], c.error);
    EXPECT_EQ(error_steps[0].file, c.identity);
    EXPECT_EQ(error_steps[0].operation, c.operation);
    session.files().CloseAll();
    for (size_t i = 0; i < std::size(kFiles); ++i) EXPECT_EQ(ReadFile(kFiles[i]), before[i]) << kFiles[i];
  }
}

// Retry of a refused write runs the routine from its beginning: the file is
// opened and measured again, so once the whole file is back (the right
// diskette in the drive) the record is written.
TEST_F(FilesTest, RetryOfAWriteBeyondTheFileMeasuresTheFileAgain) {
  const std::string whole = BlankAccount() + BlankAccount() + BlankAccount() + BlankAccount();
  WriteFile("ACT0.DAT", whole.substr(0, 3 * 128));
  AccountRecord a;
  a.number = 101;
  a.name = Padded("CHECKING");
  AccountFile f(session);
  f.Open();
  session.disk_error_handler = [&](Session&, const platform::FileError& e) {
    errors.push_back(e.code());
    if (errors.size() > 1) throw;  // a second refusal: the retry did not look again
    WriteFile("ACT0.DAT", whole);  // the full file is back
    return diskerr::Answer::kRetry;
  };
  f.WriteRecord(2, a);
  EXPECT_EQ(errors, std::vector<int>{63});
  const std::string now = ReadFile("ACT0.DAT");
  ASSERT_EQ(now.size(), 4 * 128u);
  EXPECT_EQ(now.substr(3 * 128), EncodeAccount(a, 4)) << "written at record 4, once";
}

TEST_F(FilesTest, BatchSpansOfADamagedHeader) {
  BatchHeader h;
  h.SetWord(5, 4);      // three transactions in use
  h.SetWord(8, 30000);  // claims 29999 batches
  h.SetWord(9, 10);
  h.SetWord(12, 30000);
  std::string file = EncodeBatchHeader(h) + EncodeBatch({1, 2, 200, 200}) + EncodeBatch({1, 2, 5, 5});
  WriteFile("BAT0.IDX", file);
  BatchFile b(session);
  const std::vector<BatchSpan> spans = BatchSpans(b, ReadBatchHeader(session));
  ASSERT_EQ(spans.size(), 2u) << "no more batches than the file holds";
  EXPECT_EQ(spans[0].count, 3);
  EXPECT_EQ(spans[1].count, 0);
}

}  // namespace
}  // namespace tw::files::test
