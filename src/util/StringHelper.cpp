/*
 * Wraps OpenSSL's EVP calls for hashing, AES and Base64, and splits text. EncodeAES sends the text
 * through RunCipher and then ToBase64; DecodeAES goes the other way, through FromBase64, a length
 * check and RunCipher. A failure throws when encoding but gives an empty optional when decoding.
 * Each cipher run makes its own context, so calls share no state.
 */
#include "util/StringHelper.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cw {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The array starts zeroed, which supplies the padding: a 5-byte key is followed by 11 zero bytes,
// and a 20-byte key loses its last 4.
std::array<unsigned char, 16> KeyBytes(std::string_view key) {
  std::array<unsigned char, 16> out{};
  for (std::size_t i = 0; i < key.size() && i < out.size(); ++i) out[i] = static_cast<unsigned char>(key[i]);
  return out;
}

// Runs the whole input through the cipher; nothing when OpenSSL refuses (bad padding on decrypt).
std::optional<std::string> RunCipher(bool encrypt, std::string_view input, std::string_view key, std::string_view iv) {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  auto k = KeyBytes(key);
  const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
  // OpenSSL reads 16 bytes from ivBytes whatever the view's length, so callers must check iv
  // before coming here. PKCS#7 padding is on by default.
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k.data(), ivBytes, encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Leaves room for the padding, at most one 16-byte block: 20 bytes of text become 32, 16 from
  // the update and 16 from the final call.
  std::vector<unsigned char> out(input.size() + 32);
  int len = 0, total = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &len, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  total = len;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &len) != 1) return std::nullopt;
  total += len;
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(total));
}

}  // namespace

std::string StringHelper::getMd5Hash(std::string_view input) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(input.data(), input.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

std::string StringHelper::EncodeAES(std::string_view text, std::string_view key, std::string_view iv) {
  if (iv.size() != 16) {
    throw std::invalid_argument("EncodeAES: the initialisation vector must be 16 bytes, got " +
                                std::to_string(iv.size()));
  }
  auto cipher = RunCipher(true, text, key, iv);
  if (!cipher) throw std::runtime_error("EncodeAES: the cipher failed");
  return ToBase64(*cipher);
}

std::optional<std::string> StringHelper::DecodeAES(std::string_view base64, std::string_view key, std::string_view iv) {
  if (iv.size() != 16) return std::nullopt;
  auto bytes = FromBase64(base64);
  // Ciphertext is whole blocks and at least one, since even empty text is padded to 16 bytes.
  if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
  return RunCipher(false, *bytes, key, iv);
}

std::string StringHelper::ToBase64(std::string_view bytes) {
  // Four characters per started group of 3 bytes, plus one for the NUL that EVP_EncodeBlock
  // writes: 5 bytes need 9, and the resize to n leaves 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> StringHelper::FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // EVP_DecodeBlock tolerates white space at the ends, so the alphabet is checked here first.
  for (char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!ok) return std::nullopt;
  }
  std::string out(text.size() / 4 * 3 + 1, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // DecodeBlock counts padding bytes as zeros; drop one per "=".
  std::size_t pad = 0;
  // "TQ==" decodes to n = 3 with two pads, leaving the single byte "M".
  if (!text.empty() && text.back() == '=') ++pad;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

std::vector<std::string> StringHelper::Split(std::string_view text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    // For "a#b#" the last start equals the text's size, where substr is still valid and gives the
    // empty third piece.
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

}  // namespace cw
