/*
 * Builds the list of sample values, one or more per stream kind, that the round-trip tests walk
 * through. Each KindSample pairs a writer, which returns the byte count the stream reports, with a
 * reader that reads the same kind back and records a gtest expectation that it equals the written
 * value. sample() binds writers that take the value by value, and sampleRef() binds writers that
 * take a const reference. Both capture the value by copy, so the closures outlive kindSamples().
 * Readers only line up with their data when they run in the same order as the writers, on one
 * stream.
 */
#include "KindSamples.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace mirtas::test {
namespace {

// T is given explicitly at each call because deducing it from both the literal and the member
// pointer would conflict: 0xFE deduces int while writeByte takes std::uint8_t.
template <typename T>
KindSample sample(const char *kind, T value, int (TMetaStream::*write)(T), T (TMetaStream::*read)())
{
    // The writer's int is passed through so a caller can compare it with how far the stream
    // position moved.
    return {kind, [=](TMetaStream &s) { return (s.*write)(value); },
            [=](TMetaStream &s) { EXPECT_EQ((s.*read)(), value) << kind; }};
}

// T is the reader's return type and Arg is deduced from the writer's const-reference parameter;
// the check relies on operator== of T.
template <typename T, typename Arg>
KindSample sampleRef(const char *kind, T value, int (TMetaStream::*write)(const Arg &), T (TMetaStream::*read)())
{
    return {kind, [=](TMetaStream &s) { return (s.*write)(value); },
            [=](TMetaStream &s) { EXPECT_EQ((s.*read)(), value) << kind; }};
}

// Every field holds an edge value: a non-ASCII name, a Layer of 255 (the largest one-byte value),
// a negative priority, an ActType with all bits set, FaceColor as clNone, and text with circled
// digits and a unit sign. A field that loses bits or characters then shows as a mismatch.
TObjParam param()
{
    TObjParam p;
    p.ObjName = u"四角形"_s;
    p.Layer = 255;
    p.Priority = -3;
    p.Rocking = true;
    p.ActType = 0xFFFFFFFF;
    p.Width = 9;
    p.Grabs = 4;
    p.LineColor = 0x123456;
    p.FaceColor = clNone;
    p.Transparency = 128;
    p.Coating = true;
    p.setRValue(-1.25);
    p.Text = u"①～⑳ 12㎝"_s;
    return p;
}

// The move offset pairs a negative fraction with a large value, and only ValuePart[7] is set, with
// its high bit on, so an index or sign error in that array is caught.
TActParam actParam()
{
    TActParam a;
    a.ExeType = 0x0FFF;
    a.MovePosX = -0.5;
    a.MovePosY = 1e9;
    a.Angle = 359.75;
    a.Scaling = 2.0;
    a.Value = -7;
    a.ValuePart[7] = 0x80;
    a.Text = u"次のページ"_s;
    return a;
}

} // namespace

// The order of the entries is the order RoundTrip writes them into one stream, so each reader
// starts where the previous writer stopped.
std::vector<KindSample> kindSamples()
{
    using S = TMetaStream;
    // Extremes such as the int32 minimum and near all-ones unsigned values catch sign and width
    // errors. The empty and absent entries check that zero-length forms still round-trip.
    std::vector<KindSample> v{
        sample<bool>("bool", true, &S::writeBool, &S::readBool),
        sample<std::uint8_t>("byte", 0xFE, &S::writeByte, &S::readByte),
        sample<std::uint16_t>("word", 0xFFFE, &S::writeWord, &S::readWord),
        sample<std::int32_t>("int32", std::numeric_limits<std::int32_t>::min(), &S::writeInt32, &S::readInt32),
        sample<std::uint32_t>("uint32", 0xFFFFFFFE, &S::writeUInt32, &S::readUInt32),
        sample<std::int64_t>("int64", std::numeric_limits<std::int64_t>::min() + 1, &S::writeInt64, &S::readInt64),
        sample<float>("float32", -0.15625f, &S::writeSingle, &S::readSingle),
        sample<double>("float64", M_PI, &S::writeDouble, &S::readDouble),
        sample<float>("version", 2.11f, &S::writeVersion, &S::readVersion),
        sampleRef<QString>("string", u"三角形の面積 ①～⑳ 12㎝ \uE000"_s, &S::writeString, &S::readString),
        sampleRef<QString>("zstring", u"直線"_s, &S::writeZString, &S::readZString),
        sampleRef<QString>("empty string", QString(), &S::writeString, &S::readString),
        sampleRef<std::optional<TFontRecord>>("font", TFontRecord{u"IPAPGothic"_s, -9, clNone, 15},
                                              &S::writeFont, &S::readFont),
        sampleRef<std::optional<TFontRecord>>("absent font", std::nullopt, &S::writeFont, &S::readFont),
        sampleRef<TPictureBlock>("picture", TPictureBlock{u"png"_s, QByteArray(300, '\x89')},
                                 &S::writePicture, &S::readPicture),
        sampleRef<TPictureBlock>("empty picture", TPictureBlock(), &S::writePicture, &S::readPicture),
        sampleRef<TGrabRect>("points", TGrabRect{{0, 0}, {-1.5, 2.25}, {1e300, -1e-300}},
                             &S::writePoints, &S::readPoints),
        sampleRef<TGrabRect>("no points", TGrabRect(), &S::writePoints, &S::readPoints),
        sampleRef<std::vector<std::uint8_t>>("grab forms", {0, 1, 2, 255}, &S::writeGrabForms, &S::readGrabForms),
        sampleRef<TLineType>("line type", TLineType{3, 0x00FF00, 4}, &S::writeLineType, &S::readLineType),
        sampleRef<TObjParam>("parameter record", param(), &S::writeParam, &S::readParam),
        sampleRef<TActParam>("action parameter record", actParam(), &S::writeActParam, &S::readActParam),
    };
    // Raw bytes have no length prefix, so the reader must be told raw.size(). Because readRaw
    // takes that argument, it does not fit sample()'s reader signature, and the entry is appended
    // by hand.
    const QByteArray raw("\x01\x02\x03", 3);
    v.push_back({"raw bytes", [=](TMetaStream &s) { return s.writeRaw(raw); },
                 [=](TMetaStream &s) { EXPECT_EQ(s.readRaw(raw.size()), raw) << "raw bytes"; }});
    return v;
}

} // namespace mirtas::test
