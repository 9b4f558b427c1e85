/*
 * Turns strings into GL textures and reuses them for as long as they keep being asked for. A
 * request is looked up by text, font, size and alignment; on a miss SDL2_ttf draws it, the pixels
 * are copied into a Bitmap and the texture cache uploads that. endFrame advances the frame counter
 * against which each entry's last use is measured.
 */
#include "platform/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/assets/Bitmap.h"
#include "platform/engine/Log.h"
#include "platform/render/GlTextureCache.h"

namespace rh {

TextCache::TextCache(GlTextureCache& textures) : textures_(textures) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::error(std::string("text cannot be drawn: ") + TTF_GetError());
    return;
  }
  ok_ = fontFor("", 16) != nullptr;
}

TextCache::~TextCache() {
  entries_.clear();
  // Fonts have to be closed while SDL2_ttf is still running.
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextCache::fontFor(const std::string& font, int pixels) {
  const std::string path = font.empty() || font == "Regular" ? kRegularFont : font == "Bold" ? kBoldFont : font;
  const auto key = std::make_pair(path, pixels);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Failures are kept by path without the size, so a bad font is not tried again at another size.
  if (badFonts_.count(path)) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixels);
  if (!f) {
    badFonts_[path] = true;
    Log::warning("font '" + path + "' cannot be opened: " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_[key] = f;
  return f;
}

TextTexture TextCache::render(const std::string& text, const std::string& font, int pixels, TextAlign align) {
  if (!ok_ || text.empty() || pixels <= 0) return {};
  // Clamped before the key is built, so requests for 600 and 700 pixels share the entry for 512.
  pixels = std::min(pixels, 512);
  const Key key{text, font, pixels, static_cast<int>(align)};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.gpu;
  }
  TTF_Font* f = fontFor(font, pixels);
  if (!f) return {};
  // The alignment is a setting of the font object, which labels of every alignment share, so it is
  // set anew before each drawing.
  switch (align) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft:
      TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_LEFT);
      break;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight:
      TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_RIGHT);
      break;
    default:
      TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
  }
  const SDL_Color white{255, 255, 255, 255};
  // A wrap length of 0 breaks lines only at newlines.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
  if (!s) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return {};
  auto image = std::make_shared<Bitmap>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch may be wider than its pixels, while the bitmap's
  // rows are packed.
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image->bytes().data() + static_cast<size_t>(y) * row,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  const TextTexture gpu{textures_.get(image, false), image->width(), image->height()};
  // Labels are drawn texel for pixel on whole pixels, where the nearest texel
  // is what filtering would give, for a fraction of a software sampler's work.
  if (gpu.texture) textures_.setNearest(gpu.texture);
  entries_[key] = {image, gpu, frame_};
  return gpu;
}

void TextCache::endFrame(int frames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With frames at 120, a picture last used in frame 10 survives frame 130 and goes in frame
    // 131.
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(frames))
      it = entries_.erase(it);
    else
      ++it;
  }
}

}  // namespace rh
