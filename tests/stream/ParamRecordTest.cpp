// The object parameter record (current 48-byte and old 64-byte forms) and
// the action parameter record in all its stored sizes.
#include "StreamBytes.h"

#include <gtest/gtest.h>
#include <limits>

using namespace mirtas;
using namespace mirtas::test;
using namespace Qt::StringLiterals;

namespace {

// All fields are non-zero and distinct, so the golden image shows each one in its place; ActType's
// four different bytes also show its byte order.
TObjParam sampleParam()
{
    TObjParam p;
    p.ObjName = u"直線"_s;
    p.Layer = 2;
    p.Priority = 7;
    p.Rocking = true;
    p.ActType = 0x44332211;
    p.Width = 3;
    p.Grabs = 4;
    p.LineColor = 0x0000FF;
    p.FaceColor = clNone;
    p.Transparency = 0x32;
    p.Coating = true;
    p.setObjValue(0x0A0B0C0D);
    p.setTransform(1 << tfLineSym);
    p.Text = u"abc"_s;
    return p;
}

// Expected output of writeParam(sampleParam()): the name as a zstring, the size word, the 48-byte
// image with its name and text slots written as zero, and then the text.
const char *const kSampleParamBytes =
    "05 00 00 00 92 BC 90 FC 00"   // zstring name
    "30 00 00 00"                  // 48
    "00 00 00 00 02 00 00 00"      // name slot, Layer + padding
    "07 00 00 00 01 11 22 33"      // Priority, Rocking, ActType...
    "44 03 00 00 04 00 00 00"      // ...ActType, Width + padding, Grabs
    "FF 00 00 00 FF FF FF 1F"      // LineColor, FaceColor
    "32 01 00 00 00 00 00 00"      // Transparency, Coating + padding, text slot
    "0D 0C 0B 0A 02 00 00 00"      // ObjValue, Transform + padding
    "03 00 00 00 61 62 63";        // Text

// The image of the old form holding the same fields as sampleParam(), with
// the wider fields the current form truncates to a byte.
QByteArray oldImage()
{
    // Layer, Width and Transparency carry a second byte (0x102, 0x103, 0x132), so readParam must
    // keep only the low byte, which gives sampleParam()'s 2, 3 and 0x32. Offsets 52 and 60 are
    // non-zero to prove that dropped fields do not leak into kept ones.
    return ImageBuilder(64)
        .at<std::int32_t>(4, 0x102)          // Layer
        .at<std::int32_t>(8, 7)              // Priority
        .at<std::uint8_t>(12, 1)             // Rocking
        .at<std::uint32_t>(13, 0x44332211)   // ActType
        .at<std::int32_t>(20, 0x103)         // Width
        .at<std::int32_t>(24, 4)             // Grabs
        .at<std::int32_t>(28, 0x0000FF)      // LineColor
        .at<std::int32_t>(32, clNone)        // FaceColor
        .at<std::int32_t>(36, 0x132)         // Transparency
        .at<std::uint8_t>(40, 1)             // Coating
        .at<std::uint8_t>(41, 1 << tfLineSym)
        .at<std::int32_t>(44, 0x0A0B0C0D)    // ObjValue
        .at<std::int32_t>(52, 9)             // case number, dropped
        .at<std::uint8_t>(60, 1)             // vertical, dropped
        .bytes();
}

// An old-form record is a plain-string name, a size word equal to the image length, the image, an
// optional font record, and then the text; both variants must read into the same fields.
QByteArray oldRecord(const QByteArray &image, bool withFont)
{
    return bytesOf([&](TMetaStream &s) {
        s.writeString(u"直線"_s);
        s.writeInt32(std::int32_t(image.size()));
        s.writeRaw(image);
        if (withFont)
            s.writeFont(TFontRecord{u"ＭＳ ゴシック"_s, 12, 0, 1});
        s.writeString(u"abc"_s);
    });
}

} // namespace

// The returned count must cover the whole record, and reading it back must consume exactly those
// bytes.
TEST(ParamRecord, WritesThe48ByteImageWithZeroSlotsAndReadsItBack)
{
    TMetaStream s;
    const int n = s.writeParam(sampleParam());
    EXPECT_EQ(spaced(s.data()), spaced(hex(kSampleParamBytes)));
    EXPECT_EQ(n, s.size());

    s.seek(0);
    EXPECT_EQ(s.readParam(), sampleParam());
    EXPECT_EQ(s.remaining(), 0);
}

TEST(ParamRecord, NameAndTextSlotsOfTheImageAreIgnored)
{
    QByteArray bytes = hex(kSampleParamBytes);
    // Offset 13 is the first byte of the image: the 9-byte zstring name plus the 4-byte size word.
    // The text slot sits at image offset 36.
    bytes[13] = 'X'; // name slot
    bytes[13 + 36] = 'Y'; // text slot
    TMetaStream s(bytes);
    EXPECT_EQ(s.readParam(), sampleParam());
}

TEST(ParamRecord, OldFormReadsIntoTheSameFields)
{
    struct Case {
        const char *what;
        QByteArray image;
        bool withFont;
        TObjParam expected;
    };
    // An image cut at 20 bytes holds only the fields before offset 20; Width starts there and
    // therefore reads as 0, like everything after it.
    TObjParam first20; // a short image: only the fields it holds
    first20.ObjName = u"直線"_s;
    first20.Layer = 2;
    first20.Priority = 7;
    first20.Rocking = true;
    first20.ActType = 0x44332211;
    first20.Width = 0;
    first20.Text = u"abc"_s;
    // With a zero-size image, only the name and the text around it are filled in.
    TObjParam empty;
    empty.ObjName = u"直線"_s;
    empty.Width = 0;
    empty.Text = u"abc"_s;

    const Case cases[] = {
        {"size 64 with font", oldImage(), true, sampleParam()},
        {"size 64, no font record", oldImage(), false, sampleParam()},
        {"size 70: the rest is skipped", oldImage() + QByteArray(6, '\xEE'), true, sampleParam()},
        {"size 20: later fields stay 0", oldImage().left(20), true, first20},
        {"size 0", QByteArray(), true, empty},
    };
    for (const Case &c : cases) {
        // The 42 after each record proves readParam stopped exactly at the record's end, including
        // when 6 extra image bytes had to be skipped.
        const QByteArray bytes = oldRecord(c.image, c.withFont) + hex("2A 00 00 00");
        TMetaStream s(bytes);
        EXPECT_EQ(s.readParam(), c.expected) << c.what;
        EXPECT_EQ(s.readInt32(), 42) << c.what << ": the record's end";
        // readParam15 reads the same bytes directly as the old form and must give the same result.
        TMetaStream direct(bytes);
        EXPECT_EQ(direct.readParam15(), c.expected) << c.what;
    }
}

TEST(ParamRecord, OldFormLargerThanTheDataIsDamage)
{
    // Each size is larger than the 64 image bytes that follow, or negative, and readParam must
    // throw EStreamError instead of reading past the data; the int32 maximum and -1 probe both
    // ends of the range.
    for (std::int32_t size : {65, 1000, std::numeric_limits<std::int32_t>::max(), -1}) {
        TMetaStream s(bytesOf([&](TMetaStream &s) {
            s.writeString(u"直線"_s);
            s.writeInt32(size);
            s.writeRaw(oldImage());
        }));
        EXPECT_THROW(s.readParam(), EStreamError) << size;
    }
}

namespace {

// Three effect bits are set in ExeType, and the other fields hold values the 56-byte form stores
// exactly.
TActParam sampleAct()
{
    TActParam a;
    a.ExeType = 1 << exHide | 1 << exMove | 1 << exExec;
    a.MovePosX = 1.5;
    a.MovePosY = -2.0;
    a.Angle = 90.0;
    a.Scaling = 1.25;
    a.Value = 7;
    a.ValuePart[0] = 3;
    a.Text = u"abc"_s;
    return a;
}

// What the older forms keep of sampleAct(): effects, the move offset in
// whole pixels and the angle.
TActParam olderAct(bool withValue)
{
    TActParam a;
    a.ExeType = sampleAct().ExeType;
    a.MovePosX = 15;
    a.MovePosY = -20;
    a.Angle = 90.0;
    // Of the older layouts, only the 80-byte one tested below yields Value; the 88- and 48-byte
    // ones leave it at 0.
    a.Value = withValue ? 7 : 0;
    a.Text = u"abc"_s;
    return a;
}

// A size word, the image, and then the text: the action record has no name in front.
QByteArray sizedRecord(const QByteArray &image)
{
    return bytesOf([&](TMetaStream &s) {
        s.writeInt32(std::int32_t(image.size()));
        s.writeRaw(image);
        s.writeString(u"abc"_s);
    });
}

} // namespace

// The count is the 4-byte size word plus the 56-byte image plus the 7-byte text string.
TEST(ActParamRecord, WritesThe56ByteImageAndReadsItBack)
{
    const char *golden =
        "38 00 00 00"
        "0A 08 00 00 00 00 00 00"   // ExeType + padding
        "00 00 00 00 00 00 F8 3F"   // MovePos x
        "00 00 00 00 00 00 00 C0"   // MovePos y
        "00 00 00 00 00 80 56 40"   // Angle
        "00 00 00 00 00 00 F4 3F"   // Scaling
        "00 00 00 00 07 00 00 00"   // text slot, Value
        "03 00 00 00 00 00 00 00"   // value part
        "03 00 00 00 61 62 63";
    TMetaStream s;
    EXPECT_EQ(s.writeActParam(sampleAct()), 4 + 56 + 7);
    EXPECT_EQ(spaced(s.data()), spaced(hex(golden)));
    s.seek(0);
    EXPECT_EQ(s.readActParam(), sampleAct());
    EXPECT_EQ(s.remaining(), 0);
}

TEST(ActParamRecord, OlderSizesKeepWhatTheyHold)
{
    const std::uint16_t exe = sampleAct().ExeType;
    struct Case {
        const char *what;
        QByteArray image;
        TActParam expected;
    };
    TActParam textOnly;
    textOnly.Text = u"abc"_s;
    // The 88- and 48-byte images also hold 99.0 at offsets 8 and 24, and the expected results
    // leave it out, so the reader must drop it. The 12-byte image is skipped whole, leaving only
    // the text.
    const Case cases[] = {
        {"88", ImageBuilder(88).at(0, exe).at<std::int32_t>(24, 15).at<std::int32_t>(28, -20)
                   .at(48, 90.0).at(8, 99.0).at<std::int32_t>(72, 5).bytes(),
         olderAct(false)},
        {"48", ImageBuilder(48).at(0, exe).at<std::int32_t>(4, 15).at<std::int32_t>(8, -20)
                   .at(16, 90.0).at(24, 99.0).bytes(),
         olderAct(false)},
        {"12: skipped", QByteArray(12, '\xEE'), textOnly},
        {"0", QByteArray(), textOnly},
    };
    for (const Case &c : cases) {
        TMetaStream s(sizedRecord(c.image) + hex("2A 00 00 00"));
        EXPECT_EQ(s.readActParam(), c.expected) << c.what;
        EXPECT_EQ(s.readInt32(), 42) << c.what << ": the record's end";
    }
}

TEST(ActParamRecord, OldestFormIsBoundedByItsSize)
{
    const std::uint16_t exe = sampleAct().ExeType;
    // The double 45.0 at 48 and the 0xFF at 56 do not appear in olderAct(true), so readActParamOld
    // must drop them while keeping the angle at 40 and Value at 72.
    const QByteArray oldest = ImageBuilder(80)
                                  .at(0, exe)
                                  .at<std::int32_t>(20, 15)
                                  .at<std::int32_t>(24, -20)
                                  .at(40, 90.0)
                                  .at(48, 45.0)
                                  .at<std::int32_t>(56, 0xFF)
                                  .at<std::int32_t>(72, 7)
                                  .bytes();
    // A 40-byte cut ends just before the angle at offset 40, so the angle reads 0 while the
    // effects and offsets survive.
    TActParam head = olderAct(false);
    head.Angle = 0;
    struct Case {
        const char *what;
        QByteArray image;
        TActParam expected;
    };
    const Case cases[] = {
        {"80", oldest, olderAct(true)},
        {"84: the rest is skipped", oldest + "\xEE\xEE\xEE\xEE", olderAct(true)},
        {"40: later fields stay 0", oldest.left(40), head},
    };
    for (const Case &c : cases) {
        TMetaStream s(sizedRecord(c.image) + hex("2A 00 00 00"));
        // This layout is read through readActParamOld, and the trailing 42 checks that the size
        // word alone bounds the record.
        EXPECT_EQ(s.readActParamOld(), c.expected) << c.what;
        EXPECT_EQ(s.readInt32(), 42) << c.what << ": the record's end";
    }
}
