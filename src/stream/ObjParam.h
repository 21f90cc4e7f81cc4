#pragma once
// The common parameter record of every object and the action parameter
// record, as plain values. Byte layouts live in MetaStream.cpp.
#include "platform/Color.h"
#include <QString>
#include <cstdint>

namespace mirtas {

// Set of TActKind; bit n = element n (meanings in the drawable base).
using TActType = std::uint32_t;
// Set of tfNon 0, tfLineSym 1, tfUpend 2; bit n = element n.
using TTransform = std::uint8_t;
enum TTransformKind : std::uint8_t { tfNon = 0, tfLineSym = 1, tfUpend = 2 };

struct TObjParam {
    QString ObjName;           // class display name
    std::uint8_t Layer = 0;
    std::int32_t Priority = 0;
    bool Rocking = false;      // locked
    TActType ActType = 0;
    std::uint8_t Width = 1;    // line width
    std::int32_t Grabs = 0;    // number of handles
    TColor LineColor = 0;
    TColor FaceColor = 0;
    std::uint8_t Transparency = 0;
    bool Coating = false;      // painted
    // The 8-byte value part; each class reads it through one of the views below.
    std::uint8_t Value[8] = {};
    QString Text;

    std::int32_t objValue() const;          // int32 at 0
    void setObjValue(std::int32_t v);
    TTransform transform() const;           // byte at 4
    void setTransform(TTransform t);
    std::int64_t value64() const;
    void setValue64(std::int64_t v);
    double rValue() const;
    void setRValue(double v);
    std::int32_t value1() const;            // int32 at 0
    std::int32_t value2() const;            // int32 at 4
    void setValue1(std::int32_t v);
    void setValue2(std::int32_t v);

    friend bool operator==(const TObjParam &, const TObjParam &) = default;
};

// Set of exShow 0 .. exExec 11 (two bytes), bit n = element n.
using TExeType = std::uint16_t;
enum TExeKind : std::uint8_t {
    exShow = 0, exHide = 1, exAlt = 2, exMove = 3, exRotate = 4, exLineSymm = 5,
    exTurnUpside = 6, exScaling = 7, exReserve1 = 8, exReserve2 = 9, exReserve3 = 10, exExec = 11
};

struct TActParam {
    TExeType ExeType = 0;
    double MovePosX = 0.0;
    double MovePosY = 0.0;
    double Angle = 0.0;
    double Scaling = 0.0;
    std::int32_t Value = 0;
    std::uint8_t ValuePart[8] = {}; // Value2 (int32), Value64 or RValue
    QString Text;

    friend bool operator==(const TActParam &, const TActParam &) = default;
};

// Line type record: width, colour, style (TLStyle) and three zero bytes.
struct TLineType {
    std::int32_t Width = 1;
    TColor Color = 0;
    std::uint8_t Style = 0;
    friend bool operator==(const TLineType &, const TLineType &) = default;
};

// A stored font: face, size in points, colour and style bits
// (bold 1, italic 2, underline 4, strike-out 8).
struct TFontRecord {
    QString Face;
    std::int32_t Size = 0;
    TColor Color = 0;
    std::uint8_t Style = 0;
    friend bool operator==(const TFontRecord &, const TFontRecord &) = default;
};

// A stored picture, kept verbatim: tag ("emf", "bmp", "jpg", "png", "ico",
// "svg", "***") and the file image. Decoding happens elsewhere, lazily.
struct TPictureBlock {
    QString Tag;
    QByteArray Bytes;
    bool isEmpty() const { return Tag.isEmpty(); }
    friend bool operator==(const TPictureBlock &, const TPictureBlock &) = default;
};

} // namespace mirtas
