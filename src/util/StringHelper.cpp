/*
 * Turns bytes into MD5 hex, text into AES-128-CBC ciphertext carried as Base64 and back again, and
 * cuts records at a separator. Encryption pads, encrypts, then encodes; decryption undoes those
 * steps in reverse and checks the input at each stage. A vector of the wrong length makes
 * encryption throw, while decoding reports bad input through an empty optional. No state is kept
 * between calls.
 */
#include "util/StringHelper.h"

#include <stdexcept>

#include "platform/crypto/Crypto.h"

namespace cw {

namespace {

using engine::Crypto;

// The block starts zeroed and the loop stops at the shorter of key and block, which gives both the
// zero fill and the cut.
Crypto::Block KeyBytes(std::string_view key) {
  Crypto::Block out{};
  for (std::size_t i = 0; i < key.size() && i < out.size(); ++i) out[i] = static_cast<unsigned char>(key[i]);
  return out;
}

// Reads a full block without looking at the length of iv, so callers must check for 16 bytes
// first, as both do.
Crypto::Block IvBytes(std::string_view iv) {
  Crypto::Block out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(iv[i]);
  return out;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A checked Base64 character's six bits; "=" reads as zero bits, as OpenSSL's block decoder has
// it (the padding's bytes are dropped after).
unsigned Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

}  // namespace

std::string StringHelper::getMd5Hash(std::string_view input) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Taking each byte as unsigned keeps the shifted index within 0 to 15; 0xAF gives "af".
  for (unsigned char b : Crypto::Md5(input)) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
  }
  return out;
}

std::string StringHelper::EncodeAES(std::string_view text, std::string_view key, std::string_view iv) {
  if (iv.size() != 16) {
    throw std::invalid_argument("EncodeAES: the initialisation vector must be 16 bytes, got " +
                                std::to_string(iv.size()));
  }
  // PKCS#7: 1 to 16 bytes, each the count.
  const std::size_t pad = 16 - text.size() % 16;
  std::string plain(text);
  // A 5-byte text gains 11 bytes of value 11; a 16-byte text gains a whole block of 16s, so there
  // is always a count to strip.
  plain.append(pad, static_cast<char>(pad));
  return ToBase64(Crypto::Aes128CbcEncrypt(plain, KeyBytes(key), IvBytes(iv)));
}

std::optional<std::string> StringHelper::DecodeAES(std::string_view base64, std::string_view key, std::string_view iv) {
  if (iv.size() != 16) return std::nullopt;
  auto bytes = FromBase64(base64);
  // The cipher works on whole blocks, and the later plain.back() needs at least one byte.
  if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
  std::string plain = Crypto::Aes128CbcDecrypt(*bytes, KeyBytes(key), IvBytes(iv));
  // The padding checked in full: a wrong key leaves one that does not check out.
  const std::size_t pad = static_cast<unsigned char>(plain.back());
  // This range check must precede the loop: a count up to 16 cannot exceed one block, so the
  // subtraction there does not wrap.
  if (pad == 0 || pad > 16) return std::nullopt;
  for (std::size_t i = plain.size() - pad; i < plain.size(); ++i) {
    if (static_cast<unsigned char>(plain[i]) != pad) return std::nullopt;
  }
  plain.resize(plain.size() - pad);
  return plain;
}

std::string StringHelper::ToBase64(std::string_view bytes) {
  std::string out;
  out.reserve(4 * ((bytes.size() + 2) / 3));
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    // The cast stops bytes from 0x80 up from sign-extending over the other bits. A lone "M" (0x4D)
    // yields indices 19 and 16, hence "TQ==".
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
    out.push_back(kBase64[v >> 18 & 63]);
    out.push_back(kBase64[v >> 12 & 63]);
    out.push_back(n > 1 ? kBase64[v >> 6 & 63] : '=');
    out.push_back(n > 2 ? kBase64[v & 63] : '=');
  }
  return out;
}

std::optional<std::string> StringHelper::FromBase64(std::string_view text) {
  // Whole groups of four let the loop below read up to text[i + 3]. Empty text passes and decodes
  // to an empty string.
  if (text.size() % 4 != 0) return std::nullopt;
  for (char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!ok) return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const unsigned v = Sextet(text[i]) << 18 | Sextet(text[i + 1]) << 12 | Sextet(text[i + 2]) << 6 | Sextet(text[i + 3]);
    // "TQ==" gives 0x4D, 0, 0 here; the two zero bytes are cut at the end, leaving "M".
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8 & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
  }
  // One byte fewer per "=" at the end.
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') ++pad;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
  out.resize(out.size() - pad);
  return out;
}

std::vector<std::string> StringHelper::Split(std::string_view text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    // After a trailing separator start equals the text's length, which substr accepts, so "a#"
    // ends with an empty piece.
    start = at + 1;
  }
}

}  // namespace cw
