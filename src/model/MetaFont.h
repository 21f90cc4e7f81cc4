#pragma once
// The font of text objects: a main logical font and, in the math-font draw
// mode, a second one in the arithmetic font for the digits and symbols it
// draws; the text and number colours; a character height in pixels (kept
// negative, as stored) and a turning angle. Face names stay as books store
// them; the face painted with is looked up when drawing.
#include "platform/Color.h"
#include "stream/ObjParam.h"

#include <QFont>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirtas {

class TCanvas;
class TMetaStream;

// One logical font (its height and colour are the TMetaFont's).
struct TFontInfo {
    QString Face;
    std::uint8_t Style = 0;      // bold 1, italic 2, underline 4, strike-out 8
    std::int32_t Escapement = 0; // tenths of a degree, counter-clockwise
    // The characters this font draws; empty: every character.
    QString OwnCharSet;

    friend bool operator==(const TFontInfo &, const TFontInfo &) = default;
};

// Draw-mode bits (TDrawMode, one byte).
enum TDrawModeKind : std::uint8_t {
    tdNon = 0, tdMathFont = 1, tdFraction = 2, tdCanEdit = 3, tdReserve2 = 4, tdReserve3 = 5
};

class TMetaFont {
public:
    static inline const QString kDefaultFace = QStringLiteral("ＭＳ ゴシック");
    static inline const QString kDefaultMathFace = QStringLiteral("ms mirtas2.0");
    static constexpr std::int32_t kDefaultHeight = -32;
    // Font sizes read from books are taken within this many points.
    static constexpr std::int32_t kMaxPoints = 1000;
    // The characters the arithmetic font draws: the digits, half and full
    // width, and the signs ＋ － × ÷ ＝.
    static const QString &MathCharacters();
    // The face a stored face name is painted with (the Japanese system
    // faces become the IPA faces; any other face is left to Qt).
    static QString PaintFace(const QString &aFace);

    // aMathFace: the arithmetic font's face (settings "フォント"/"数字・記号");
    // aPixelsPerInch: the screen's resolution, which turns points into pixels.
    explicit TMetaFont(const QString &aFontName = kDefaultFace, const QString &aMathFace = kDefaultMathFace,
                       int aPixelsPerInch = 96);

    // ---- the main font ----
    QString Name() const { return FLogFonts.front().Face; }
    void SetName(const QString &aFace);
    std::uint8_t Style() const { return FLogFonts.front().Style; }
    void SetStyle(std::uint8_t aStyle);
    // The character height in pixels, always negative (writing stores -|v|).
    std::int32_t Height() const { return FHeight; }
    void SetHeight(std::int32_t aHeight);
    // The size in points at the resolution of creation.
    std::int32_t Size() const;
    void SetSize(std::int32_t aPoints);
    // Radians, counter-clockwise; every logical font's escapement follows
    // (degrees × 10, rounded). A value that is not finite is ignored.
    double Angle() const { return FAngle; }
    void SetAngle(double aAngle);

    TColor TxtColor = clBlack;
    TColor NumColor = clBlack;

    // Setting tdMathFont adds the arithmetic font as the second logical
    // font unless one of its face is there; clearing it removes that font.
    std::uint8_t DrawMode() const { return FDrawMode; }
    void SetDrawMode(std::uint8_t aMode);
    bool HasDrawMode(TDrawModeKind aKind) const { return (FDrawMode & (1u << aKind)) != 0; }

    const std::vector<TFontInfo> &LogFonts() const { return FLogFonts; }
    int PixelsPerInch() const { return FPixelsPerInch; }

    // The stored font: face, size in points, colour and style of the main
    // font. A face "Default" becomes "MS Sans Serif"; a record without a
    // face or size (the stored field belonged to the next item) takes the
    // platform's default font.
    void SetFontSpec(const TFontRecord &aSource);
    TFontRecord FontSpec() const;

    // The Qt font of logical font aIndex (the main font when out of range).
    QFont QtFont(int aIndex = 0) const;
    // Which logical font draws aChar: the arithmetic font for its own
    // characters in the math-font mode, else the main font.
    int FontOf(QChar aChar) const;
    // Draws aText with its baseline starting at aPos, turned by the angle:
    // runs of the arithmetic font's characters in that font and NumColor,
    // the rest in the main font and TxtColor. Returns the advance.
    double TextOut(TCanvas &aCanvas, const QPointF &aPos, const QString &aText) const;
    // The advance TextOut would draw.
    double TextWidth(const QString &aText) const;

    friend bool operator==(const TMetaFont &, const TMetaFont &) = default;

private:
    // Calls aRun(font index, text) for each run of aText drawn in one font.
    template <typename F>
    void Runs(const QString &aText, F aRun) const;

    std::vector<TFontInfo> FLogFonts;
    std::uint8_t FDrawMode = 0;
    int FPixelsPerInch = 96;
    double FAngle = 0.0;
    std::int32_t FHeight = kDefaultHeight;
    QString FMathFace;
};

// Reads a font record into aFont: an absent font leaves aFont as it is; a
// present one makes aFont (face ＭＳ ゴシック) when there is none and then
// sets it from the record.
void readMetaFont(TMetaStream &aStream, std::unique_ptr<TMetaFont> &aFont);
// Writes aFont's stored font; none is written as the absent font.
void writeMetaFont(TMetaStream &aStream, const TMetaFont *aFont);

} // namespace mirtas
