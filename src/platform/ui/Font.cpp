/*
 * Opens a font held in memory through SDL_ttf and uses it to measure, wrap and draw UTF-8 text.
 * Measuring, wrapping and drawing get their face from AtSize, which keeps one face per pixel size
 * and outline width in faces_, reading from bytes_. Wrapping cuts a paragraph into tokens and
 * fills lines greedily by measured width. Drawing then takes finished lines, sizes the textures
 * from the widest one and copies glyph coverage into their alpha. Scratch lists are thread_local
 * so that repeated layouts reuse their buffers.
 */
#include "platform/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/resources/FileContents.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

// TTF_Init counts its calls, so checking TTF_WasInit first keeps repeated loads from raising that
// count.
bool EnsureTtf(std::string& error) {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    error = std::string("the font library did not start: ") + TTF_GetError();
    return false;
  }
  return true;
}

// Keeps sizes usable as face sizes and cache keys: 0 becomes 1, and 600 becomes 512.
int ClampSize(int px) { return std::clamp(px, 1, 512); }

// Decodes one UTF-8 sequence at i; malformed bytes read as U+FFFD one byte at a time.
char32_t Decode(const std::string& s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The lead byte's high bits give the length: 0xE4 >> 4 is 0xE, so three bytes. A stray
  // continuation byte such as 0x80 matches no pattern and gets 0.
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits, then the loop adds six per continuation byte. For E4 B8
  // AD: 0x4, then 0x138, then 0x4E2D.
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      // Steps over the lead byte alone, so the byte that broke the sequence is decoded again by
      // itself: C3 41 reads as U+FFFD and then "A".
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  i += len;
  return cp;
}

// Characters a line may break before or after without a space.
bool BreaksAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// A piece that wrapping tries to keep whole. Tabs also become a " " token, so a space token's text
// is one blank.
struct Token {
  std::string text;
  bool space = false;
};

// Words, single ideographs and single spaces, in order, into tokens (cleared first).
void Tokenize(const std::string& line, std::vector<Token>& tokens) {
  tokens.clear();
  size_t i = 0;
  while (i < line.size()) {
    const size_t start = i;
    const char32_t cp = Decode(line, i);
    const std::string ch = line.substr(start, i - start);
    if (cp == U' ' || cp == U'\t') {
      tokens.push_back({" ", true});
    } else if (BreaksAnywhere(cp) || tokens.empty() || tokens.back().space || tokens.back().text.empty()) {
      tokens.push_back({ch, false});
      // The empty token makes the next ordinary character start its own token instead of being
      // appended to the ideograph. "a中b" gives "a", "中", "", "b", and the erase at the end leaves
      // three.
      if (BreaksAnywhere(cp)) tokens.push_back({"", false});  // nothing may join it
    } else {
      tokens.back().text += ch;
    }
  }
  std::erase_if(tokens, [](const Token& t) { return !t.space && t.text.empty(); });
}

// Splits at the boundaries Decode finds, keeping the original bytes, so the pieces joined together
// give s again even when it is malformed.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    const size_t start = i;
    Decode(s, i);
    out.push_back(s.substr(start, i - start));
  }
  return out;
}

void TrimEnd(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

bool g_missingReported = false;  // the missing game font, once per engine run

}  // namespace

// Faces can be null, since failed opens are cached too, and must not be closed once the library
// has shut down. bytes_ is still alive here, as members are destroyed after this body.
Font::~Font() {
  for (auto& [key, face] : faces_)
    if (face && TTF_WasInit() > 0) TTF_CloseFont(face);
}

// Opening a face at 16 pixels is the test that the bytes are a font. The bytes move into the font
// first because AtSize reads them there, and the opened face stays cached, where HasCharacter
// finds it again.
std::shared_ptr<Font> Font::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string& error) {
  if (bytes.empty()) {
    error = "an empty file, not a font";
    return nullptr;
  }
  if (!EnsureTtf(error)) return nullptr;
  auto font = std::make_shared<Font>();
  font->bytes_ = std::move(bytes);
  // SDL keeps its last error of anything: only what this open says is the font's reason.
  SDL_ClearError();
  if (!font->AtSize(16)) {
    const std::string why = TTF_GetError();
    error = "not a font file: " + (why.empty() ? std::string("the font library gave no reason") : why);
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  const auto text = ReadFileContents(file, error);
  if (!text) return nullptr;
  std::vector<std::uint8_t> bytes(text->begin(), text->end());
  auto font = LoadFromMemory(std::move(bytes), error);
  // The name is the file name without folder or extension: "Fonts/Title.ttf" gives "Title".
  if (font) font->set_name(file.stem().string());
  return font;
}

std::shared_ptr<Font> Font::Default() {
  // Said once and not tried again every frame (each try would log the load's error anew).
  if (g_missingReported) return nullptr;
  auto font = Resources::Load<Font>(kDefaultPath);
  if (!font && !g_missingReported) {
    g_missingReported = true;
    Log::Error(std::string("Font: the game font \"") + kDefaultPath +
               "\" is missing or cannot be read (see above); texts are not drawn");
  }
  return font;
}

void Font::ResetReports() { g_missingReported = false; }

// Finds or opens the face for a size and outline. The pointer belongs to this font and must not be
// closed by callers. A failed open is stored as null and not retried for that key, while missing
// bytes or a library that did not start is not stored, so a later call can succeed.
_TTF_Font* Font::AtSize(int pixelSize, int outline) {
  pixelSize = ClampSize(pixelSize);
  const auto key = std::make_pair(pixelSize, outline);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  std::string error;
  if (bytes_.empty() || !EnsureTtf(error)) return nullptr;
  // SDL reads straight from this memory without copying it, and the face goes on reading while it
  // is open, so bytes_ must not change or move after this.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  // The 1 hands the stream to the library, which closes it with the face, or at once if the open
  // fails.
  TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (face) {
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    // The outline is a setting of the face itself, hence its place in the key: the plain face
    // keeps its own metrics.
    if (outline > 0) TTF_SetFontOutline(face, outline);
  }
  faces_[key] = face;
  return face;
}

int Font::LineHeight(int pixelSize) {
  TTF_Font* f = AtSize(pixelSize);
  return f ? TTF_FontLineSkip(f) : 0;
}

// A missing face or a failed measurement gives 0, the same as empty text, so callers cannot tell
// these apart.
int Font::Width(int pixelSize, const std::string& utf8) {
  TTF_Font* f = AtSize(pixelSize);
  if (!f || utf8.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Which characters a font contains does not depend on size, so the face opened at load answers for
// all sizes.
bool Font::HasCharacter(char32_t codepoint) {
  TTF_Font* f = AtSize(16);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

std::vector<std::string> Font::WrapLines(int pixelSize, const std::string& utf8, float maxWidth) {
  std::vector<std::string> out;
  WrapLinesInto(pixelSize, utf8, maxWidth, out);
  return out;
}

// Empty text gives one empty line, and "a\n" gives "a" and "". The text must not be one of the
// strings in `lines`, because those are overwritten while it is still being read.
void Font::WrapLinesInto(int pixelSize, const std::string& utf8, float maxWidth, std::vector<std::string>& lines) {
  // Lines are written over the strings already there, so their buffers are kept.
  size_t count = 0;
  struct Out {
    std::vector<std::string>& lines;
    size_t& count;
    void push_back(const std::string& s) {
      if (count < lines.size()) lines[count].assign(s);
      else lines.push_back(s);
      ++count;
    }
  } out{lines, count};
  thread_local std::string para;
  size_t start = 0;
  while (true) {
    const size_t nl = utf8.find('\n', start);
    para.assign(utf8, start, nl == std::string::npos ? std::string::npos : nl - start);
    // Drops the carriage return of a "\r\n" ending, which would otherwise be measured and drawn.
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (maxWidth <= 0) {
      out.push_back(para);
    } else {
      std::string line;
      const auto fits = [&](const std::string& s) { return Width(pixelSize, s) <= maxWidth; };
      const auto place = [&](const std::string& piece) {
        // An empty line takes any piece, so a character wider than the box still gets placed. The
        // joined string is measured, not a sum of widths, which would miss kerning between pieces.
        if (line.empty() || fits(line + piece)) {
          line += piece;
          return;
        }
        TrimEnd(line);
        out.push_back(line);
        // A space that overflows ends the line and vanishes. At 10 pixels a character and a width
        // of 50, "ab cd ef" gives "ab cd" and "ef".
        line = piece == " " ? "" : piece;
      };
      thread_local std::vector<Token> tokens;
      Tokenize(para, tokens);
      for (const Token& t : tokens) {
        if (t.space) {
          // Spaces at the start of a line are skipped, including a paragraph's own indentation;
          // with no width limit they are kept.
          if (!line.empty()) place(" ");
          continue;
        }
        if (Width(pixelSize, t.text) > maxWidth) {
          // Starts on the current line if the first character fits there, and breaks between whole
          // characters, so no UTF-8 sequence is split.
          for (const std::string& ch : Characters(t.text)) place(ch);  // a word wider than the box
        } else {
          place(t.text);
        }
      }
      TrimEnd(line);
      out.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // Drops strings left over from an earlier, longer result.
  lines.resize(count);
}

Font::Raster Font::Rasterize(int pixelSize, const std::vector<std::string>& lines, LineAlignment alignment,
                             float lineSpacing, int outlinePixels) {
  Raster r;
  RasterizeInto(r, pixelSize, lines, alignment, lineSpacing, outlinePixels);
  return r;
}

void Font::RasterizeInto(Raster& r, int pixelSize, const std::vector<std::string>& lines, LineAlignment alignment,
                         float lineSpacing, int outlinePixels) {
  const auto empty = [&r] {
    r.width = r.height = 0;
    r.fill.reset();
    r.outline.reset();
  };
  TTF_Font* face = AtSize(pixelSize);
  const bool anyText = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  // Past this point there is at least one line, so lines.size() - 1 below cannot wrap around.
  if (!face || !anyText) return empty();
  outlinePixels = std::clamp(outlinePixels, 0, 64);
  TTF_Font* outlineFace = outlinePixels > 0 ? AtSize(pixelSize, outlinePixels) : nullptr;
  // If the outline face cannot be opened, the text is drawn without outline or padding.
  const int pad = outlineFace ? outlinePixels : 0;
  // At least 1, so a zero or negative spacing cannot stack lines upwards. A line skip of 30 with
  // spacing 1.2 gives 36.
  const int step = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(face) * lineSpacing)));
  const int height = TTF_FontHeight(face);
  thread_local std::vector<int> widths;
  widths.clear();
  int maxWidth = 0;
  for (const std::string& line : lines) {
    widths.push_back(Width(pixelSize, line));
    maxWidth = std::max(maxWidth, widths.back());
  }
  r.width = maxWidth + 2 * pad;
  // The last line counts with its full face height: three lines at step 36, height 40 and pad 2
  // give 72 + 40 + 4 = 116.
  r.height = step * static_cast<int>(lines.size() - 1) + height + 2 * pad;
  if (r.width <= 0 || r.height <= 0) return empty();
  // The textures are written in place: white, no coverage yet.
  const auto canvas = [&](std::shared_ptr<Texture2D>& t) -> std::vector<std::uint8_t>& {
    if (!t) {
      t = std::make_shared<Texture2D>();
      t->wrapMode = WrapMode::Clamp;
      t->filterMode = FilterMode::Bilinear;
      t->mipmaps = false;
    }
    std::vector<std::uint8_t>& px = t->EditPixels(r.width, r.height);
    for (size_t i = 0; i < px.size(); i += 4) {
      // Uncovered texels are white too, so bilinear sampling at glyph edges blends coverage
      // without darkening the colour.
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = 0;
    }
    return px;
  };
  std::vector<std::uint8_t>& fill = canvas(r.fill);
  if (!outlineFace) r.outline.reset();
  std::vector<std::uint8_t>* outline = outlineFace ? &canvas(r.outline) : nullptr;

  // Coverage of a rendered line into a texture (rows bottom to top; the line's run top down),
  // keeping the larger alpha. The blended line is 32-bit with alpha: read straight from it.
  const auto blit = [&](std::vector<std::uint8_t>& into, SDL_Surface* s, int x0, int y0) {
    if (!s) return;
    SDL_Surface* src = s;
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) {
      src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (!src) return;
    }
    const Uint32 amask = src->format->Amask;
    const Uint8 ashift = src->format->Ashift;
    SDL_LockSurface(src);
    const auto* px = static_cast<const std::uint8_t*>(src->pixels);
    for (int y = 0; y < src->h; ++y) {
      const int ty = y0 + y;
      if (ty < 0 || ty >= r.height) continue;
      const auto* row = reinterpret_cast<const Uint32*>(px + static_cast<size_t>(y) * src->pitch);
      // Flips the rows: in a raster 116 high, the top row 0 lands in texture row 115.
      std::uint8_t* dstRow = into.data() + static_cast<size_t>(r.height - 1 - ty) * r.width * 4;
      for (int x = 0; x < src->w; ++x) {
        const int tx = x0 + x;
        if (tx < 0 || tx >= r.width) continue;
        const auto a = static_cast<std::uint8_t>((row[x] & amask) >> ashift);
        std::uint8_t& dst = dstRow[static_cast<size_t>(tx) * 4 + 3];
        // Lines closer than the face height overlap, and a plain copy would let one line's
        // transparent rows erase the glyphs of the line before.
        dst = std::max(dst, a);
      }
    }
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
  };
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing but keeps its place, since y comes from the index.
    if (lines[i].empty()) continue;
    const int slack = maxWidth - widths[i];
    // With a widest line of 100 and this one 60, the slack is 40: centred text starts 20 in,
    // right-aligned text 40 in.
    const int x = pad + (alignment == LineAlignment::Left ? 0 : alignment == LineAlignment::Center ? slack / 2 : slack);
    const int y = pad + step * static_cast<int>(i);
    blit(fill, TTF_RenderUTF8_Blended(face, lines[i].c_str(), white), x, y);
    // The outlined surface is larger by the outline width on each side, so shifting it back by pad
    // centres it under the fill.
    if (outline) blit(*outline, TTF_RenderUTF8_Blended(outlineFace, lines[i].c_str(), white), x - pad, y - pad);
  }
}

}  // namespace engine
