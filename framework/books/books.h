// Tallywick framework: the books in memory.
// A report run reads every file it needs once, each file in one disk
// routine (one retry unit), into this snapshot; the walkers (walk.h) and the
// reports then work on memory only.
#pragma once

#include <string>
#include <vector>

#include "framework/files/outline.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::books {

struct LoadOptions {
  bool payees = false;           // PAY0.DAT too (listings print payee names)
  bool earlier_batches = false;  // also the batches of last year kept before the first of the year
  // The batch, transaction, distribution and memo files; a report of the
  // accounts alone (lists, the chart) leaves them unread and `batches`,
  // `transactions`, `distributions` and `memos` empty.
  bool transactions = true;
  // The distribution and memo files, the chains behind the transactions; a
  // listing of the transaction lines alone leaves them unread (no chain
  // then: `distributions`, `memos` and `memo_links` empty).
  bool distributions = true;
  // The memo texts; without them only the memo records' links are kept
  // (`memo_links`: the chains walk the same, a memo item has no text), for
  // reports that print no memo.
  bool memo_texts = true;
  // With memo_texts: keep the texts as the file's bytes (`memo_text_bytes`)
  // and decode one only when a chain walk reaches it, for a listing that
  // prints the chains of some transactions only. `memos` stays empty then.
  bool memo_texts_when_walked = false;
  // With transactions: the batches alone (their runs of records counted from
  // the length of TRN0.DAT), not the transaction, distribution and memo
  // records, for a new transaction's save, which needs no other;
  // `transactions`, `distributions` and `memos` stay empty.
  bool batches_only = false;
};

// A batch with where its transactions are.
struct Batch {
  int number = 0;  // batch number (BAT0.IDX record - 8)
  files::BatchRecord record;
  long first = 0;  // first transaction record
  int count = 0;   // transactions, cut at the transactions in use
};

struct Books {
  files::BatchHeader header;
  std::vector<Batch> batches;                           // the current year's batches in order (kept ones first when asked)
  std::vector<files::TransactionRecord> transactions;   // by record number, element 0 unused
  std::vector<files::DistributionRecord> distributions; // by record number, element 0 unused
  std::vector<files::MemoRecord> memos;                 // by record number, element 0 unused
  // Without the memo texts (LoadOptions::memo_texts): `memos` is empty and
  // this holds each memo record's link instead, by record number.
  std::vector<Int> memo_links;
  // With the memo texts decoded when walked (LoadOptions::memo_texts_when_walked):
  // `memos` is empty, `memo_links` holds the links and this the texts, the
  // 26 bytes of record r at r * 26 (record 0 blank). ForEachInChain decodes a
  // text when a chain reaches its record.
  std::string memo_text_bytes;
  // Accounts by account index + 1 (element 0 the net-income record, 1 the
  // net-worth record, 2 the equity account): full values, stored signs.
  // Month 0 of an income-statement account reads as 0.
  std::vector<files::AccountRecord> accounts;
  files::Outline outline;
  std::vector<files::PayeeRecord> payees;  // by record number, element 0 unused; empty unless asked
  // What LoadBooks was asked to read: a writer that hands back the books it
  // changed (books::Append, books::Replace) updates what they hold, as
  // LoadBooks with these options would read it again.
  LoadOptions loaded;

  // The account of an index; a blank record for an index the file lacks.
  const files::AccountRecord& Account(int index) const;
  int AccountNumber(int index) const { return files::AccountNumberOf(Account(index).number); }
  // The payee record a transaction's payee link (or an index entry) names;
  // nullptr for none or for a record the file lacks.
  const files::PayeeRecord* Payee(int link, int flag_offset) const;
  // Transaction record `record`; a blank (deleted) record outside the file.
  const files::TransactionRecord& Transaction(long record) const;
  // A batch of last year that the new-year preparation kept: numbered
  // before the first batch of the year (header word 4). Such batches are
  // in `batches` only when loaded with `earlier_batches`.
  bool IsKept(const Batch& b) const;
};


// An account record as the books hold it (record `record_number` of
// ACT0.DAT): month 0 of an income-statement account reads as 0.
files::AccountRecord AsBooksHoldIt(files::AccountRecord a, long record_number);

// Reads the batch-index header and the account and outline files, the
// batch, transaction, distribution and memo files unless left out, and
// PAY0.DAT when asked, each in one disk routine.
Books LoadBooks(Session& s, const LoadOptions& options = {});

// Account index stored in a record byte: 0..255.
inline bool ValidIndex(int index) { return index >= 0 && index <= 255; }

}  // namespace tw::books
