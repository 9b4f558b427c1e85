#pragma once
// Strings rendered with SDL2_ttf in the DejaVu fonts, kept as pictures until
// they go unused for a while. White glyphs on transparent: the renderer tints
// them with the label's colour.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace rh {

class GlTextureCache;
class Bitmap;

// A rendered string on the GPU; texture 0 when there is nothing to draw.
struct TextTexture {
  unsigned texture = 0;
  int width = 0, height = 0;
};

class TextCache {
 public:
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  explicit TextCache(GlTextureCache& textures);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when SDL2_ttf cannot start or the regular font cannot be opened.
  bool ok() const { return ok_; }

  // `text` at `pixels` high in the named font ("" or "Regular": DejaVu Sans;
  // "Bold": DejaVu Sans Bold; else a .ttf path), lines split at '\n' and
  // aligned as the label asks. Nothing for empty text or a font that will not
  // open (one warning per font). Needs a current GL context.
  TextTexture render(const std::string& text, const std::string& font, int pixels, TextAlign align);

  // Forgets pictures not asked for in the last `frames` calls of endFrame.
  void endFrame(int frames = 120);
  size_t size() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::string, std::string, int, int>;
  struct Entry {
    std::shared_ptr<const Bitmap> image;  // keeps the GL copy alive
    TextTexture gpu;
    uint64_t lastUsed = 0;
  };
  TTF_Font* fontFor(const std::string& font, int pixels);

  GlTextureCache& textures_;
  bool ok_ = false;
  uint64_t frame_ = 0;
  std::map<Key, Entry> entries_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::string, bool> badFonts_;
};

}  // namespace rh
