#pragma once
// Small helpers for tests that compare stream bytes.
#include "stream/MetaStream.h"

#include <QByteArray>
#include <QtEndian>
#include <functional>
#include <string>

namespace mirtas::test {

// Hex text with any spacing: hex("03 00 00 00 61").
inline QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// Readable in a failure message: "03 00 00 00 61".
inline std::string spaced(const QByteArray &bytes) { return bytes.toHex(' ').toUpper().toStdString(); }

// The bytes one write leaves in a fresh stream.
inline QByteArray bytesOf(const std::function<void(TMetaStream &)> &write)
{
    TMetaStream s;
    write(s);
    return s.takeData();
}

// A stored image of `size` zero bytes with little-endian fields put in by offset,
// for records of older layouts that the current writer no longer makes.
class ImageBuilder {
public:
    explicit ImageBuilder(int size) : FBytes(size, '\0') {}
    template <typename T>
    ImageBuilder &at(int offset, T v)
    {
        qToLittleEndian<T>(v, FBytes.data() + offset);
        return *this;
    }
    QByteArray bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};

} // namespace mirtas::test
