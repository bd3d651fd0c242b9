// Draws the icon of the desktop entry: two beamed quavers in the VGA's yellow on its blue, pixel
// art of 16 x 16 cells enlarged by whole pixels (the console font has no glyph for them).
//   velloran_draw_icon <size, a multiple of 16> <file.png>

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/vga/vga_palette.h"

namespace {

constexpr int art_size = 16;
// '#' the notes, '.' the ground, ' ' transparent (the rounded corners).
constexpr std::array<std::string_view, art_size> art = {
    " .............. ",  //
    "................",  //
    ".....##########.",  //
    ".....##########.",  //
    ".....##......##.",  //
    ".....##......##.",  //
    ".....##......##.",  //
    ".....##......##.",  //
    ".....##......##.",  //
    ".....##......##.",  //
    "..#####...#####.",  //
    ".######..######.",  //
    ".######..######.",  //
    "..####....####..",  //
    "................",  //
    " .............. ",  //
};

constexpr int ground_colour = 1;  // blue
constexpr int note_colour = 14;   // yellow

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size <= 0 || size % art_size != 0) {
    std::fputs("usage: velloran_draw_icon <size, a multiple of 16> <file.png>\n", stderr);
    return 2;
  }
  const int scale = size / art_size;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const char cell = art[y / scale][x / scale];
      const std::uint32_t rgb =
          velloran::platform::vga::vga_palette[cell == '#' ? note_colour : ground_colour];
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      pixel[0] = static_cast<std::uint8_t>(rgb >> 16);
      pixel[1] = static_cast<std::uint8_t>(rgb >> 8);
      pixel[2] = static_cast<std::uint8_t>(rgb);
      pixel[3] = cell == ' ' ? 0 : 255;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "velloran_draw_icon: %s: %s\n", argv[2], image.message);
    return 1;
  }
  return 0;
}
