// The one translation unit that compiles stb_image and stb_image_write.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
// The texture loader takes .png and .jpg files: the other decoders would only add weight.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if !defined(__EMSCRIPTEN__)
#include <zlib.h>

#include <cstdlib>

// PNGs (screenshots) are packed by zlib at its fastest level: a frame in a fraction of the time
// stb's own compressor takes, the same pixels, a somewhat larger file.
static unsigned char* CompressForPng(unsigned char* data, int length, int* outLength, int) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}
#define STBIW_ZLIB_COMPRESS CompressForPng
#endif
#include <stb_image.h>
#include <stb_image_write.h>
