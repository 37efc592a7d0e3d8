// QuadAtlas: small clamped textures of the interface and labels (text rasters, plain white,
// badges) packed into a few shared GPU pages, so that quads with different textures still draw in
// one call and in the order they came. Each texture keeps a one-texel border copied from its
// edge, so bilinear sampling at its edges reads what clamping to the edge would. A texture that
// does not fit (too large, repeating, mipmapped, or the pages full) is drawn from its own GPU copy
// as before. Private to src/platform/render; needs the renderer's GL context.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "platform/math/MathUtil.h"

namespace engine {

class Texture2D;

namespace render_detail {

class QuadAtlas {
 public:
  static constexpr int kPageSize = 2048;  // the largest texture every GL ES 3 device takes
  static constexpr int kMaxPages = 4;
  static constexpr int kMaxSide = 512;  // larger textures keep their own copy

  // Where a texture sits: page texture and uv' = st.xy + uv * st.zw.
  struct Spot {
    GLuint page = 0;
    Vector4 st{0, 0, 1, 1};
  };
  // A packed rectangle (border included) on a page.
  struct Slot {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;
  };

  QuadAtlas() = default;
  ~QuadAtlas();
  QuadAtlas(const QuadAtlas&) = delete;
  QuadAtlas& operator=(const QuadAtlas&) = delete;

  // Whether a texture may live in the atlas at all: a single texel (the same sampled anywhere),
  // or a bilinear, clamped texture without mipmaps no larger than kMaxSide.
  static bool Fits(const Texture2D& tex);
  // Packs (or finds) a fitting texture, uploading it when new or changed; false when it does not
  // fit or there is no room left.
  bool Place(Texture2D& tex, Spot& out);
  // Gives a slot back (its texture changed size or is gone).
  void Free(const Slot& slot);

  // Deletes the pages' GL textures (in the live context only; a lost context took them along).
  void DeletePages();

  int pagesInUse() const { return static_cast<int>(pages_.size()); }

 private:
  struct Span {
    int x, w;
  };
  struct Shelf {
    int y, h;
    std::vector<Span> free;  // by x, never touching
  };
  struct Page {
    GLuint id = 0;
    int top = 0;  // height taken by shelves
    std::vector<Shelf> shelves;
  };
  bool Allocate(int w, int h, Slot& out);
  bool AllocateOn(int pageIndex, int w, int h, Slot& out);
  void Upload(const Texture2D& tex, const Slot& slot);

  std::vector<Page> pages_;
  std::vector<std::uint8_t> scratch_;  // the bordered copy being uploaded, kept between uploads
};

}  // namespace render_detail
}  // namespace engine
