// The browser's Crypto, on nettle (OpenSSL is not built for the browser); same results.
#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>

#include "platform/crypto/Crypto.h"

namespace engine {

Crypto::Block Crypto::Md5(std::string_view bytes) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  Block digest{};
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest.data());
  return digest;
}

// The output is as long as the input. Unlike the OpenSSL backend this one throws nothing for a
// partial block, so the multiple-of-16 rule rests on the caller.
std::string Crypto::Aes128CbcEncrypt(std::string_view data, const Block& key, const Block& iv) {
  std::string out(data.size(), '\0');
  aes128_ctx ctx;
  aes128_set_encrypt_key(&ctx, key.data());
  // nettle writes the last ciphertext block back into the vector as it goes, so it works on a copy
  // and the caller's iv stays as it was.
  Block v = iv;
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_encrypt), AES_BLOCK_SIZE, v.data(), data.size(),
              reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(data.data()));
  return out;
}

std::string Crypto::Aes128CbcDecrypt(std::string_view data, const Block& key, const Block& iv) {
  std::string out(data.size(), '\0');
  aes128_ctx ctx;
  // Decryption needs its own key schedule; one set up for encrypting would not undo the cipher.
  aes128_set_decrypt_key(&ctx, key.data());
  Block v = iv;
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_decrypt), AES_BLOCK_SIZE, v.data(), data.size(),
              reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(data.data()));
  return out;
}

}  // namespace engine
