// The walks over the books in memory: batch order and month range, the
// filter stages one by one and together, the chains behind a transaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/books/walk.h"
#include "framework/text/text.h"

namespace tw::test {
namespace {

using books::BatchOrder;
using books::Books;
using books::Walk;

constexpr int kOffset = 1000;  // the payee flag offset of these books

files::TransactionRecord Txn(int reg, int status, int payee, int reference, int link, int account, double amount) {
  files::TransactionRecord t;
  t.register_account = reg;
  t.status_payee = static_cast<Int>(status * 1024 + payee);
  t.reference = static_cast<Int>(reference);
  t.link = static_cast<Int>(link);
  t.account = account;
  t.amount = amount;
  return t;
}

books::Batch MakeBatch(int number, int month, int reg, long first, int count) {
  books::Batch b;
  b.number = number;
  b.record.month = month;
  b.record.register_account = reg;
  b.record.count = count;
  b.first = first;
  b.count = count;
  return b;
}

// Five transactions in four batches, entered in the order
//   batch 1: January, register 2: T1 (cleared, payee 3), T2 (deleted)
//   batch 2: March, register 4:   T3 (outstanding deposit, payee 7, split over D1, M1, D2)
//   batch 3: January, register 4: T4 (cleared, memo M2 after its single distribution)
//   batch 4: February, register 2: T5 (a stored status of 16, read as cleared)
// The amounts name the transaction: T1 is 100 cents, ..., T5 500.
Books Fixture() {
  Books b;
  b.transactions = {files::TransactionRecord{},
                    Txn(2, 2, 3, 101, 0, 5, 100),
                    Txn(2, 0, 3, 102, 0, 5, 200),
                    Txn(4, 4, 7, -2, 1, 4, 300),
                    Txn(4, 2, 0, 0, -2, 6, 400),
                    Txn(2, 16, 0, 103, 0, 5, 500)};
  b.batches = {MakeBatch(1, 1, 2, 1, 2), MakeBatch(2, 3, 4, 3, 1), MakeBatch(3, 1, 4, 4, 1), MakeBatch(4, 2, 2, 5, 1)};
  // D1 -> M1 -> D2; M2 alone; D3 links to itself.
  b.distributions = {files::DistributionRecord{}, {-1, 6, 120}, {0, 6, 80}, {3, 9, 1}};
  files::MemoRecord m1, m2;
  m1.next = 2;
  m1.text = "FIRST MEMO";
  m2.text = "SECOND MEMO";
  b.memos = {files::MemoRecord{}, m1, m2};
  return b;
}

// The amounts of the postings a walk hands on, in order.
std::vector<double> Amounts(const Walk& walk) {
  std::vector<double> out;
  walk.ForEach([&](const books::Posting& p) { out.push_back(p.record.amount); });
  return out;
}

TEST(Walk, BatchOrderMonthRangeAndEachFilterStage) {
  const Books b = Fixture();
  struct Case {
    std::string what;
    Walk walk;
    std::vector<double> amounts;
  };
  const std::vector<Case> cases = {
      {"entry order, every status", Walk(b, {1, 12}), {100, 200, 300, 400, 500}},
      {"entry order, not deleted", Walk(b, {1, 3}).Where(books::NotDeleted()), {100, 300, 400, 500}},
      {"month by month", Walk(b, {1, 3}, BatchOrder::kByMonth).Where(books::NotDeleted()), {100, 400, 500, 300}},
      {"one month", Walk(b, {2, 2}, BatchOrder::kByMonth), {500}},
      {"months outside every batch", Walk(b, {4, 12}), {}},
      {"batches of register 4", Walk(b, {1, 12}).Batches(books::BatchOfRegister(4)), {300, 400}},
      {"status C (16 reads as 2)", Walk(b, {1, 12}).Where(books::WithStatus(2)), {100, 400, 500}},
      {"status O", Walk(b, {1, 12}).Where(books::WithStatus(4)), {300}},
      {"payee 7 by number", Walk(b, {1, 12}).Where(books::WithPayee(7, kOffset)), {300}},
      {"payee 7 by flagged entry", Walk(b, {1, 12}).Where(books::WithPayee(7 + kOffset, kOffset)), {300}},
      {"payee 3, deleted left out", Walk(b, {1, 12}).Where(books::NotDeleted()).Where(books::WithPayee(3, kOffset)),
       {100}},
      {"register 2 in January..February by month",
       Walk(b, {1, 2}, BatchOrder::kByMonth).Where(books::AllOf({books::NotDeleted(), books::InRegister(2)})),
       {100, 500}},
  };
  for (const Case& c : cases) EXPECT_EQ(Amounts(c.walk), c.amounts) << c.what;
}

TEST(Walk, PayeeLinkWithTheFlagOffsetNamesTheSamePayee) {
  // A link of 3 + offset names payee record 4, as a link of 3 does.
  Books b;
  b.transactions = {files::TransactionRecord{}, Txn(2, 2, 3 + kOffset, 101, 0, 5, 100), Txn(2, 2, 3, 102, 0, 5, 200),
                    Txn(2, 2, 4, 103, 0, 5, 300)};
  b.batches = {MakeBatch(1, 1, 2, 1, 3)};
  EXPECT_EQ(Amounts(Walk(b, {1, 12}).Where(books::WithPayee(3, kOffset))), (std::vector<double>{100, 200}));
  EXPECT_EQ(Amounts(Walk(b, {1, 12}).Where(books::WithPayee(3 + kOffset, kOffset))), (std::vector<double>{100, 200}));
}

TEST(Walk, BatchesAreSeenAlsoWhenNoTransactionPassesAndThePollRunsPerBatchLookedAt) {
  const Books b = Fixture();
  int polls = 0;
  std::vector<std::string> seen;
  Walk walk(b, {1, 3}, BatchOrder::kByMonth);
  walk.Where(books::WithStatus(4)).Polling([&] { ++polls; });
  walk.Run([&](const books::Batch& batch) { seen.push_back("begin " + std::to_string(batch.number)); },
           [&](const books::Posting& p) { seen.push_back("txn " + std::to_string(p.number)); },
           [&](const books::Batch& batch) { seen.push_back("end " + std::to_string(batch.number)); });
  const std::vector<std::string> expected = {"begin 1", "end 1", "begin 3", "end 3", "begin 4",
                                             "end 4",   "begin 2", "txn 3", "end 2"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(polls, 12) << "three months, four batches looked at in each";

  polls = 0;
  std::vector<int> batches;
  Walk(b, {1, 1}).Polling([&] { ++polls; }).ForEachBatch([&](const books::Batch& x) { batches.push_back(x.number); });
  EXPECT_EQ(batches, (std::vector<int>{1, 3}));
  EXPECT_EQ(polls, 4) << "entry order looks at every batch once";
}

TEST(Walk, TransactionsOfABatchAreCutAtTheRecordsInMemory) {
  Books b = Fixture();
  EXPECT_EQ(books::TransactionsOf(b, b.batches[0]).size(), 2u);
  EXPECT_EQ(books::TransactionsOf(b, b.batches[0])[1].amount, 200);
  books::Batch past = MakeBatch(9, 1, 2, 5, 4);  // claims records 5..8, the books hold 1..5
  EXPECT_EQ(books::TransactionsOf(b, past).size(), 1u);
  EXPECT_TRUE(books::TransactionsOf(b, MakeBatch(9, 1, 2, 40, 2)).empty());
  EXPECT_TRUE(books::TransactionsOf(b, MakeBatch(9, 1, 2, 0, 2)).empty());
}

TEST(Chains, OrderKindsSharesAndDamagedLinks) {
  const Books b = Fixture();
  const files::TransactionRecord& split = b.transactions[3];
  const files::TransactionRecord& memo_only = b.transactions[4];

  std::vector<std::string> order;
  EXPECT_EQ(books::ForEachInChain(b, split,
                                  [&](const files::ChainItem& item) {
                                    order.push_back((item.memo ? "M" : "D") + std::to_string(item.record));
                                    return true;
                                  }),
            files::ChainEnd::kEnd);
  EXPECT_EQ(order, (std::vector<std::string>{"D1", "M1", "D2"}));

  std::vector<double> amounts;
  books::ForEachDistribution(b, split, [&](const files::DistributionRecord& d) { amounts.push_back(d.amount); });
  EXPECT_EQ(amounts, (std::vector<double>{120, 80}));
  std::vector<std::string> memos;
  books::ForEachMemo(b, memo_only, [&](const files::MemoRecord& m) { memos.push_back(text::TrimRight(m.text)); });
  EXPECT_EQ(memos, (std::vector<std::string>{"SECOND MEMO"}));

  EXPECT_TRUE(books::IsSplit(b, split));
  EXPECT_FALSE(books::IsSplit(b, memo_only));
  EXPECT_EQ(books::ShareOf(b, split, 6), 200.0) << "120 + 80 go to account 6";
  EXPECT_EQ(books::ShareOf(b, split, 9), std::nullopt);
  EXPECT_EQ(books::ShareOf(b, memo_only, 6), std::nullopt) << "a memo chain is not a split";

  files::TransactionRecord looping = split;
  looping.link = 3;
  int visits = 0;
  EXPECT_EQ(books::ForEachInChain(b, looping, [&](const files::ChainItem&) { return ++visits < 100; }),
            files::ChainEnd::kLoop);
  EXPECT_EQ(visits, 1);
  looping.link = 40;
  EXPECT_EQ(books::ForEachInChain(b, looping, [](const files::ChainItem&) { return true; }), files::ChainEnd::kOutside);
}

TEST(Chains, MemoTextsKeptAsBytesAreDecodedWhenTheWalkReachesThem) {
  // The fixture's memos as a listing loads them: links apart, texts as 26
  // bytes a record from record 0. M2's bytes stop after "SECOND": the rest
  // of its text reads as blanks, as a short record does.
  Books b = Fixture();
  b.memos.clear();
  b.memo_links = {0, 2, 0};
  std::string m1(26, ' ');
  m1.replace(0, 10, "FIRST MEMO");
  b.memo_text_bytes = std::string(26, ' ') + m1 + "SECOND";

  std::vector<std::string> seen;
  auto walk = [&](const files::TransactionRecord& t) {
    seen.clear();
    return books::ForEachInChain(b, t, [&](const files::ChainItem& item) {
      if (item.memo) {
        EXPECT_EQ(item.memo_record.text.size(), 26u) << item.record;
        seen.push_back("M" + std::to_string(item.record) + "=" + item.memo_record.text + "/" +
                       std::to_string(item.memo_record.next));
      } else {
        EXPECT_TRUE(item.memo_record.text.empty()) << "a distribution item has no text";
        seen.push_back("D" + std::to_string(item.record));
      }
      return true;
    });
  };
  EXPECT_EQ(walk(b.transactions[3]), files::ChainEnd::kEnd);
  EXPECT_EQ(seen, (std::vector<std::string>{"D1", "M1=FIRST MEMO                /2", "D2"}));
  EXPECT_EQ(walk(b.transactions[4]), files::ChainEnd::kEnd);
  EXPECT_EQ(seen, (std::vector<std::string>{"M2=SECOND                    /0"}));
  EXPECT_TRUE(books::IsSplit(b, b.transactions[3]));
  EXPECT_FALSE(books::IsSplit(b, b.transactions[4]));

  // A link past the memo records is outside, a memo leading to itself a loop.
  files::TransactionRecord t = b.transactions[4];
  t.link = -3;
  EXPECT_EQ(walk(t), files::ChainEnd::kOutside);
  b.memo_links[2] = -2;
  EXPECT_EQ(walk(b.transactions[4]), files::ChainEnd::kLoop);
  EXPECT_EQ(seen.size(), 1u);
}

TEST(Chains, NegativeLinkLeadingOnToDistributionsIsASplit) {
  // T6, a payment of 80 in register 4 in February, links -1: memo M1, which
  // leads on to D2 (80 to account 6). Its single-distribution byte names
  // account 9, which the split does not use.
  Books b = Fixture();
  b.transactions.push_back(Txn(4, 2, 0, 104, -1, 9, 80));
  b.batches.push_back(MakeBatch(5, 2, 4, 6, 1));
  const files::TransactionRecord& t6 = b.transactions[6];
  EXPECT_TRUE(books::IsSplit(b, t6));
  EXPECT_FALSE(books::IsSplit(b, b.transactions[4])) << "M2 alone: one distribution and a memo line";
  EXPECT_EQ(books::ShareOf(b, t6, 6), 80.0);
  EXPECT_EQ(books::ShareOf(b, t6, 9), std::nullopt);
  std::vector<double> amounts;
  books::ForEachDistribution(b, t6, [&](const files::DistributionRecord& d) { amounts.push_back(d.amount); });
  EXPECT_EQ(amounts, (std::vector<double>{80}));

  // February: T5 payment 500 from 2 to 5; T6 takes 80 from 4 and D2 gives
  // account 6 its stored +80; account 9 has no activity.
  const books::Activity feb = books::ScanActivity(b, {2, 2});
  EXPECT_EQ(feb.Of(2), -500.0);
  EXPECT_EQ(feb.Of(5), 500.0);
  EXPECT_EQ(feb.Of(4), -80.0);
  EXPECT_EQ(feb.Of(6), 80.0);
  EXPECT_EQ(feb.Of(9), std::nullopt);
}

TEST(Activity, ScanOverTheFixtureWorkedByHand) {
  const Books b = Fixture();
  // January..March, not deleted:
  //   T1 payment 100 from 2 to 5:          2: -100, 5: +100
  //   T3 split deposit 300 into 4:         4: +300; D1, D2 to 6: +120 +80 (stored signs)
  //   T4 charge 400 in 4 to 6:             4: -400, 6: +400
  //   T5 payment 500 from 2 to 5:          2: -500, 5: +500
  const books::Activity a = books::ScanActivity(b, {1, 3});
  EXPECT_EQ(a.Of(2), -600.0);
  EXPECT_EQ(a.Of(4), -100.0);
  EXPECT_EQ(a.Of(5), 600.0);
  EXPECT_EQ(a.Of(6), 600.0);
  EXPECT_EQ(a.Of(9), std::nullopt) << "no posting at all is none, not 0";
  const books::Activity feb = books::ScanActivity(b, {2, 2});
  EXPECT_EQ(feb.Of(2), -500.0);
  EXPECT_EQ(feb.Of(4), std::nullopt);
}

}  // namespace
}  // namespace tw::test
