// StringHelper: hashing and cipher routines of the request signing: MD5 as lower-case hex,
// AES-128-CBC with PKCS#7 padding, standard Base64. Callers supply every key and vector.
// Also the splitting of the game's stored "a#b#c" records.
// The block primitives are the platform's (platform/crypto/Crypto.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

class StringHelper {
 public:
  // The MD5 digest of the bytes of input as 32 lower-case hexadecimal digits.
  static std::string getMd5Hash(std::string_view input);
  // text encrypted with AES-128-CBC/PKCS#7 and Base64-encoded. The key is cut or zero-padded to
  // 16 bytes; iv must be exactly 16 bytes, or std::invalid_argument is thrown.
  static std::string EncodeAES(std::string_view text, std::string_view key, std::string_view iv);
  // The reverse of EncodeAES; nothing when the text is not Base64, the vector is not 16 bytes or
  // the padding does not check out (wrong key).
  static std::optional<std::string> DecodeAES(std::string_view base64, std::string_view key, std::string_view iv);

  // Standard Base64 with "=" padding and no line breaks.
  static std::string ToBase64(std::string_view bytes);
  // Nothing when the text is not padded standard Base64.
  static std::optional<std::string> FromBase64(std::string_view text);

  // text cut at every sep; empty pieces are kept, so "a##b" gives three and "" gives one.
  static std::vector<std::string> Split(std::string_view text, char sep);
};

}  // namespace cw
