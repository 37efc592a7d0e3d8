/*
 * Decodes integers and length-prefixed strings from a byte span, one item per call. Each read
 * refuses to start after an earlier failure, checks that enough bytes are left, and moves pos_
 * only once the whole item is decoded. Failures go through Fail, whose stored message is what
 * marks the reader as failed.
 */
#include "core/config/TableReader.h"

namespace cw {

// Keeps the first message only, and returns false so that a read can return its result directly.
bool TableReader::Fail(std::string_view what) {
  if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": " + std::string(what);
  return false;
}

bool TableReader::ReadInt32(std::int32_t& out) {
  if (Failed()) return false;
  if (Remaining() < 4) return Fail("an int32 needs 4 bytes, " + std::to_string(Remaining()) + " left");
  std::uint32_t value = 0;
  // The bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300.
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
  out = static_cast<std::int32_t>(value);  // two's complement by definition since C++20
  pos_ += 4;
  return true;
}

bool TableReader::ReadString(std::string& out) {
  if (Failed()) return false;
  // Works on a copy, so a failure leaves pos_ at the length prefix.
  std::size_t p = pos_;
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    if (p >= bytes_.size()) return Fail("string length cut off by the end of the data");
    const std::uint8_t byte = bytes_[p++];
    if (i == 4) {
      // The fifth byte holds bits 28..31: a continuation bit means a sixth byte, and
      // anything above 4 bits would not fit 32 bits.
      if (byte & 0x80) return Fail("string length longer than 5 bytes");
      if (byte & 0x70) return Fail("string length does not fit 32 bits");
    }
    // The bytes AC 02 give 0x2C + (2 << 7) = 300.
    length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) break;
  }
  const std::size_t left = bytes_.size() - p;
  if (length > left) {
    return Fail("string of " + std::to_string(length) + " bytes, " + std::to_string(left) + " left");
  }
  out.assign(reinterpret_cast<const char*>(bytes_.data() + p), length);
  pos_ = p + length;
  return true;
}

}  // namespace cw
