/*
 * TMetaStream is a QByteArray with a position. Every read goes through consume, which calls need
 * to bound the count by the remaining bytes before any memory is touched. Every write goes through
 * reserveWrite, which grows the buffer, returns a pointer at the position and moves the position
 * past the room. Numbers use image::put/get in little-endian order. Texts are an int32 length word
 * followed by CP932 bytes, with an optional zero byte counted in the length. patchInt32 and
 * patchOffset overwrite an earlier int32 in place without moving the position.
 */
#include "stream/MetaStream.h"

#include "platform/Cp932.h"
#include "stream/ByteImage.h"
#include "stream/LengthWord.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mirtas {
namespace {

constexpr qint64 kMinCapacity = 256;

[[noreturn, gnu::cold, gnu::noinline]] void throwReadError(qint64 count)
{
    // A negative length gets its own message; every other failed bound is reported as a plain read
    // error.
    if (count < 0)
        throw EStreamError("Negative length in stream");
    throw EStreamError("Stream read error");
}

bool isAscii(QStringView s)
{
    const char16_t *p = s.utf16();
    // OR-ing every code unit gives a result below 0x80 only when each unit is; "ab" passes, while
    // "aé" brings in 0xE9 and fails.
    char16_t any = 0;
    for (qsizetype i = 0, n = s.size(); i < n; ++i)
        any |= p[i];
    return any < 0x80;
}

} // namespace

QByteArray TMetaStream::takeData()
{
    FPos = 0;
    // The buffer is handed out, and the stream is left empty at position 0.
    return std::exchange(FData, QByteArray());
}

void TMetaStream::need(qint64 count) const
{
    // The position never exceeds the size, so remaining() is never negative and a count of 0
    // always passes.
    if (count < 0 || count > remaining()) [[unlikely]]
        throwReadError(count);
}

void TMetaStream::seek(qint64 pos)
{
    // pos equal to size is allowed; it is the append position.
    if (pos < 0 || pos > FData.size())
        throw EStreamError("Stream seek out of range");
    FPos = pos;
}

void TMetaStream::skip(qint64 count)
{
    need(count);
    FPos += count;
}

void TMetaStream::clear()
{
    FData.clear();
    FPos = 0;
}

void TMetaStream::truncate(qint64 size)
{
    if (size < 0)
        throw EStreamError("Stream size out of range");
    if (size >= FData.size())
        return;
    FData.truncate(size);
    // The position is pulled back, so it never passes the new end.
    FPos = std::min(FPos, size);
}

char *TMetaStream::reserveWrite(qint64 count)
{
    // A write inside the buffer overwrites; only the part beyond the end grows it.
    const qint64 end = FPos + count;
    if (end > FData.size()) {
        if (end > FData.capacity())
            FData.reserve(std::max({end, FData.capacity() * 2, kMinCapacity}));
        FData.resize(end);
    }
    char *p = FData.data() + FPos;
    FPos = end;
    return p;
}

const char *TMetaStream::consume(qint64 count)
{
    need(count);
    const char *p = FData.constData() + FPos;
    FPos += count;
    return p;
}

// ---- raw bytes ----

int TMetaStream::writeRaw(const void *data, qint64 count)
{
    // Negative counts are rejected here because lengthWord only rejects counts that are too large.
    if (count < 0)
        throw EStreamError("Negative length in stream");
    const int n = lengthWord(count);
    if (n > 0)
        std::memcpy(reserveWrite(n), data, size_t(n));
    return n;
}

QByteArray TMetaStream::readRaw(qint64 count)
{
    const char *p = consume(count);
    // consume has already bounded count, so the copy never reads past the buffer.
    return QByteArray(p, count);
}

void TMetaStream::readRaw(void *dest, qint64 count)
{
    const char *p = consume(count);
    // dest is not touched when count is 0.
    if (count > 0)
        std::memcpy(dest, p, size_t(count));
}

// ---- numbers ----

namespace {
template <typename T>
int put(char *p, T v)
{
    image::put(p, 0, v);
    return int(sizeof(T));
}
} // namespace

// A bool is stored as one byte, 1 or 0.
int TMetaStream::writeBool(bool v) { return put<std::uint8_t>(reserveWrite(1), v ? 1 : 0); }
int TMetaStream::writeByte(std::uint8_t v) { return put(reserveWrite(1), v); }
int TMetaStream::writeWord(std::uint16_t v) { return put(reserveWrite(2), v); }
int TMetaStream::writeInt32(std::int32_t v) { return put(reserveWrite(4), v); }
int TMetaStream::writeUInt32(std::uint32_t v) { return put(reserveWrite(4), v); }
int TMetaStream::writeInt64(std::int64_t v) { return put(reserveWrite(8), v); }
int TMetaStream::writeSingle(float v) { return put(reserveWrite(4), v); }
int TMetaStream::writeDouble(double v) { return put(reserveWrite(8), v); }
int TMetaStream::writeVersion(float v) { return writeSingle(v); }

bool TMetaStream::readBool() { return *consume(1) != 0; }
std::uint8_t TMetaStream::readByte() { return image::get<std::uint8_t>(consume(1), 0); }
std::uint16_t TMetaStream::readWord() { return image::get<std::uint16_t>(consume(2), 0); }
std::int32_t TMetaStream::readInt32() { return image::get<std::int32_t>(consume(4), 0); }
std::uint32_t TMetaStream::readUInt32() { return image::get<std::uint32_t>(consume(4), 0); }
std::int64_t TMetaStream::readInt64() { return image::get<std::int64_t>(consume(8), 0); }
float TMetaStream::readSingle() { return image::get<float>(consume(4), 0); }
double TMetaStream::readDouble() { return image::get<double>(consume(8), 0); }
float TMetaStream::readVersion() { return readSingle(); }

// ---- strings ----

int TMetaStream::writeText(QStringView s, bool zeroTerminated)
{
    // Empty text writes only the zero length word, with no terminator even in the zero-terminated
    // form.
    if (s.isEmpty())
        return writeInt32(0);
    const int tail = zeroTerminated ? 1 : 0;
    if (isAscii(s)) {
        // Plain ASCII is its own CP932 image: copy it without a temporary.
        const std::int32_t n = lengthWord(s.size() + tail);
        // For "ab" zero-terminated: n = 3, seven bytes are reserved (four for the word, then 'a',
        // 'b', 0) and 7 is returned.
        char *p = reserveWrite(4 + qint64(n));
        image::put(p, 0, n);
        const char16_t *src = s.utf16();
        for (qsizetype i = 0; i < s.size(); ++i)
            p[4 + i] = char(src[i]);
        if (tail)
            p[4 + s.size()] = 0;
        return int(4 + qint64(n));
    }
    // For non-ASCII text, n counts the encoded CP932 bytes, not the characters.
    const QByteArray bytes = cp932::encode(s);
    const std::int32_t n = lengthWord(bytes.size() + tail);
    char *p = reserveWrite(4 + qint64(n));
    image::put(p, 0, n);
    std::memcpy(p + 4, bytes.constData(), size_t(bytes.size()));
    if (tail)
        p[4 + bytes.size()] = 0;
    return int(4 + qint64(n));
}

int TMetaStream::writeString(const QString &s) { return writeText(s, false); }
int TMetaStream::writeZString(const QString &s) { return writeText(s, true); }

QByteArrayView TMetaStream::readTextBytes()
{
    const std::int32_t n = readInt32();
    // For a zero or negative length, nothing past the length word is consumed.
    if (n <= 0)
        return {};
    const char *p = consume(n);
    // Only one trailing zero byte is dropped; a one-byte text that is 0 gives an empty view.
    return QByteArrayView(p, p[n - 1] == 0 ? n - 1 : n);
}

QString TMetaStream::readString() { return cp932::decode(readTextBytes()); }

QString TMetaStream::readStringLimited(qint64 maxLen)
{
    const qint64 start = FPos;
    const std::int32_t n = readInt32();
    // n is compared with the whole buffer size, not remaining(). With size 100 and maxLen 255, n =
    // 120 rewinds and returns "". n = 90 read at position 50 passes this test, and consume then
    // throws.
    if (n >= size() || n > maxLen) {
        FPos = start;
        return {};
    }
    if (n <= 0)
        return {};
    const char *p = consume(n);
    return cp932::decode(QByteArrayView(p, p[n - 1] == 0 ? n - 1 : n));
}

// ---- back-patching ----

void TMetaStream::patchInt32(qint64 at, std::int32_t value)
{
    // Four bytes must fit at `at`; for a size of 10, `at` may be at most 6.
    if (at < 0 || at > FData.size() - 4)
        throw EStreamError("Stream patch out of range");
    image::put(FData.data() + at, 0, value);
}

void TMetaStream::patchOffset(qint64 at)
{
    // The current position becomes the stored value, so it must fit in an int32 or lengthWord
    // throws.
    patchInt32(at, lengthWord(FPos));
}

} // namespace mirtas
