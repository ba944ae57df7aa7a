// Tallywick framework: what crosses a switch between module programs.
#include "framework/state/handover.h"

namespace tw {

namespace {
// Packs what one module program passes to the next into a byte string and unpacks it. After the
// mark come four sections in fixed order, each a four-byte length and its bytes, so both functions
// must change together. Decoding yields nothing on a wrong mark, a short section, leftover bytes
// or refused machine settings.
constexpr std::string_view kMagic = "TWHO1";

void PutSection(std::string& out, std::string_view s) {
  const auto n = static_cast<uint32_t>(s.size());
  // Low byte first: a length of 300 is written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  out.append(s);
}

bool GetSection(std::string_view in, size_t& pos, std::string& out) {
  if (pos + 4 > in.size()) return false;
  uint32_t n = 0;
  // Going through uint8_t keeps bytes from 0x80 up from sign-extending into the higher bits.
  for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<uint8_t>(in[pos + i])) << (8 * i);
  pos += 4;
  if (pos + n > in.size()) return false;
  out.assign(in.substr(pos, n));
  pos += n;
  return true;
}
}  // namespace

std::string EncodeHandover(const Handover& h) {
  std::string out(kMagic);
  PutSection(out, h.block);
  PutSection(out, h.machine.Serialize());
  PutSection(out, h.screen);
  PutSection(out, h.monochrome ? "1" : "0");
  return out;
}

std::optional<Handover> DecodeHandover(std::string_view in) {
  if (in.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  size_t pos = kMagic.size();
  Handover h;
  std::string machine, mono;
  if (!GetSection(in, pos, h.block) || !GetSection(in, pos, machine) || !GetSection(in, pos, h.screen) ||
      !GetSection(in, pos, mono) || pos != in.size())
    return std::nullopt;
  if (!h.machine.Deserialize(machine)) return std::nullopt;
  h.monochrome = mono == "1";
  return h;
}

}  // namespace tw
