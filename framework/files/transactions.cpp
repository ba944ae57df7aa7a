// Tallywick framework: transactions, distributions, memos and batches.
#include "framework/files/transactions.h"

#include <algorithm>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/chain_walk.h"

namespace tw::files {

// Gives record-level access to the transaction, distribution, memo and batch files, and follows
// the links that tie a transaction to its distributions and memos. Each file class passes its
// length and blank record to DataFile, decodes what ReadRaw returns and hands WriteEncoded a
// callback that builds the bytes. The batch header travels separately over the whole-file channel
// and is mirrored in the shared state. The WalkChain overloads feed one common walker from open
// files or from arrays in memory, and BatchSpans derives from the batch counts which transactions
// belong to which batch.
TransactionFile::TransactionFile(Session& s)
    : DataFile(s, entry::kTransactions, channel::kTransactions, kTransactionLength, BlankTransaction()) {}

TransactionRecord TransactionFile::Read(long record) { return DecodeTransaction(ReadRaw(record)); }

void TransactionFile::Write(long record, const TransactionRecord& t) {
  WriteEncoded(record, [&] { return EncodeTransaction(t); });
}

DistributionFile::DistributionFile(Session& s)
    : DataFile(s, entry::kDistributions, channel::kDistributions, kDistributionLength, BlankDistribution()) {}

DistributionRecord DistributionFile::Read(long record) { return DecodeDistribution(ReadRaw(record)); }

void DistributionFile::Write(long record, const DistributionRecord& d) {
  WriteEncoded(record, [&] { return EncodeDistribution(d); });
}

MemoFile::MemoFile(Session& s) : DataFile(s, entry::kMemos, channel::kMemos, kMemoLength, BlankMemo()) {}

MemoRecord MemoFile::Read(long record) { return DecodeMemo(ReadRaw(record)); }

void MemoFile::Write(long record, const MemoRecord& m) {
  WriteEncoded(record, [&] { return EncodeMemo(m); });
}

BatchFile::BatchFile(Session& s)
    : DataFile(s, entry::kBatchIndex, channel::kBatches, kBatchLength, BlankBatch(), kBatchHeaderRecords) {}

// Batch 1 is record 9, since the header fills the first eight 4-byte records. A number below 1
// yields a blank batch without reading, so header bytes are never decoded as a batch.
BatchRecord BatchFile::Read(int batch) {
  if (batch < 1) return DecodeBatch(BlankBatch());
  return DecodeBatch(ReadRaw(batch + static_cast<long>(kBatchHeaderRecords)));
}

void BatchFile::Write(int batch, const BatchRecord& b) {
  // A batch number below 1 would name a record of the header.
  WriteEncoded(batch + static_cast<long>(kBatchHeaderRecords), [&] {
    // Thrown inside the callback, before any bytes are built for the record.
    if (batch < 1) throw RecordRangeError(Name(), "batch number " + std::to_string(batch) + " is below 1");
    return EncodeBatch(b);
  });
}

// The startup form reads 28 bytes, exactly words 1 to 14; the full form reads 32 and so covers
// words 15 and 16 too.
BatchHeader ReadBatchHeader(Session& s, bool startup) {
  const int length = startup ? kBatchHeaderStartupLength : kBatchHeaderLength;
  BatchHeader h = diskerr::Run(s, entry::kBatchIndex, diskerr::op::kReadHeader, [&] {
    OpenRandom(s, entry::kBatchIndex, channel::kWholeFile, length);
    const std::string rec = s.files().Get(channel::kWholeFile, 1);
    s.files().Close(channel::kWholeFile);
    return DecodeBatchHeader(rec);
  });
  // Slots 1 to 14 match the word numbers, and slot 0 is left alone. The copy follows the disk
  // step, so a read that throws leaves the shared state as it was.
  for (int n = 1; n <= 14; ++n) s.state.BatchHeader[static_cast<size_t>(n)] = h.Word(n);
  return h;
}

void WriteBatchHeader(Session& s, const BatchHeader& header) {
  change::Change change(s, {entry::kBatchIndex});
  diskerr::Run(s, entry::kBatchIndex, diskerr::op::kWriteHeader, [&] {
    // Encoding comes before the open, so an encoding error leaves the channel unopened and the
    // file untouched.
    const std::string rec = EncodeBatchHeader(header);
    OpenRandom(s, entry::kBatchIndex, channel::kWholeFile, kBatchHeaderLength);
    s.files().Put(channel::kWholeFile, 1, rec);
    s.files().Close(channel::kWholeFile);
    s.state.DataChanged = 1;
  });
  // Reached only when the disk step returns normally; an exception skips the commit.
  change.Commit();
}

// Words 15 and 16 have no copy taken from the state, so they come from `rest`.
BatchHeader HeaderFromState(const SharedState& st, const BatchHeader& rest) {
  BatchHeader h = rest;
  for (int n = 1; n <= 14; ++n) h.SetWord(n, st.BatchHeader[static_cast<size_t>(n)]);
  return h;
}

ChainEnd WalkChain(DistributionFile& distributions, MemoFile& memos, Int link,
                   const std::function<bool(const ChainItem&)>& visit) {
  // A link of 0 or the marker means no chain, so neither file is opened for it.
  if (link != 0 && link != kLinkMarker) {
    // The walk is bounded by the sizes of the open files.
    if (!distributions.IsOpen()) distributions.Open();
    if (!memos.IsOpen()) memos.Open();
  }
  return WalkChainWith(
      distributions.DataRecords(), memos.DataRecords(), link, [&](long r) { return distributions.Read(r); },
      [&](long r, MemoRecord& m) { m = memos.Read(r); }, visit);
}

ChainEnd WalkChain(const std::vector<DistributionRecord>& distributions, const std::vector<MemoRecord>& memos,
                   Int link, const std::function<bool(const ChainItem&)>& visit) {
  // Elements are indexed by record number and element 0 is a filler: a vector of 5 holds records 1
  // to 4.
  const long dc = distributions.empty() ? 0 : static_cast<long>(distributions.size()) - 1;
  const long mc = memos.empty() ? 0 : static_cast<long>(memos.size()) - 1;
  return WalkChainWith(
      dc, mc, link, [&](long r) -> const DistributionRecord& { return distributions[static_cast<size_t>(r)]; },
      [&](long r, MemoRecord& m) { m = memos[static_cast<size_t>(r)]; }, visit);
}

ChainEnd WalkChain(const std::vector<DistributionRecord>& distributions, const std::vector<Int>& memo_links, Int link,
                   const std::function<bool(const ChainItem&)>& visit) {
  const long dc = distributions.empty() ? 0 : static_cast<long>(distributions.size()) - 1;
  const long mc = memo_links.empty() ? 0 : static_cast<long>(memo_links.size()) - 1;
  return WalkChainWith(
      dc, mc, link, [&](long r) -> const DistributionRecord& { return distributions[static_cast<size_t>(r)]; },
      [&](long r, MemoRecord& m) {
        m.next = memo_links[static_cast<size_t>(r)];
        // Only links are held here, so visitors get an empty memo text.
        m.text.clear();
      },
      visit);
}

ChainEnd WalkChain(const std::vector<DistributionRecord>& distributions, const std::vector<Int>& memo_links,
                   std::string_view memo_texts, Int link, const std::function<bool(const ChainItem&)>& visit) {
  const long dc = distributions.empty() ? 0 : static_cast<long>(distributions.size()) - 1;
  const long mc = memo_links.empty() ? 0 : static_cast<long>(memo_links.size()) - 1;
  return WalkChainWith(
      dc, mc, link, [&](long r) -> const DistributionRecord& { return distributions[static_cast<size_t>(r)]; },
      [&](long r, MemoRecord& m) {
        m.next = memo_links[static_cast<size_t>(r)];
        // The text of record r, decoded only now; blanks where the bytes stop short.
        const size_t at = static_cast<size_t>(r) * kMemoTextLength;
        // Record 2 starts at byte 52; with 60 bytes it gets 8 characters and 18 blanks. The size
        // test matters because substr throws when the start lies past the end.
        m.text.assign(at < memo_texts.size() ? memo_texts.substr(at, kMemoTextLength) : std::string_view());
        m.text.resize(kMemoTextLength, ' ');
      },
      visit);
}

// Batches store only counts, so each first transaction is the running sum of the counts before it.
// The batch total is held to the smaller of the header's figure and the file's allocation.
std::vector<BatchSpan> BatchSpans(BatchFile& batches, const BatchHeader& header) {
  if (!batches.IsOpen()) batches.Open();
  const int count = std::min(InUse(header, Counted::kBatches), batches.Allocated());
  const long transactions = InUse(header, Counted::kTransactions);
  std::vector<BatchSpan> spans;
  spans.reserve(static_cast<size_t>(count));
  long next = 1;
  for (int b = 1; b <= count; ++b) {
    BatchSpan span;
    span.batch = b;
    span.record = batches.Read(b);
    span.first_transaction = next;
    // With 6 transactions and stored counts 3, 5 and 2, the spans start at 1, 4 and 9 and hold 3,
    // 3 and 0.
    span.count = static_cast<int>(std::clamp<long>(transactions - next + 1, 0, span.record.count));
    // Advances by the stored count, not the clipped one, so batches past the end come out empty.
    next += span.record.count;
    spans.push_back(span);
  }
  return spans;
}

}  // namespace tw::files
