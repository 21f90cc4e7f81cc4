// Font records, picture blocks, point lists, grab-form lists and line types.
#include "StreamBytes.h"

#include <gtest/gtest.h>

using namespace mirtas;
using namespace mirtas::test;
using namespace Qt::StringLiterals;

TEST(FontRecord, GoldenBytesAndReadBack)
{
    // The font fields are face, size, colour and style bits.
    const TFontRecord font{u"ＭＳ ゴシック"_s, 12, 0x0000FF, 1 | 2};
    TMetaStream s;
    const int n = s.writeFont(font);
    EXPECT_EQ(spaced(s.data()),
              spaced(hex("05 00 00 00 46 6F 6E 74 00"
                         "0E 00 00 00 82 6C 82 72 20 83 53 83 56 83 62 83 4E 00"
                         "0C 00 00 00 FF 00 00 00 03")));
    // writeFont returns the byte count it wrote, which here is the whole stream.
    EXPECT_EQ(n, s.size());
    s.seek(0);
    EXPECT_EQ(s.readFont(), font);
    EXPECT_EQ(s.remaining(), 0);
}

TEST(FontRecord, AbsentFontIsTheEmptyString)
{
    // An absent font is written as four zero bytes, the same form that a zero-length string takes.
    EXPECT_EQ(spaced(bytesOf([](TMetaStream &s) { s.writeFont(std::nullopt); })), spaced(hex("00 00 00 00")));
    TMetaStream s(hex("00 00 00 00 2A 00 00 00"));
    EXPECT_EQ(s.readFont(), std::nullopt);
    // Reading an absent font consumes only those four bytes and leaves the following value for the
    // next read.
    EXPECT_EQ(s.position(), 4);
}

TEST(FontRecord, AnotherFirstStringIsPutBackForTheNextField)
{
    // The stream starts with a string other than the font marker.
    TMetaStream s(hex("03 00 00 00 61 62 63"));
    EXPECT_EQ(s.readFont(), TFontRecord());
    // readFont rewinds to where it began, so the same string is read again as the next field.
    EXPECT_EQ(s.position(), 0);
    EXPECT_EQ(s.readString(), u"abc"_s);
}

TEST(FontRecord, MissingFaceOrSizeIsDamage)
{
    struct Case {
        const char *bytes;
        const char *message;
    };
    // A present marker followed by an empty face or a zero size is damage, reported by
    // EStreamError with these exact messages.
    const Case cases[] = {
        {"05 00 00 00 46 6F 6E 74 00  00 00 00 00  0C 00 00 00 00 00 00 00 00", "Illegal Font Name"},
        {"04 00 00 00 46 6F 6E 74  02 00 00 00 41 00  00 00 00 00 00 00 00 00 00", "Illegal Font Size"},
    };
    for (const Case &c : cases) {
        TMetaStream s(hex(c.bytes));
        try {
            s.readFont();
            ADD_FAILURE() << c.message << " not raised";
        } catch (const EStreamError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A face-less or size-less record is written as absent, so reading it back does not throw.
TEST(FontRecord, FontTheReaderWouldRejectIsNeverWritten)
{
    // A record with no face or no size would make the whole object unreadable.
    for (const TFontRecord &f : {TFontRecord(), TFontRecord{u"IPAGothic"_s, 0, 0, 0}, TFontRecord{QString(), 12, 0, 0}}) {
        TMetaStream s;
        s.writeFont(f);
        EXPECT_EQ(spaced(s.data()), spaced(hex("00 00 00 00"))) << f.Face.toStdString();
        s.seek(0);
        EXPECT_NO_THROW(s.readFont());
    }
}

TEST(PictureBlock, EmptyPictureIsFourZeroBytes)
{
    EXPECT_EQ(spaced(bytesOf([](TMetaStream &s) { s.writePicture({}); })), spaced(hex("00 00 00 00")));
    TMetaStream s(hex("00 00 00 00 2A 00 00 00"));
    EXPECT_TRUE(s.readPicture().isEmpty());
    EXPECT_EQ(s.position(), 4);
}

TEST(PictureBlock, EveryTagIsKeptVerbatim)
{
    // Unknown tags such as "***" and "xyz" round-trip unchanged alongside the known ones.
    for (const char *tag : {"png", "emf", "svg", "***", "xyz"}) {
        const TPictureBlock pict{QString::fromLatin1(tag), hex("89 50 4E 47")};
        TMetaStream s;
        s.writePicture(pict);
        EXPECT_EQ(spaced(s.data()),
                  spaced(QByteArray("\x03\0\0\0", 4) + tag + hex("04 00 00 00 89 50 4E 47")));
        s.seek(0);
        EXPECT_EQ(s.readPicture(), pict) << tag;
        EXPECT_EQ(s.remaining(), 0);
    }
}

TEST(PointList, GoldenBytesAndOddByteCounts)
{
    // The golden bytes show 16 bytes per point.
    const TGrabRect pts{{1.5, -2.0}, {0.0, 90.0}};
    EXPECT_EQ(spaced(bytesOf([&](TMetaStream &s) { s.writePoints(pts); })),
              spaced(hex("20 00 00 00"
                         "00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 00 C0"
                         "00 00 00 00 00 00 00 00 00 00 00 00 00 80 56 40")));

    struct Case {
        const char *what;
        std::int32_t byteCount;
        size_t points;
    };
    // The stored count is in bytes, not points, and the reader takes whole points only.
    const Case cases[] = {
        {"empty", 0, 0},
        {"two points", 32, 2},
        {"below one point: read none, skip the bytes", 8, 0},
        {"not a multiple of 16: the tail is skipped", 40, 2},
    };
    // Eight spare bytes after the two points let the 40-byte case carry a partial trailing point.
    const QByteArray body = bytesOf([&](TMetaStream &s) { s.writePoints(pts); }).mid(4) + QByteArray(8, '\xEE');
    for (const Case &c : cases) {
        TMetaStream s(bytesOf([&](TMetaStream &s) {
            s.writeInt32(c.byteCount);
            s.writeRaw(body.left(c.byteCount));
            s.writeInt32(42);
        }));
        const TGrabRect read = s.readPoints();
        ASSERT_EQ(read.size(), c.points) << c.what;
        EXPECT_TRUE(std::equal(read.begin(), read.end(), pts.begin())) << c.what;
        // Reading 42 here shows the reader skipped exactly the announced byte count, including any
        // partial point.
        EXPECT_EQ(s.readInt32(), 42) << c.what << ": the list's end";
    }
}

TEST(GrabFormsAndLineType, GoldenBytes)
{
    EXPECT_EQ(spaced(bytesOf([](TMetaStream &s) { s.writeGrabForms({1, 2, 3}); })),
              spaced(hex("03 00 00 00 01 02 03")));
    EXPECT_EQ(spaced(bytesOf([](TMetaStream &s) { s.writeLineType(TLineType{2, 0x00FF00, 3}); })),
              spaced(hex("02 00 00 00 00 FF 00 00 03 00 00 00")));
    // The last field is read from its low byte. The following bytes are still consumed, so nothing
    // remains.
    TMetaStream s(hex("02 00 00 00 00 FF 00 00 03 EE EE EE"));
    EXPECT_EQ(s.readLineType(), (TLineType{2, 0x00FF00, 3}));
    EXPECT_EQ(s.remaining(), 0);
}

TEST(FileKind, ByExtensionCaseInsensitive)
{
    struct Case {
        const char *name;
        const char *kind;
    };
    // Only the last extension of the final path component counts, and letter case is ignored.
    // Extensions on directory components, with either separator, give an empty kind, as do
    // unlisted or empty extensions.
    const Case cases[] = {
        {"a.bmp", "BMP"},   {"a.ICN", "ICON"},  {"a.jpg", "JPEG"},   {"a.Jpeg", "JPEG"},
        {"a.emf", "EMF"},   {"a.svg", "SVG"},   {"a.png", "PNG"},    {"a.avi", "MOVI"},
        {"a.mpg", "MPEG"},  {"a.wmv", "MOVI"},  {"a.wav", "SOUND"},  {"a.Mp3", "SOUND"},
        {"a.wma", "SOUND"}, {"a.snd", "SOUND"}, {"a.txt", "TEXT"},   {"x.tar.PNG", "PNG"},
        {"a.gif", ""},      {"noext", ""},      {"a.", ""},          {"dir.png/file", ""},
        {"C:\\dir.wav\\file", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileKindOfExtension(QString::fromLatin1(c.name)), QString::fromLatin1(c.kind)) << c.name;
}
