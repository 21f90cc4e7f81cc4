// Damaged data: every read is bounded by the bytes present. Under the
// sanitizer build the allocation cap in AllocationCap.cpp turns any attempt to
// allocate what a damaged length announces into a failure.
#include "KindSamples.h"
#include "StreamBytes.h"

#include <gtest/gtest.h>

using namespace mirtas;
using namespace mirtas::test;

TEST(DamagedStream, EveryTruncationOfEveryKindIsAStreamError)
{
    // Each sample is written whole, and then every strictly shorter prefix is read.
    for (const KindSample &k : kindSamples()) {
        const QByteArray whole = bytesOf([&](TMetaStream &s) { k.write(s); });
        // Every cut, from zero bytes up to one byte short, must raise EStreamError. Returning
        // partial data, or reading past the end, would not satisfy EXPECT_THROW.
        for (qsizetype len = 0; len < whole.size(); ++len) {
            TMetaStream s(whole.left(len));
            EXPECT_THROW(k.readAndCheck(s), EStreamError) << k.kind << " cut at " << len;
        }
    }
}

// Each length read from the data is checked against the bytes actually present before anything is
// reserved. Under the sanitizer build, reserving such an amount would fail the test.
TEST(DamagedStream, HugeOrNegativeLengthsFailBeforeAllocating)
{
    struct Case {
        const char *what;
        const char *bytes;
        std::function<void(TMetaStream &)> read;
    };
    const auto str = [](TMetaStream &s) { s.readString(); };
    // Lengths near 2^31 and negative lengths are both covered, for each kind that carries a count.
    // The last case shows that a string under the caller's limit still fails when its bytes run
    // past the data.
    const Case cases[] = {
        {"string of 2^31-1 bytes", "FF FF FF 7F 61 62 63", str},
        {"string one byte short", "04 00 00 00 61 62 63", str},
        {"zstring of 2^31-1 bytes", "FF FF FF 7F 61 00", [](TMetaStream &s) { s.readZString(); }},
        {"font face of 2^31-1 bytes", "05 00 00 00 46 6F 6E 74 00 FF FF FF 7F 41", [](TMetaStream &s) { s.readFont(); }},
        {"picture of 2^31-1 bytes", "03 00 00 00 70 6E 67 FF FF FF 7F 89", [](TMetaStream &s) { s.readPicture(); }},
        {"picture of -1 bytes", "03 00 00 00 70 6E 67 FF FF FF FF 89", [](TMetaStream &s) { s.readPicture(); }},
        {"point list of 2^31-16 bytes", "F0 FF FF 7F 00 00 00 00", [](TMetaStream &s) { s.readPoints(); }},
        {"point list of -16 bytes", "F0 FF FF FF", [](TMetaStream &s) { s.readPoints(); }},
        {"grab forms, 2^31-1", "FF FF FF 7F 01 02", [](TMetaStream &s) { s.readGrabForms(); }},
        {"grab forms, -1", "FF FF FF FF 01 02", [](TMetaStream &s) { s.readGrabForms(); }},
        {"action record of unknown size 2^31-1", "FF FF FF 7F 00 00 00 00", [](TMetaStream &s) { s.readActParam(); }},
        {"action record of size -8", "F8 FF FF FF 00 00 00 00", [](TMetaStream &s) { s.readActParam(); }},
        {"oldest action record, 2^31-1", "FF FF FF 7F 00 00 00 00", [](TMetaStream &s) { s.readActParamOld(); }},
        {"old parameter record, size -1", "00 00 00 00 FF FF FF FF 00 00 00 00", [](TMetaStream &s) { s.readParam(); }},
        {"raw bytes, 2^40", "00 00", [](TMetaStream &s) { s.readRaw(qint64(1) << 40); }},
        {"raw bytes, -1", "00 00", [](TMetaStream &s) { s.readRaw(-1); }},
        {"limited string past the data", "00 00 00 00 00 00 00 00 06 00 00 00 61 62",
         [](TMetaStream &s) { s.skip(8); s.readStringLimited(100); }},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh stream at position 0.
        TMetaStream s(hex(c.bytes));
        EXPECT_THROW(c.read(s), EStreamError) << c.what;
    }
}
