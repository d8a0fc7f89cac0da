/// PNG screenshots through SDL_image, from the pixels GL read back.
#include "host/desktop/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "host/desktop/DesktopView.h"

namespace tembril::host {

bool saveScreenshot(const DesktopView& view, const std::string& path, std::string& error) {
    std::string rgba;
    int width = 0, height = 0;
    if (!view.readPixels(rgba, width, height)) {
        error = "cannot read the picture back";
        return false;
    }
    // RGBA bytes in memory order are SDL's ABGR8888 on a little-endian machine, RGBA32 everywhere.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace tembril::host
