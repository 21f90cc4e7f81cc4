// Numbers, versions and the two string kinds, byte for byte, and the buffer
// operations (seek, skip, overwrite, truncate, back-patching).
#include "StreamBytes.h"

#include <gtest/gtest.h>
#include <limits>

using namespace mirtas;
using namespace mirtas::test;
using namespace Qt::StringLiterals;

// Each case writes one value into a fresh stream; the returned count, the size and the position
// must all agree, so no writer leaves the position behind its data.
TEST(PrimitiveKinds, WriteGoldenBytes)
{
    struct Case {
        const char *what;
        std::function<int(TMetaStream &)> write;
        const char *bytes;
    };
    // Multi-byte numbers come out little-endian (0x1234 as 34 12). An empty zstring writes only a
    // zero length word, with no terminator.
    const Case cases[] = {
        {"bool true", [](TMetaStream &s) { return s.writeBool(true); }, "01"},
        {"bool false", [](TMetaStream &s) { return s.writeBool(false); }, "00"},
        {"byte", [](TMetaStream &s) { return s.writeByte(0xAB); }, "AB"},
        {"word", [](TMetaStream &s) { return s.writeWord(0x1234); }, "34 12"},
        {"int32", [](TMetaStream &s) { return s.writeInt32(-2); }, "FE FF FF FF"},
        {"uint32", [](TMetaStream &s) { return s.writeUInt32(0x80000001u); }, "01 00 00 80"},
        {"int64", [](TMetaStream &s) { return s.writeInt64(0x0102030405060708); }, "08 07 06 05 04 03 02 01"},
        {"float32", [](TMetaStream &s) { return s.writeSingle(1.0f); }, "00 00 80 3F"},
        {"float64", [](TMetaStream &s) { return s.writeDouble(-2.0); }, "00 00 00 00 00 00 00 C0"},
        {"version 2.11", [](TMetaStream &s) { return s.writeVersion(2.11f); }, "3D 0A 07 40"},
        {"empty string", [](TMetaStream &s) { return s.writeString(QString()); }, "00 00 00 00"},
        {"empty zstring", [](TMetaStream &s) { return s.writeZString(QString()); }, "00 00 00 00"},
        {"string abc", [](TMetaStream &s) { return s.writeString(u"abc"_s); }, "03 00 00 00 61 62 63"},
        {"zstring abc", [](TMetaStream &s) { return s.writeZString(u"abc"_s); }, "04 00 00 00 61 62 63 00"},
        // Length words count CP932 bytes, not characters.
        {"string 直線", [](TMetaStream &s) { return s.writeString(u"直線"_s); }, "04 00 00 00 92 BC 90 FC"},
        {"zstring ～a", [](TMetaStream &s) { return s.writeZString(u"～a"_s); }, "04 00 00 00 81 60 61 00"},
    };
    for (const Case &c : cases) {
        TMetaStream s;
        const int n = c.write(s);
        EXPECT_EQ(spaced(s.data()), spaced(hex(c.bytes))) << c.what;
        EXPECT_EQ(n, s.size()) << c.what;
        EXPECT_EQ(s.position(), s.size()) << c.what;
    }
}

TEST(PrimitiveKinds, NumbersReadBackAndAnyNonZeroByteIsTrue)
{
    // The leading 02 shows that readBool takes any non-zero byte as true. The version can be
    // compared with exact float equality because these are writeVersion(2.11f)'s own bytes.
    TMetaStream s(hex("02 00 FF 34 12 FE FF FF FF 3D 0A 07 40 08 07 06 05 04 03 02 01"));
    EXPECT_TRUE(s.readBool());
    EXPECT_FALSE(s.readBool());
    EXPECT_EQ(s.readByte(), 0xFF);
    EXPECT_EQ(s.readWord(), 0x1234);
    EXPECT_EQ(s.readInt32(), -2);
    EXPECT_EQ(s.readVersion(), 2.11f);
    EXPECT_EQ(s.readInt64(), 0x0102030405060708);
    EXPECT_EQ(s.remaining(), 0);
}

TEST(PrimitiveKinds, StringReaderTakesBothFormsAndNonPositiveLengthsAsEmpty)
{
    struct Case {
        const char *bytes;
        QString text;
        qint64 consumed;
    };
    // Both string forms are accepted, since a length that counts a trailing 0 gives the same text.
    // A negative length reads nothing past its word.
    const Case cases[] = {
        {"03 00 00 00 61 62 63", u"abc"_s, 7},
        {"04 00 00 00 61 62 63 00", u"abc"_s, 8},
        {"00 00 00 00 61", QString(), 4},
        {"FF FF FF FF 61 62 63", QString(), 4},   // N < 0: nothing more is read
        {"01 00 00 00 00", QString(), 5},         // a lone terminator
        {"05 00 00 00 92 BC 90 FC 00", u"直線"_s, 9},
        {"03 00 00 00 61 00 62", QString::fromUtf16(u"a\0b", 3), 7}, // only a trailing 0 is dropped
    };
    for (const Case &c : cases) {
        TMetaStream s(hex(c.bytes));
        EXPECT_EQ(s.readString(), c.text) << c.bytes;
        EXPECT_EQ(s.position(), c.consumed) << c.bytes;
        // readZString must give the same text for every case.
        TMetaStream z(hex(c.bytes));
        EXPECT_EQ(z.readZString(), c.text) << c.bytes;
    }
}

TEST(PrimitiveKinds, LimitedStringPutsBackWhatItRefuses)
{
    struct Case {
        const char *bytes;
        qint64 maxLen;
        QString text;
        qint64 position;
    };
    // readStringLimited rewinds to the length word (position 0) when the length exceeds maxLen or
    // is not smaller than the stream. The third case has length 7 in a 7-byte stream. A zero or
    // negative length consumes only the word.
    const Case cases[] = {
        {"03 00 00 00 61 62 63 00", 100, u"abc"_s, 7},
        {"03 00 00 00 61 62 63 00", 2, QString(), 0},       // over the limit
        {"07 00 00 00 61 62 63", 100, QString(), 0},        // not smaller than the stream
        {"00 00 00 00 61 62 63", 100, QString(), 4},
        {"FE FF FF FF 61 62 63", 100, QString(), 4},
    };
    for (const Case &c : cases) {
        TMetaStream s(hex(c.bytes));
        EXPECT_EQ(s.readStringLimited(c.maxLen), c.text) << c.bytes;
        EXPECT_EQ(s.position(), c.position) << c.bytes;
    }
}

TEST(PrimitiveKinds, WritesOverwriteInPlaceAndGrowOnlyAtTheEnd)
{
    TMetaStream s;
    s.writeInt32(0x11111111);
    s.writeInt32(0x22222222);
    // At 2, a 2-byte write overwrites bytes 2–3 without growing the stream. At 6, a 4-byte write
    // overwrites two bytes and appends two, giving 10 bytes.
    s.seek(2);
    s.writeWord(0xBBAA);
    EXPECT_EQ(s.size(), 8);
    EXPECT_EQ(s.position(), 4);
    s.seek(6);
    s.writeInt32(0x44444444);
    EXPECT_EQ(spaced(s.data()), spaced(hex("11 11 AA BB 22 22 44 44 44 44")));

    // Truncating below the position pulls the position back to the new end.
    s.truncate(3);
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(s.position(), 3);
    s.truncate(100); // never grows
    EXPECT_EQ(s.size(), 3);

    // seek accepts 0 through size; 4 is past a 3-byte stream. skip is bounded the same way from
    // the current position, and negative values throw.
    EXPECT_THROW(s.seek(4), EStreamError);
    EXPECT_THROW(s.seek(-1), EStreamError);
    s.seek(0);
    EXPECT_THROW(s.skip(4), EStreamError);
    EXPECT_THROW(s.skip(-1), EStreamError);
    s.skip(3);
    EXPECT_EQ(s.remaining(), 0);

    // takeData hands over the bytes and leaves the stream empty at position 0.
    const QByteArray taken = s.takeData();
    EXPECT_EQ(taken.size(), 3);
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(s.position(), 0);
}

TEST(PrimitiveKinds, BackPatchingWritesAtTheMarkAndKeepsThePosition)
{
    TMetaStream s;
    s.writeInt32(7);
    s.writeInt32(0); // offset of what follows
    s.writeString(u"abc"_s);
    // patchOffset(4) stores the current position, 15 = 4 + 4 + 7, at offset 4; neither this patch
    // nor the next one moves the position.
    s.patchOffset(4);
    EXPECT_EQ(s.position(), 15);
    s.patchInt32(0, -1);
    EXPECT_EQ(s.position(), 15);
    EXPECT_EQ(spaced(s.data()), spaced(hex("FF FF FF FF 0F 00 00 00 03 00 00 00 61 62 63")));

    // A 4-byte patch at 12 would need bytes 12–15 of a 15-byte stream, so it throws and the size
    // stays unchanged.
    EXPECT_THROW(s.patchInt32(12, 0), EStreamError); // would run past the end
    EXPECT_THROW(s.patchInt32(-1, 0), EStreamError);
    EXPECT_EQ(s.size(), 15);
}
