#pragma once
// Little-endian fields inside a fixed-size byte image (a record read or
// written in one piece). Offsets are the stored layout's; no alignment needed.
#include <QtEndian>

namespace mirtas::image {

template <typename T>
inline void put(char *image, int offset, T v)
{
    qToLittleEndian<T>(v, image + offset);
}

template <typename T>
inline T get(const char *image, int offset)
{
    return qFromLittleEndian<T>(image + offset);
}

} // namespace mirtas::image
