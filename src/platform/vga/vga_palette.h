#pragma once
// The standard palette of the 16 text colours, the one table that every display draws them from.

#include <array>
#include <cstdint>

namespace velloran::platform::vga {

// As the VGA's colour registers hold it (6 bits a component: 0, 21, 42 or 63), each component
// widened to 8 bits as 255 * v / 63. Entries are 0x00RRGGBB, by PC colour number.
inline constexpr std::array<std::uint32_t, 16> vga_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace velloran::platform::vga
