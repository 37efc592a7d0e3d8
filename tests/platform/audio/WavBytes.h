// WavBytes: a WAV file in memory, for tests that feed the clip decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

// Writes a PCM WAV file as a 44-byte header followed by the caller's data, unchanged; Pcm16 turns
// 16-bit samples into such data. The arguments are not checked against each other, so tests can
// also build files with no samples.
inline std::vector<std::uint8_t> WavBytes(int channels, int rate, int bitsPerSample, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  // Takes exactly four characters and leaves out the terminating zero.
  auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Bytes per frame: 2 channels of 16 bits give 4.
  const int blockAlign = channels * bitsPerSample / 8;
  text("RIFF");
  // The size leaves out the first 8 bytes: 44 - 8 = 36, plus the data.
  u32(static_cast<std::uint32_t>(36 + data.size()));
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * blockAlign));
  u16(static_cast<std::uint16_t>(blockAlign));
  u16(static_cast<std::uint16_t>(bitsPerSample));
  text("data");
  u32(static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// 16-bit little-endian samples as bytes.
inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  for (std::int16_t s : samples) {
    // Low byte first: -1000 is 0xFC18 and becomes 0x18, 0xFC.
    out.push_back(static_cast<std::uint8_t>(s & 0xff));
    out.push_back(static_cast<std::uint8_t>((s >> 8) & 0xff));
  }
  return out;
}

}  // namespace engine::test
