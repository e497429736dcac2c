// duoplay_icon SVG SIZE OUT.png: draws the game's SVG icon at SIZE × SIZE pixels into a PNG,
// with the SVG rasteriser the game draws its pictures with. The build makes the desktop
// icons this way, so the PNGs always match the SVG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: duoplay_icon SVG SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "duoplay_icon: SIZE must be 16..1024, got '%s'\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!icon) {
    std::fprintf(stderr, "duoplay_icon: cannot draw %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  const int rc = IMG_SavePNG(icon, argv[3]) == 0 ? 0 : 1;
  if (rc != 0) std::fprintf(stderr, "duoplay_icon: cannot write %s: %s\n", argv[3], IMG_GetError());
  SDL_FreeSurface(icon);
  return rc;
}
