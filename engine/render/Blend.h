#pragma once
// The painter's copy of see-through pixels onto a surface, four at a time,
// with the very arithmetic of SDL's own alpha copy between 32-bit surfaces of
// the same channel order, so that a frame comes out as SDL would draw it.
#include <cstddef>
#include <cstdint>

namespace engine {

// Copies w x h pixels of src over dst (strides in pixels). The alpha of a
// source pixel is its byte at alphaShift (0, 8, 16 or 24): a clear pixel leaves
// dst as it is, an opaque one replaces it, any other mixes each channel c as
// (s_c * a >> 8) + (d_c * (255 - a) >> 8), where the alpha channel itself takes
// 255 for a in the first term.
void BlendPixels(const uint32_t* src, size_t srcStride, uint32_t* dst, size_t dstStride, int w, int h, int alphaShift);
// One row of n pixels, the same way.
void BlendRow(const uint32_t* src, uint32_t* dst, int n, int alphaShift);

// Fills w x h pixels with one see-through colour (r, g, b at alpha a) as SDL's
// blended fill of a surface does: each colour channel d becomes
// c * a / 255 + d * (255 - a) / 255, each term rounded down; the alpha channel,
// where the format has one (alphaShift >= 0), a + d * (255 - a) / 255; in a
// format without one the fourth byte is left 0. shifts: red, green, blue.
void BlendFill(uint32_t* dst, size_t stride, int w, int h, const uint8_t rgba[4], const int shifts[3], int alphaShift);

}  // namespace engine
