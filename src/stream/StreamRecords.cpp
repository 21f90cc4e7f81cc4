// The composite stream kinds: font record, picture block, point list,
// grab-form list and line type record.
#include "stream/MetaStream.h"

#include "stream/ByteImage.h"
#include "stream/LengthWord.h"

namespace mirtas {

// ---- font record ----

int TMetaStream::writeFont(const std::optional<TFontRecord> &font)
{
    // A font without a face or a size is one the reader would reject and so
    // lose the whole object; it carries nothing, so it is stored as absent.
    if (!font || font->Face.isEmpty() || font->Size == 0)
        return writeString(QString());
    int n = writeZString(QStringLiteral("Font"));
    n += writeZString(font->Face);
    n += writeInt32(font->Size);
    n += writeInt32(font->Color);
    n += writeByte(font->Style);
    return n;
}

std::optional<TFontRecord> TMetaStream::readFont()
{
    const qint64 start = FPos;
    const QByteArrayView tag = readTextBytes();
    if (tag.isEmpty())
        return std::nullopt;
    TFontRecord font;
    if (tag != QByteArrayView("Font")) {
        FPos = start; // that text is the next field's
        return font;
    }
    font.Face = readString();
    if (font.Face.isEmpty())
        throw EStreamError("Illegal Font Name");
    font.Size = readInt32();
    if (font.Size == 0)
        throw EStreamError("Illegal Font Size");
    font.Color = readInt32();
    font.Style = readByte();
    return font;
}

// ---- picture block ----

int TMetaStream::writePicture(const TPictureBlock &pict)
{
    if (pict.isEmpty())
        return writeString(QString());
    int n = writeString(pict.Tag);
    n += writeInt32(lengthWord(pict.Bytes.size()));
    n += writeRaw(pict.Bytes);
    return n;
}

TPictureBlock TMetaStream::readPicture()
{
    TPictureBlock pict;
    pict.Tag = readString();
    if (pict.Tag.isEmpty())
        return pict;
    pict.Bytes = readRaw(readInt32());
    return pict;
}

// ---- point list ----

int TMetaStream::writePoints(const TGrabRect &points)
{
    const std::int32_t bytes = lengthWord(qint64(points.size()) * 16);
    char *p = reserveWrite(4 + qint64(bytes));
    image::put(p, 0, bytes);
    p += 4;
    for (const TRealPoint &pt : points) {
        image::put(p, 0, pt.rx);
        image::put(p, 8, pt.ry);
        p += 16;
    }
    return int(4 + qint64(bytes));
}

TGrabRect TMetaStream::readPoints()
{
    const std::int32_t bytes = readInt32();
    // The whole announced list must be present; a byte count that is not a
    // multiple of 16 leaves its odd tail unread as a point and skipped.
    const char *p = consume(bytes);
    TGrabRect points(size_t(bytes / 16));
    for (TRealPoint &pt : points) {
        pt.rx = image::get<double>(p, 0);
        pt.ry = image::get<double>(p, 8);
        p += 16;
    }
    return points;
}

// ---- grab-form list ----

int TMetaStream::writeGrabForms(const std::vector<std::uint8_t> &forms)
{
    int n = writeInt32(lengthWord(qint64(forms.size())));
    n += writeRaw(forms.data(), qint64(forms.size()));
    return n;
}

std::vector<std::uint8_t> TMetaStream::readGrabForms()
{
    const std::int32_t n = readInt32();
    const char *p = consume(n);
    return std::vector<std::uint8_t>(p, p + n);
}

// ---- line type record ----

int TMetaStream::writeLineType(const TLineType &lt)
{
    char *p = reserveWrite(12);
    image::put(p, 0, lt.Width);
    image::put(p, 4, lt.Color);
    image::put(p, 8, lt.Style);
    p[9] = p[10] = p[11] = 0;
    return 12;
}

TLineType TMetaStream::readLineType()
{
    const char *p = consume(12);
    TLineType lt;
    lt.Width = image::get<std::int32_t>(p, 0);
    lt.Color = image::get<std::int32_t>(p, 4);
    lt.Style = image::get<std::uint8_t>(p, 8);
    return lt;
}

} // namespace mirtas
