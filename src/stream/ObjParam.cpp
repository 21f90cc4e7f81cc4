/*
 * These views read and write TObjParam's 8-byte Value at fixed offsets through memcpy, in the
 * host's byte order, with no alignment needed. The views overlap: objValue and value1 share bytes
 * 0..3, and value64 and rValue cover all eight bytes, so setting one changes what the others
 * return.
 */
#include "stream/ObjParam.h"

#include <cstring>

namespace mirtas {
namespace {
template <typename T>
T viewAt(const std::uint8_t (&bytes)[8], int offset)
{
    T v;
    std::memcpy(&v, bytes + offset, sizeof(T));
    return v;
}
template <typename T>
void setAt(std::uint8_t (&bytes)[8], int offset, T v)
{
    std::memcpy(bytes + offset, &v, sizeof(T));
}
} // namespace

std::int32_t TObjParam::objValue() const { return viewAt<std::int32_t>(Value, 0); }
void TObjParam::setObjValue(std::int32_t v) { setAt(Value, 0, v); }
// Byte 4 is also the first byte of value2 and lies inside value64 and rValue.
TTransform TObjParam::transform() const { return Value[4]; }
void TObjParam::setTransform(TTransform t) { Value[4] = t; }
std::int64_t TObjParam::value64() const { return viewAt<std::int64_t>(Value, 0); }
void TObjParam::setValue64(std::int64_t v) { setAt(Value, 0, v); }
double TObjParam::rValue() const { return viewAt<double>(Value, 0); }
void TObjParam::setRValue(double v) { setAt(Value, 0, v); }
std::int32_t TObjParam::value1() const { return viewAt<std::int32_t>(Value, 0); }
std::int32_t TObjParam::value2() const { return viewAt<std::int32_t>(Value, 4); }
void TObjParam::setValue1(std::int32_t v) { setAt(Value, 0, v); }
void TObjParam::setValue2(std::int32_t v) { setAt(Value, 4, v); }

} // namespace mirtas
