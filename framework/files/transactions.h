// Tallywick framework: transactions, distributions, memos and batches.
// TRN0.DAT (file identity 5), DIS0.DAT (6), MEM0.DAT (8) and BAT0.IDX (7)
// with its 16-word header, and the one routine that follows a
// transaction's chain of distribution and memo records.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "framework/files/data_file.h"
#include "framework/files/records.h"

namespace tw::files {

class TransactionFile : public DataFile {
 public:
  explicit TransactionFile(Session& s);
  TransactionRecord Read(long record);
  void Write(long record, const TransactionRecord& t);
};

class DistributionFile : public DataFile {
 public:
  explicit DistributionFile(Session& s);
  DistributionRecord Read(long record);
  void Write(long record, const DistributionRecord& d);
};

class MemoFile : public DataFile {
 public:
  explicit MemoFile(Session& s);
  MemoRecord Read(long record);
  void Write(long record, const MemoRecord& m);
};

// Batch records: batch number k is record k + 8.
class BatchFile : public DataFile {
 public:
  explicit BatchFile(Session& s);
  BatchRecord Read(int batch);
  void Write(int batch, const BatchRecord& b);
  int Allocated() const { return static_cast<int>(DataRecords()); }
};

// The batch-index header (operations 5 and 6 of file 7), opened on its own
// with record length 32, or 28 at start-up (words 15 and 16 then read as 0).
// Reading copies words 1..14 into `BatchHeader` of the shared state block.
BatchHeader ReadBatchHeader(Session& s, bool startup = false);
// Writes all sixteen words. Sets DataChanged.
void WriteBatchHeader(Session& s, const BatchHeader& header);
// The header as the shared state block holds it (words 1..14) with words
// 15 and 16 taken from `rest`.
BatchHeader HeaderFromState(const SharedState& st, const BatchHeader& rest = {});

// One record of a chain.
struct ChainItem {
  bool memo = false;  // a memo record, else a distribution record
  long record = 0;
  DistributionRecord distribution;  // a distribution item's record (blank for a memo item)
  MemoRecord memo_record;           // a memo item's record (link 0 and no text for a distribution item)
};

// How a walk ended.
enum class ChainEnd {
  kEnd,       // a link of 0
  kOutside,   // a link to a record the file does not have
  kLoop,      // a link back to a record already visited
  kStopped,   // the visitor asked to stop
};

// Follows a transaction's distribution link (the -32767 marker reads as 0):
// above 0 a distribution record, below 0 a memo record; from there each
// record's next link, of either kind, until a link of 0. Every report walks
// chains with this routine: a chain that points outside its file or loops
// back on itself ends the walk instead of hanging the report. `visit`
// returns false to stop early.
ChainEnd WalkChain(DistributionFile& distributions, MemoFile& memos, Int link,
                   const std::function<bool(const ChainItem&)>& visit);
// The same over records held in memory (element 0 of each list unused), for
// tools and tests.
ChainEnd WalkChain(const std::vector<DistributionRecord>& distributions, const std::vector<MemoRecord>& memos,
                   Int link, const std::function<bool(const ChainItem&)>& visit);
// The same with only the links of the memo records (element 0 unused): a
// memo item then has its link and no text.
ChainEnd WalkChain(const std::vector<DistributionRecord>& distributions, const std::vector<Int>& memo_links, Int link,
                   const std::function<bool(const ChainItem&)>& visit);
// The same with the memo texts as one run of bytes, kMemoTextLength a record
// from record 0 on (record 0 unused): a memo item's text is decoded when the
// walk reaches it, so a report pays only for the memos of the chains it walks.
ChainEnd WalkChain(const std::vector<DistributionRecord>& distributions, const std::vector<Int>& memo_links,
                   std::string_view memo_texts, Int link, const std::function<bool(const ChainItem&)>& visit);

// A batch and where its transactions are: the first transaction of batch b
// follows those of batches 1 .. b - 1.
struct BatchSpan {
  int batch = 0;
  BatchRecord record;
  long first_transaction = 0;  // record number
  int count = 0;               // transactions, cut at the transactions in use
};
// Batches 1 .. batches in use, each with its transaction records, bounded by
// the transactions in use.
std::vector<BatchSpan> BatchSpans(BatchFile& batches, const BatchHeader& header);

}  // namespace tw::files
