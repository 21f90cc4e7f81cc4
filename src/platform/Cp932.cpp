#include "Cp932.h"

#include <algorithm>
#include <array>

namespace mirtas::cp932 {
namespace {
#include "Cp932Table.inc"

constexpr char16_t kUnmapped = 0x30FB;

int leadIndex(unsigned char b)
{
    if (b >= 0x81 && b <= 0x9F)
        return b - 0x81;
    if (b >= 0xE0 && b <= 0xFC)
        return b - 0xE0 + 31;
    return -1;
}

int trailIndex(unsigned char b)
{
    if (b >= 0x40 && b <= 0x7E)
        return b - 0x40;
    if (b >= 0x80 && b <= 0xFC)
        return b - 0x80 + 63;
    return -1;
}

// Single bytes outside ASCII and half-width katakana, as Windows decodes them.
char16_t decodeSingle(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xA1 && b <= 0xDF)
        return char16_t(0xFF61 + (b - 0xA1));
    switch (b) {
    case 0x80: return 0x0080;
    case 0xA0: return 0xF8F0;
    case 0xFD: return 0xF8F1;
    case 0xFE: return 0xF8F2;
    case 0xFF: return 0xF8F3;
    default: return kUnmapped;
    }
}

// Unicode -> CP932 for every UTF-16 unit, built once from the tables.
struct EncodeMap {
    std::array<unsigned short, 0x10000> code{}; // 0 = not encodable (except U+0000)
    EncodeMap()
    {
        for (unsigned b = 0; b < 0x80; ++b)
            code[b] = static_cast<unsigned short>(b);
        for (unsigned b = 0xA1; b <= 0xDF; ++b)
            code[0xFF61 + (b - 0xA1)] = static_cast<unsigned short>(b);
        code[0x0080] = 0x80;
        code[0xF8F0] = 0xA0;
        code[0xF8F1] = 0xFD;
        code[0xF8F2] = 0xFE;
        code[0xF8F3] = 0xFF;
        for (const auto &p : kCp932Encode)
            code[p.u] = p.b;
    }
};

const EncodeMap &encodeMap()
{
    static const EncodeMap map;
    return map;
}
} // namespace

QByteArray encode(QStringView text)
{
    const auto &map = encodeMap().code;
    const char16_t *src = text.utf16();
    const qsizetype size = text.size();
    // At most two bytes per UTF-16 unit; written in place, trimmed at the end.
    QByteArray out(size * 2, Qt::Uninitialized);
    char *dst = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = src[i];
        if (u < 0x80) {
            dst[n++] = char(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(src[i + 1])) {
            ++i; // no CP932 character lies outside the BMP
            dst[n++] = '?';
            continue;
        }
        const unsigned short c = map[u];
        if (c == 0) {
            dst[n++] = '?';
        } else if (c > 0xFF) {
            dst[n++] = char(c >> 8);
            dst[n++] = char(c & 0xFF);
        } else {
            dst[n++] = char(c);
        }
    }
    out.truncate(n);
    return out;
}

QString decode(QByteArrayView bytes)
{
    // At most one UTF-16 unit per byte; written in place, trimmed at the end.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    qsizetype n = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            dst[n++] = QChar(char16_t(b));
            continue;
        }
        const int li = leadIndex(b);
        if (li < 0) {
            dst[n++] = QChar(decodeSingle(b));
            continue;
        }
        if (i + 1 >= size) {
            dst[n++] = QChar(kUnmapped);
            continue;
        }
        const int ti = trailIndex(p[i + 1]);
        if (ti < 0) { // an invalid trail byte is left to be read on its own
            dst[n++] = QChar(kUnmapped);
            continue;
        }
        const char16_t u = kCp932Decode[li][ti];
        dst[n++] = QChar(u ? u : kUnmapped);
        ++i;
    }
    out.truncate(n);
    return out;
}

} // namespace mirtas::cp932
