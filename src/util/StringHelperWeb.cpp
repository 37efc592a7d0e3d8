// StringHelper for the web build, on nettle (OpenSSL is not built for the browser). Same results
// as the OpenSSL one: PKCS#7 padding checked in full, Base64 read as OpenSSL's block decoder does.
#include <nettle/aes.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "util/StringHelper.h"

namespace cw {

namespace {

// Must cut and zero-fill the key as the OpenSSL build does, or text encrypted by one could not be
// decrypted by the other.
std::array<unsigned char, 16> KeyBytes(std::string_view key) {
  std::array<unsigned char, 16> out{};
  for (std::size_t i = 0; i < key.size() && i < out.size(); ++i) out[i] = static_cast<unsigned char>(key[i]);
  return out;
}

// Reads 16 bytes without looking at the length, so both callers check iv first. The copy is needed
// because nettle's CBC calls overwrite the vector as they go.
std::array<unsigned char, 16> IvBytes(std::string_view iv) {
  std::array<unsigned char, 16> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(iv[i]);
  return out;
}

// Maps a Base64 character to its 6-bit value: 'A' gives 0, 'a' 26, '0' 52. FromBase64 has already
// refused characters outside the alphabet, so only '=' reaches the last return.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;  // '=': zero bits, dropped after
}

}  // namespace

std::string StringHelper::getMd5Hash(std::string_view input) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, input.size(), reinterpret_cast<const uint8_t*>(input.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest) {
    // High half first: byte 0xA7 is written as "a7".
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
  // nettle's CBC call does no padding, so PKCS#7 is built by hand: 5 bytes get 11 bytes of value
  // 11, and 16 bytes get a whole block of 16s, so the last byte always gives the pad length.
  const std::size_t pad = 16 - text.size() % 16;
  std::vector<uint8_t> plain(text.begin(), text.end());
  plain.insert(plain.end(), pad, static_cast<uint8_t>(pad));
  std::vector<uint8_t> cipher(plain.size());
  aes128_ctx ctx;
  aes128_set_encrypt_key(&ctx, KeyBytes(key).data());
  auto v = IvBytes(iv);
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_encrypt), AES_BLOCK_SIZE, v.data(), plain.size(),
              cipher.data(), plain.data());
  return ToBase64(std::string_view(reinterpret_cast<const char*>(cipher.data()), cipher.size()));
}

std::optional<std::string> StringHelper::DecodeAES(std::string_view base64, std::string_view key, std::string_view iv) {
  if (iv.size() != 16) return std::nullopt;
  auto bytes = FromBase64(base64);
  if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
  std::vector<uint8_t> plain(bytes->size());
  aes128_ctx ctx;
  // Decryption needs its own key schedule, the inverse of the one aes128_set_encrypt_key makes.
  aes128_set_decrypt_key(&ctx, KeyBytes(key).data());
  auto v = IvBytes(iv);
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_decrypt), AES_BLOCK_SIZE, v.data(), plain.size(),
              plain.data(), reinterpret_cast<const uint8_t*>(bytes->data()));
  // Empty input was refused above, so back() is valid. A last byte of 11 means the final 11 bytes
  // must all be 11; 0 or more than 16 cannot be padding.
  const std::size_t pad = plain.back();
  if (pad == 0 || pad > 16) return std::nullopt;
  for (std::size_t i = plain.size() - pad; i < plain.size(); ++i) {
    if (plain[i] != pad) return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(plain.data()), plain.size() - pad);
}

std::string StringHelper::ToBase64(std::string_view bytes) {
  // No spare byte is needed, as base64_encode_raw writes no terminating NUL: 5 bytes give exactly
  // 8 characters.
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(reinterpret_cast<char*>(out.data()), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  return out;
}

std::optional<std::string> StringHelper::FromBase64(std::string_view text) {
  // A multiple of 4 also keeps text[i + 3] in range in the loop below.
  if (text.size() % 4 != 0) return std::nullopt;
  for (char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!ok) return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    // Four sextets make 24 bits, taken out as three bytes: "TQ==" gives 19, 16, 0 and 0, so v is
    // 0x4D0000 and the bytes are 4D 00 00; the pad count of 2 then leaves "M".
    const unsigned v = Sextet(text[i]) << 18 | Sextet(text[i + 1]) << 12 | Sextet(text[i + 2]) << 6 | Sextet(text[i + 3]);
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8 & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
  }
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
    // With no separator left the rest is taken, so there is one piece more than there are
    // separators.
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

}  // namespace cw
