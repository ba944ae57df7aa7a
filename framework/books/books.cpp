// Tallywick framework: the books in memory.
#include "framework/books/books.h"

#include <algorithm>
#include <string_view>

#include "framework/diskerr/diskerr.h"
#include "framework/files/accounts.h"
#include "framework/files/encoding.h"
#include "framework/files/payees.h"
#include "framework/files/transactions.h"

namespace tw::books {

namespace {

using files::Counted;

// A data file read whole in one disk routine: a retry reads it again from
// its first record. The file image is loaded by the first read, so this is a
// handful of system calls, not one per record.
template <class File>
class WholeFile : public File {
 public:
  explicit WholeFile(Session& s) : File(s) {}

  // Records first..last decoded, after `lead` default records, read in
  // blocks: the pass holds no copy of the file and allocates only what the
  // decoded records hold.
  template <class Decode>
  auto ReadAll(long first, long last, Decode&& decode, size_t lead = 0) {
    this->EnsureOpen();
    using Record = decltype(decode(std::string_view(), 0L));
    return diskerr::Run(this->session(), this->Identity(), diskerr::op::kRead, [&] {
      std::vector<Record> out;
      out.reserve(lead + static_cast<size_t>(std::max(0L, last - first + 1)));
      out.resize(lead);
      this->ReadInsideRuns(first, last, [&](long r, long n, std::string_view bytes) {
        const size_t len = bytes.size() / static_cast<size_t>(n);
        for (long i = 0; i < n; ++i) out.push_back(decode(bytes.substr(static_cast<size_t>(i) * len, len), r + i));
      });
      return out;
    });
  }
  long Records() {
    this->EnsureOpen();
    return this->RecordCount();
  }
};

// Records 1..n of a file, with an unused element 0 in front.
template <class File, class Decode>
auto ReadFromOne(Session& s, long wanted, Decode&& decode) {
  WholeFile<File> file(s);
  const long n = std::min(wanted, file.Records());
  auto records = file.ReadAll(1, n, decode, 1);
  file.Close();
  return records;
}

const files::AccountRecord& BlankAccountRecord() {
  static const files::AccountRecord blank{};
  return blank;
}

const files::TransactionRecord& BlankTransactionRecord() {
  static const files::TransactionRecord blank{};
  return blank;
}

// The batches of the current year with their runs of transaction records,
// and the distribution and memo files behind them.
void LoadTransactions(Session& s, const LoadOptions& options, Books& books) {
  const files::BatchHeader& h = books.header;
  const long in_use = files::InUse(h, Counted::kTransactions);
  long used = 0;
  if (options.batches_only) {
    WholeFile<files::TransactionFile> file(s);
    used = std::min(in_use, file.Records());
    file.Close();
  } else {
    books.transactions = ReadFromOne<files::TransactionFile>(
        s, in_use, [](std::string_view rec, long) { return files::DecodeTransaction(rec); });
    used = static_cast<long>(books.transactions.size()) - 1;
  }
  {
    WholeFile<files::BatchFile> file(s);
    const long count = std::min<long>(files::InUse(h, Counted::kBatches), file.Records() - files::kBatchHeaderRecords);
    const auto records = file.ReadAll(files::kBatchHeaderRecords + 1L, files::kBatchHeaderRecords + count,
                                      [](std::string_view rec, long) { return files::DecodeBatch(rec); });
    file.Close();
    const int first_of_year = std::max<int>(1, h.Word(files::FirstOfYearWord(Counted::kBatches)));
    long next = 1;
    for (size_t i = 0; i < records.size(); ++i) {
      Batch b;
      b.number = static_cast<int>(i) + 1;
      b.record = records[i];
      b.first = next;
      b.count = static_cast<int>(std::clamp<long>(used - next + 1, 0, b.record.count));
      next += b.record.count;
      if (options.earlier_batches || b.number >= first_of_year) books.batches.push_back(b);
    }
  }
  if (!options.distributions || options.batches_only) return;
  books.distributions = ReadFromOne<files::DistributionFile>(
      s, files::kMaxRecords, [](std::string_view rec, long) { return files::DecodeDistribution(rec); });
  if (options.memo_texts && options.memo_texts_when_walked) {
    std::string& texts = books.memo_text_bytes;
    texts.assign(files::kMemoTextLength, ' ');
    books.memo_links = ReadFromOne<files::MemoFile>(s, files::kMaxRecords, [&](std::string_view rec, long r) {
      if (r == 1) texts.assign(files::kMemoTextLength, ' ');  // a retried read starts again
      // Each record's text at its place: bytes the record lacks read as blanks.
      const std::string_view text = rec.size() > 2 ? rec.substr(2, files::kMemoTextLength) : std::string_view();
      texts.append(text);
      texts.append(files::kMemoTextLength - text.size(), ' ');
      return files::GetWord(rec, 0);
    });
  } else if (options.memo_texts)
    books.memos = ReadFromOne<files::MemoFile>(s, files::kMaxRecords,
                                               [](std::string_view rec, long) { return files::DecodeMemo(rec); });
  else
    books.memo_links = ReadFromOne<files::MemoFile>(s, files::kMaxRecords,
                                                    [](std::string_view rec, long) { return files::GetWord(rec, 0); });
}

}  // namespace

const files::AccountRecord& Books::Account(int index) const {
  const long k = index + 1L;
  if (k < 0 || k >= static_cast<long>(accounts.size())) return BlankAccountRecord();
  return accounts[static_cast<size_t>(k)];
}

const files::TransactionRecord& Books::Transaction(long record) const {
  if (record < 1 || record >= static_cast<long>(transactions.size())) return BlankTransactionRecord();
  return transactions[static_cast<size_t>(record)];
}

bool Books::IsKept(const Batch& b) const {
  return b.number < header.Word(files::FirstOfYearWord(Counted::kBatches));
}

const files::PayeeRecord* Books::Payee(int link, int flag_offset) const {
  if (link <= 0) return nullptr;
  const long r = files::PayeeRecordNumber(link, flag_offset);
  if (r < 2 || r >= static_cast<long>(payees.size())) return nullptr;
  return &payees[static_cast<size_t>(r)];
}

files::AccountRecord AsBooksHoldIt(files::AccountRecord a, long record_number) {
  // Month 0 of an income-statement account means nothing: it reads as 0.
  if (record_number > 1 && files::IsIncomeStatement(files::AccountNumberOf(a.number))) a.balance[0] = 0;
  return a;
}

Books LoadBooks(Session& s, const LoadOptions& options) {
  Books books;
  books.loaded = options;
  books.header = files::ReadBatchHeader(s);
  const double unit = s.state.OverflowUnit > 0 ? s.state.OverflowUnit : files::kOverflowUnit;

  // Accounts: record k + 2 holds account index k.
  {
    WholeFile<files::AccountFile> file(s);
    const long n = std::min<long>(file.Records(), files::kMaxAccounts + 2L);
    books.accounts = file.ReadAll(
        1, n, [&](std::string_view rec, long r) { return AsBooksHoldIt(files::DecodeAccount(rec, r, unit), r); });
    file.Close();
  }
  books.outline = files::LoadOutline(s);

  if (options.transactions) LoadTransactions(s, options, books);
  if (options.payees)
    books.payees = ReadFromOne<files::PayeeFile>(s, files::kMaxPayees + 1L,
                                                 [](std::string_view rec, long) { return files::DecodePayee(rec); });
  return books;
}


}  // namespace tw::books
