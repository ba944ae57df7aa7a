// Fuzz harness: the record decoders of the data diskette, the shared state
// block and the hand-over with its machine settings. The first byte picks
// the decoder; the rest is its input. A decoder must take any bytes without
// a crash, and machine settings that decode must come back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/files/records.h"
#include "framework/state/handover.h"
#include "framework/state/state.h"
#include "platform/platform.h"

namespace {

using namespace tw;
using namespace tw::files;

std::string Record(std::string_view in, int length) {
  std::string rec(in.substr(0, static_cast<size_t>(length)));
  rec.resize(static_cast<size_t>(length), '\0');
  return rec;
}

void MachineRoundTrip(std::string_view text) {
  platform::MachineConfig m;
  if (!m.Deserialize(text)) return;
  platform::MachineConfig again;
  if (!again.Deserialize(m.Serialize()) || again.Serialize() != m.Serialize()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 12) {
    case 0: {
      if (auto h = DecodeHandover(in)) {
        SharedState state;
        (void)DecodeBlock(h->block, state);
        MachineRoundTrip(h->machine.Serialize());
      }
      break;
    }
    case 1: MachineRoundTrip(in); break;
    case 2: {
      SharedState state;
      (void)DecodeBlock(in, state);
      break;
    }
    case 3: (void)DecodeAccount(Record(in, kAccountLength), 3); break;
    case 4: (void)DecodePayee(Record(in, kPayeeLength)); break;
    case 5: (void)DecodeTransaction(Record(in, kTransactionLength)); break;
    case 6: (void)DecodeDistribution(Record(in, kDistributionLength)); break;
    case 7: (void)DecodeMemo(Record(in, kMemoLength)); break;
    case 8: (void)DecodeBatch(Record(in, kBatchLength)); break;
    case 9: (void)DecodeBatchHeader(Record(in, kBatchHeaderLength)); break;
    case 10: (void)DecodeGroup(Record(in, kGroupLength)); break;
    case 11: {
      (void)DecodeOutlineLine(Record(in, kOutlineLength));
      (void)DecodeUserRecord(Record(in, kUserLength), Record(in.substr(in.size() / 2), kUserLength));
      break;
    }
  }
  return 0;
}
