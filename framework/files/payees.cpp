// Tallywick framework: the payee/payor file PAY0.DAT.
#include "framework/files/payees.h"

#include "framework/diskerr/diskerr.h"

namespace tw::files {

// Reads and writes payee records, with PayeeRecordNumber turning a plain or marked payee number
// into its record. Read also leaves the payee's number, kind and texts in the shared state.
PayeeFile::PayeeFile(Session& s) : DataFile(s, entry::kPayees, channel::kPayees, kPayeeLength, BlankPayee(), 1) {}

Payee PayeeFile::Read(int number, bool unpack) {
  SharedState& st = session().state;
  const long record = PayeeRecordNumber(number, st.PayeeFlagOffset);
  EnsureOpen();
  Payee p = diskerr::Run(session(), entry::kPayees, diskerr::op::kRead, [&] {
    Payee out;
    out.number = static_cast<int>(record - 1);
    out.record = DecodePayee(ReadInside(record));
    if (unpack)
      out.entries = UnpackAutoEntries(out.record.action_codes, out.record.action_params, out.record.flags.multiple,
                                      st.CurrentAccount);
    return out;
  });
  // Set after the read has returned, so an exception from it leaves the previous payee's values in
  // place.
  st.PayeeNumber = static_cast<Int>(p.number);
  st.PayeeKind = static_cast<Int>(p.record.flags.kind);
  st.PayeeName = p.record.name;
  st.PayeeFor = p.record.for_text;
  return p;
}

void PayeeFile::Write(const Payee& p, bool pack) {
  const long record = PayeeRecordNumber(p.number, session().state.PayeeFlagOffset);
  PayeeRecord rec = p.record;
  // Packs into the copy, so the caller's record keeps its old bytes.
  if (pack) PackAutoEntries(p.entries, rec.flags.multiple, rec.action_codes, rec.action_params);
  WriteEncoded(record, [&] { return EncodePayee(rec); });
}

}  // namespace tw::files
