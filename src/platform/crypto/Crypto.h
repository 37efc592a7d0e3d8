// Crypto: the block primitives of the game's request signing, one backend per platform: OpenSSL's
// libcrypto on the desktop (Crypto.cpp), nettle in the browser (CryptoWeb.cpp). Padding, text
// forms and checks are the caller's, written once (util/StringHelper).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

class Crypto {
 public:
  using Block = std::array<unsigned char, 16>;

  // The MD5 digest of bytes.
  static Block Md5(std::string_view bytes);
  // AES-128 in CBC mode over whole blocks, no padding: data.size() must be a multiple of 16.
  static std::string Aes128CbcEncrypt(std::string_view data, const Block& key, const Block& iv);
  static std::string Aes128CbcDecrypt(std::string_view data, const Block& key, const Block& iv);
};

}  // namespace engine
