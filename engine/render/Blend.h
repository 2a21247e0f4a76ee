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

}  // namespace engine
