// The common parameter record of objects and the action parameter record,
// in their current and older stored forms.
#include "stream/MetaStream.h"

#include "stream/ByteImage.h"

#include <algorithm>
#include <cstring>

namespace mirtas {
namespace {

// Byte size of the current parameter image: writeParam stores it as the length word, and readParam
// takes any other length word to mean the older form.
constexpr int kParamImage = 48;
// Room for the older image: readParam15 takes at most this many bytes and skips the rest.
constexpr int kParam15Image = 64;
// Length words of the action images: readActParam reads 56 as the current form, and 88 and 48 as
// two older ones; 80 is the room readActParamOld gives its image.
constexpr int kActImage = 56;
constexpr int kActImageForm1 = 88;
constexpr int kActImageForm2 = 48;
constexpr int kActImageOldest = 80;

// Reads an image whose stored size may differ from the layout we know:
// at most `capacity` bytes are taken, the rest of the record is skipped, and
// fields the record is too short to hold stay 0.
void readSizedImage(TMetaStream &s, std::int32_t size, char *dest, int capacity)
{
    // Zeroing first is what leaves a short record's fields at 0: a 40-byte image read into 64
    // bytes leaves Coating, the transform byte and the object value at 0.
    std::memset(dest, 0, size_t(capacity));
    // This is checked before any byte is taken, so a bad length throws with the stream just past
    // its length word.
    if (size < 0 || size > s.remaining())
        throw EStreamError("Stream read error");
    // A 100-byte image with capacity 64 takes 64 bytes and skips 36, so the text after it still
    // lines up.
    const int taken = std::min(size, capacity);
    s.readRaw(dest, taken);
    s.skip(size - taken);
}

// The older action forms keep the effects at 0, the move offset as a whole
// pixel pair and the angle; everything else in them is dropped.
void readOlderAct(TActParam &p, const char *img, int movePos, int angle)
{
    p.ExeType = image::get<std::uint16_t>(img, 0);
    // The older forms store the move offset as 32-bit integers, which are widened here to the
    // double fields.
    p.MovePosX = image::get<std::int32_t>(img, movePos);
    p.MovePosY = image::get<std::int32_t>(img, movePos + 4);
    p.Angle = image::get<double>(img, angle);
}

} // namespace

// ---- parameter record ----

int TMetaStream::writeParam(const TObjParam &param)
{
    // Zeroed so that the bytes no field covers are written as 0.
    char img[kParamImage] = {};
    image::put(img, 4, param.Layer);
    image::put(img, 8, param.Priority);
    image::put<std::uint8_t>(img, 12, param.Rocking ? 1 : 0);
    image::put(img, 13, param.ActType);
    image::put(img, 17, param.Width);
    image::put(img, 20, param.Grabs);
    image::put(img, 24, param.LineColor);
    image::put(img, 28, param.FaceColor);
    image::put(img, 32, param.Transparency);
    image::put<std::uint8_t>(img, 33, param.Coating ? 1 : 0);
    std::memcpy(img + 40, param.Value, sizeof param.Value);

    // Name, length word, image, text: the order readParam reads back; n sums the bytes written.
    int n = writeZString(param.ObjName);
    n += writeInt32(kParamImage);
    n += writeRaw(img, kParamImage);
    n += writeString(param.Text);
    return n;
}

TObjParam TMetaStream::readParam()
{
    const qint64 start = FPos;
    QString name = readString();
    // A length word of 64, for example, rewinds to start and hands the whole record, name
    // included, to readParam15.
    if (readInt32() != kParamImage) {
        FPos = start;
        return readParam15();
    }
    const char *img = consume(kParamImage);
    TObjParam p;
    p.Layer = image::get<std::uint8_t>(img, 4);
    p.Priority = image::get<std::int32_t>(img, 8);
    p.Rocking = img[12] != 0;
    p.ActType = image::get<std::uint32_t>(img, 13);
    p.Width = image::get<std::uint8_t>(img, 17);
    p.Grabs = image::get<std::int32_t>(img, 20);
    p.LineColor = image::get<std::int32_t>(img, 24);
    p.FaceColor = image::get<std::int32_t>(img, 28);
    p.Transparency = image::get<std::uint8_t>(img, 32);
    p.Coating = img[33] != 0;
    std::memcpy(p.Value, img + 40, sizeof p.Value);
    p.Text = readString();
    p.ObjName = std::move(name);
    return p;
}

TObjParam TMetaStream::readParam15()
{
    TObjParam p;
    p.ObjName = readString();
    char img[kParam15Image];
    readSizedImage(*this, readInt32(), img, kParam15Image);
    // In the older image, layer, width and transparency are 32-bit fields narrowed to a byte, and
    // the fields from width on sit later than in the current image.
    p.Layer = std::uint8_t(image::get<std::int32_t>(img, 4));
    p.Priority = image::get<std::int32_t>(img, 8);
    p.Rocking = img[12] != 0;
    p.ActType = image::get<std::uint32_t>(img, 13);
    p.Width = std::uint8_t(image::get<std::int32_t>(img, 20));
    p.Grabs = image::get<std::int32_t>(img, 24);
    p.LineColor = image::get<std::int32_t>(img, 28);
    p.FaceColor = image::get<std::int32_t>(img, 32);
    p.Transparency = std::uint8_t(image::get<std::int32_t>(img, 36));
    p.Coating = img[40] != 0;
    // The transform byte and the object value have no place in the current image.
    p.setTransform(image::get<std::uint8_t>(img, 41));
    p.setObjValue(image::get<std::int32_t>(img, 44));
    // The case number (52), the vertical flag (60) and the font are not kept.
    readFont();
    p.Text = readString();
    return p;
}

// ---- action parameter record ----

int TMetaStream::writeActParam(const TActParam &param)
{
    char img[kActImage] = {};
    image::put(img, 0, param.ExeType);
    image::put(img, 8, param.MovePosX);
    image::put(img, 16, param.MovePosY);
    image::put(img, 24, param.Angle);
    image::put(img, 32, param.Scaling);
    image::put(img, 44, param.Value);
    std::memcpy(img + 48, param.ValuePart, sizeof param.ValuePart);

    int n = writeInt32(kActImage);
    n += writeRaw(img, kActImage);
    n += writeString(param.Text);
    return n;
}

TActParam TMetaStream::readActParam()
{
    TActParam p;
    const std::int32_t size = readInt32();
    switch (size) {
    case kActImage: {
        const char *img = consume(kActImage);
        p.ExeType = image::get<std::uint16_t>(img, 0);
        p.MovePosX = image::get<double>(img, 8);
        p.MovePosY = image::get<double>(img, 16);
        p.Angle = image::get<double>(img, 24);
        p.Scaling = image::get<double>(img, 32);
        p.Value = image::get<std::int32_t>(img, 44);
        std::memcpy(p.ValuePart, img + 48, sizeof p.ValuePart);
        break;
    }
    case kActImageForm1:
        // Form 1 keeps the move offset at 24 and the angle at 48; form 2 keeps them at 4 and 16.
        readOlderAct(p, consume(kActImageForm1), 24, 48);
        break;
    case kActImageForm2:
        readOlderAct(p, consume(kActImageForm2), 4, 16);
        break;
    // Any other length is skipped whole so that the text still lines up; the action keeps its
    // default values.
    default:
        skip(size);
        break;
    }
    p.Text = readString();
    return p;
}

TActParam TMetaStream::readActParamOld()
{
    TActParam p;
    char img[kActImageOldest];
    readSizedImage(*this, readInt32(), img, kActImageOldest);
    // The oldest form keeps the offset at 20 and the angle at 40 and, unlike the others, a value
    // at 72, which is left 0 by the zeroing when the image is shorter than 76 bytes.
    readOlderAct(p, img, 20, 40);
    p.Value = image::get<std::int32_t>(img, 72);
    p.Text = readString();
    return p;
}

} // namespace mirtas
