/*
 * Computes MD5 digests and AES-128-CBC through OpenSSL's EVP interface. Both cipher directions
 * share one routine and differ only in a flag; a failure there is thrown as a runtime_error.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string RunCbc(bool encrypt, std::string_view data, const Crypto::Block& key, const Crypto::Block& iv) {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // Padding goes off after the init and before any data. Left on, OpenSSL would add up to a block
  // when encrypting and expect to strip one when decrypting.
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
    throw std::runtime_error("AES-128-CBC: OpenSSL would not set up the cipher");
  }
  // The extra block is the headroom EVP_CipherUpdate may ask for; the last resize cuts it off. 32
  // bytes in give a 48-byte buffer and a 32-byte result.
  std::string out(data.size() + 16, '\0');
  auto* to = reinterpret_cast<unsigned char*>(out.data());
  int len = 0, total = 0;
  if (EVP_CipherUpdate(ctx.get(), to, &len, reinterpret_cast<const unsigned char*>(data.data()),
                       static_cast<int>(data.size())) != 1) {
    throw std::runtime_error("AES-128-CBC: the cipher failed");
  }
  total = len;
  // With padding off this fails if a partial block is left: 20 bytes in leave 4 over.
  if (EVP_CipherFinal_ex(ctx.get(), to + total, &len) != 1) throw std::runtime_error("AES-128-CBC: not whole blocks");
  out.resize(static_cast<std::size_t>(total + len));
  return out;
}

}  // namespace

Crypto::Block Crypto::Md5(std::string_view bytes) {
  Block digest{};
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
  return digest;
}

std::string Crypto::Aes128CbcEncrypt(std::string_view data, const Block& key, const Block& iv) {
  return RunCbc(true, data, key, iv);
}

std::string Crypto::Aes128CbcDecrypt(std::string_view data, const Block& key, const Block& iv) {
  return RunCbc(false, data, key, iv);
}

}  // namespace engine
