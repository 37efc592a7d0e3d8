/*
 * Packs small textures onto shared pages in horizontal shelves, each shelf keeping a list of its
 * free spans. Place is the way in: it rejects what cannot be packed, drops a slot that is stale or
 * of the wrong size, then allocates and uploads as needed and answers with the page and uv
 * transform. The slot itself lives in the texture's GpuTexture, stamped with a generation and a
 * version, so an unchanged texture costs no GL call on later frames. Free returns the rectangle to
 * its shelf.
 */
#include "platform/render/QuadAtlas.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/render/RendererInternal.h"
#include "platform/render/Texture2D.h"

namespace engine::render_detail {
namespace {

// Shelves come in heights of whole steps, so labels of one size share theirs.
constexpr int kShelfStep = 8;

// Rounds up to the next step: 18 gives 25 / 8 * 8 = 24, while 16 stays 16.
int ShelfHeight(int h) { return (h + kShelfStep - 1) / kShelfStep * kShelfStep; }

}  // namespace

// Makes no GL call, since the context may be gone; DeletePages is the step for a live one. The
// pointer is cleared just when it is still ours, as a newer renderer may have set its own atlas.
QuadAtlas::~QuadAtlas() {
  if (g_liveAtlas == this) g_liveAtlas = nullptr;
}

void QuadAtlas::DeletePages() {
  for (const Page& p : pages_) glDeleteTextures(1, &p.id);
  pages_.clear();
}

bool QuadAtlas::Fits(const Texture2D& tex) {
  if (tex.width() <= 0 || tex.height() <= 0) return false;
  if (tex.width() == 1 && tex.height() == 1) return true;
  return tex.wrapMode == WrapMode::Clamp && !tex.mipmaps && tex.filterMode == FilterMode::Bilinear &&
         tex.width() <= kMaxSide && tex.height() <= kMaxSide;
}

bool QuadAtlas::Place(Texture2D& tex, Spot& out) {
  if (!Fits(tex)) return false;
  auto* gpu = static_cast<GpuTexture*>(tex.gpu.get());
  // A GpuTexture is replaced when neither its own copy nor its slot belongs to the live context.
  // If either does, it must be kept, or that half would be lost.
  if (!gpu || (gpu->generation != g_liveGeneration && gpu->slotGeneration != g_liveGeneration)) {
    tex.gpu = std::make_shared<GpuTexture>();
    gpu = static_cast<GpuTexture*>(tex.gpu.get());
  }
  // A slot from a context that is gone went with it.
  if (gpu->slotGeneration != g_liveGeneration) gpu->slot = Slot{};
  // One border texel on each side. Slots store this padded size, so the comparison below is like
  // for like.
  const int w = tex.width() + 2, h = tex.height() + 2;
  // A changed texture of the same size keeps its rectangle and is uploaded over the old pixels.
  if (gpu->slot.page >= 0 && gpu->slotVersion != tex.version() && (gpu->slot.w != w || gpu->slot.h != h)) {
    Free(gpu->slot);
    gpu->slot = Slot{};
  }
  if (gpu->slot.page < 0) {
    if (!Allocate(w, h, gpu->slot)) return false;
    gpu->slotGeneration = g_liveGeneration;
    gpu->slotVersion = 0;
  }
  if (gpu->slotVersion != tex.version()) {
    Upload(tex, gpu->slot);
    gpu->slotVersion = tex.version();
  }
  // The + 1 skips the border. A 100 wide texture in a slot at x = 0 gets an offset of 1/2048 and a
  // scale of 100/2048, so uv 0..1 spans exactly its own texels.
  const Slot& s = gpu->slot;
  const float inv = 1.0f / kPageSize;
  out.page = pages_[s.page].id;
  if (tex.width() == 1 && tex.height() == 1)
    out.st = {(s.x + 1.5f) * inv, (s.y + 1.5f) * inv, 0, 0};  // the one texel, whatever the uv
  else
    out.st = {(s.x + 1) * inv, (s.y + 1) * inv, tex.width() * inv, tex.height() * inv};
  return true;
}

// Tries the existing pages in order before making another. The largest fitting texture, 512 high,
// needs 514 with its border and so a shelf of 520, which an empty page can hold.
bool QuadAtlas::Allocate(int w, int h, Slot& out) {
  for (int p = 0; p < static_cast<int>(pages_.size()); ++p)
    if (AllocateOn(p, w, h, out)) return true;
  if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
  Page page;
  glGenTextures(1, &page.id);
  glBindTexture(GL_TEXTURE_2D, page.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The page has a single level, and GL's default minifying filter expects mipmaps; without this
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  pages_.push_back(std::move(page));
  return AllocateOn(static_cast<int>(pages_.size()) - 1, w, h, out);
}

bool QuadAtlas::AllocateOn(int pageIndex, int w, int h, Slot& out) {
  Page& page = pages_[pageIndex];
  const int sh = ShelfHeight(h);
  // First fit: cuts w off the left end of the first span wide enough. A span used up is erased, so
  // the list holds no zero-width entries.
  const auto take = [&](Shelf& shelf) {
    for (size_t i = 0; i < shelf.free.size(); ++i) {
      Span& span = shelf.free[i];
      if (span.w < w) continue;
      out = Slot{pageIndex, span.x, shelf.y, w, h};
      span.x += w;
      span.w -= w;
      if (span.w == 0) shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    return false;
  };
  for (Shelf& shelf : page.shelves)
    if (shelf.h == sh && take(shelf)) return true;
  // An emptied shelf at least as tall serves any height.
  for (Shelf& shelf : page.shelves)
    if (shelf.h >= sh && shelf.free.size() == 1 && shelf.free[0].x == 0 && shelf.free[0].w == kPageSize &&
        take(shelf))
      return true;
  // Opens a new shelf above the others. With top at 2040, a shelf of 16 would end at 2056 and is
  // refused.
  if (page.top + sh > kPageSize) return false;
  page.shelves.push_back(Shelf{page.top, sh, {Span{0, kPageSize}}});
  page.top += sh;
  return take(page.shelves.back());
}

void QuadAtlas::Free(const Slot& slot) {
  if (slot.page < 0 || slot.page >= static_cast<int>(pages_.size())) return;
  Page& page = pages_[slot.page];
  // Shelves on a page do not overlap, so y alone identifies the shelf.
  auto shelf = std::find_if(page.shelves.begin(), page.shelves.end(), [&](const Shelf& s) { return s.y == slot.y; });
  if (shelf == page.shelves.end()) return;
  auto& spans = shelf->free;
  auto at = std::lower_bound(spans.begin(), spans.end(), slot.x, [](const Span& s, int x) { return s.x < x; });
  at = spans.insert(at, Span{slot.x, slot.w});
  // Join the neighbours it touches.
  if (auto next = at + 1; next != spans.end() && at->x + at->w == next->x) {
    at->w += next->w;
    spans.erase(next);
  }
  // With free spans 0..100 and 200..2048, giving back 100..200 first joins the right one into
  // 100..2048, then the left into 0..2048. That single full-width span is what marks a shelf as
  // empty.
  if (at != spans.begin()) {
    auto prev = at - 1;
    if (prev->x + prev->w == at->x) {
      prev->w += at->w;
      spans.erase(at);
    }
  }
  // The top shelf, once empty, gives its height back.
  while (!page.shelves.empty()) {
    const Shelf& last = page.shelves.back();
    // Stops at the first shelf still in use: shelves beneath it cannot give up their height,
    // because top marks one unbroken stack.
    if (last.free.size() != 1 || last.free[0].x != 0 || last.free[0].w != kPageSize) break;
    page.top = last.y;
    page.shelves.pop_back();
  }
}

void QuadAtlas::Upload(const Texture2D& tex, const Slot& slot) {
  const int tw = tex.width(), th = tex.height();
  const int w = tw + 2, h = th + 2;
  scratch_.resize(static_cast<size_t>(w) * h * 4);
  const std::uint8_t* src = tex.pixels().data();
  for (int y = 0; y < h; ++y) {
    // Border rows repeat the nearest edge row: for a height of 2, rows 0 to 3 read source rows 0,
    // 0, 1, 1. The side texels copied below then fill the corners too.
    const int sy = std::clamp(y - 1, 0, th - 1);
    std::uint8_t* row = scratch_.data() + static_cast<size_t>(y) * w * 4;
    const std::uint8_t* srow = src + static_cast<size_t>(sy) * tw * 4;
    std::memcpy(row + 4, srow, static_cast<size_t>(tw) * 4);
    std::memcpy(row, srow, 4);
    std::memcpy(row + static_cast<size_t>(w - 1) * 4, srow + static_cast<size_t>(tw - 1) * 4, 4);
  }
  glBindTexture(GL_TEXTURE_2D, pages_[slot.page].id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
}

}  // namespace engine::render_detail
