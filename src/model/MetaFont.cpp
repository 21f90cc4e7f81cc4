/*
 * Holds a text object's font as a list of logical fonts, the first being the main font, plus a
 * shared pixel height, angle, draw mode and two colours, and turns it into Qt fonts for measuring
 * and drawing. Point sizes and pixel heights convert through mulDiv at the resolution given to the
 * constructor. Setting the draw mode's math-font bit appends a logical font limited to
 * MathCharacters. FontOf and Runs then split text into one run per logical font, so TextWidth and
 * TextOut measure the same advance. readMetaFont and writeMetaFont move the main font through a
 * TMetaStream font record.
 */
#include "model/MetaFont.h"

#include "platform/Canvas.h"
#include "stream/MetaStream.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mirtas {

namespace {

// Style bits of the stored font record.
constexpr std::uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8;

// The platform's default font, for a stored font the record does not name.
const QString kPlatformFace = QStringLiteral("MS Sans Serif");
constexpr std::int32_t kPlatformPoints = 8;

// a × b ÷ c rounded half away from zero, as the platform's MulDiv.
std::int32_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t n = a * b;
    // Adds half the divisor to the magnitude before dividing, then restores the sign: mulDiv(8,
    // 96, 72) gives 768 + 36 = 804, and 804 / 72 = 11.
    const std::int64_t q = (std::llabs(n) + c / 2) / c;
    return std::int32_t(n < 0 ? -q : q);
}

} // namespace

const QString &TMetaFont::MathCharacters()
{
    // Built once on the first call; FontOf matches characters against this set through the math
    // font's OwnCharSet.
    static const QString chars = QStringLiteral("0123456789０１２３４５６７８９＋－×÷＝");
    return chars;
}

QString TMetaFont::PaintFace(const QString &aFace)
{
    static const std::pair<QString, QString> kFaces[] = {
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
    };
    // Exact, case-sensitive match against the table; a face not in the table is returned
    // unchanged.
    for (const auto &[stored, painted] : kFaces)
        if (aFace == stored)
            return painted;
    return aFace;
}

TMetaFont::TMetaFont(const QString &aFontName, const QString &aMathFace, int aPixelsPerInch)
    : FPixelsPerInch(aPixelsPerInch > 0 ? aPixelsPerInch : 96), FMathFace(aMathFace)
{
    // A resolution of zero or less falls back to 96. FLogFonts starts with the main font, and
    // SetDrawMode only erases from the second entry on, so front() stays valid.
    FLogFonts.push_back({aFontName.isEmpty() ? kDefaultFace : aFontName, 0, 0, {}});
}

void TMetaFont::SetName(const QString &aFace)
{
    FLogFonts.front().Face = aFace == QStringLiteral("Default") ? kPlatformFace : aFace;
}

void TMetaFont::SetStyle(std::uint8_t aStyle) { FLogFonts.front().Style = aStyle & 0x0F; }

void TMetaFont::SetHeight(std::int32_t aHeight)
{
    // Heights come from books: kept within what a size of kMaxPoints gives.
    const std::int32_t most = mulDiv(kMaxPoints, FPixelsPerInch, 72);
    // INT32_MIN has no positive abs, so it maps straight to the largest height. At 96 pixels per
    // inch the largest is mulDiv(1000, 96, 72) = 1333, so -5000 becomes -1333 and 0 becomes -1.
    FHeight = -std::clamp<std::int32_t>(aHeight == INT32_MIN ? most : std::abs(aHeight), 1, most);
}

// The default height -32 at 96 pixels per inch gives 32 × 72 / 96 = 24 points.
std::int32_t TMetaFont::Size() const { return mulDiv(-FHeight, 72, FPixelsPerInch); }

void TMetaFont::SetSize(std::int32_t aPoints)
{
    // The value is widened to 64 bits before llabs so that INT32_MIN does not overflow; the sign
    // of aPoints is ignored.
    const std::int32_t points = std::clamp<std::int64_t>(std::llabs(std::int64_t(aPoints)), 1, kMaxPoints);
    SetHeight(mulDiv(points, FPixelsPerInch, 72));
}

void TMetaFont::SetAngle(double aAngle)
{
    if (!std::isfinite(aAngle))
        return;
    FAngle = aAngle;
    // Converts radians to tenths of a degree and wraps the result into -1800..1800 with remainder:
    // π/2 gives 900, and 3π/2 gives 2700, which wraps to -900.
    const double tenths = std::remainder(aAngle * 180.0 / M_PI * 10.0, 3600.0);
    for (TFontInfo &font : FLogFonts)
        font.Escapement = std::int32_t(std::lround(tenths));
}

void TMetaFont::SetDrawMode(std::uint8_t aMode)
{
    FDrawMode = aMode & 0x3F;
    // The search starts at the second entry, so a main font that has the math face is never
    // matched or removed.
    const auto math = std::find_if(FLogFonts.begin() + 1, FLogFonts.end(),
                                   [&](const TFontInfo &f) { return f.Face == FMathFace; });
    if (HasDrawMode(tdMathFont) && math == FLogFonts.end())
        FLogFonts.push_back({FMathFace, 0, FLogFonts.front().Escapement, MathCharacters()});
    else if (!HasDrawMode(tdMathFont) && math != FLogFonts.end())
        FLogFonts.erase(math);
}

void TMetaFont::SetFontSpec(const TFontRecord &aSource)
{
    // A face without a size, or a size without a face, counts as unnamed and gets the platform
    // font in black.
    const bool named = !aSource.Face.isEmpty() && aSource.Size != 0;
    SetName(named ? aSource.Face : kPlatformFace);
    SetSize(named ? aSource.Size : kPlatformPoints);
    SetStyle(named ? aSource.Style : 0);
    TxtColor = named ? aSource.Color : clBlack;
}

TFontRecord TMetaFont::FontSpec() const { return {Name(), Size(), TxtColor, Style()}; }

QFont TMetaFont::QtFont(int aIndex) const
{
    const TFontInfo &info = aIndex >= 0 && size_t(aIndex) < FLogFonts.size() ? FLogFonts[size_t(aIndex)] : FLogFonts.front();
    QFont font(PaintFace(info.Face));
    // The height is stored negative; its magnitude becomes the pixel size, which is at least 1.
    font.setPixelSize(std::max(1, -FHeight));
    font.setBold(info.Style & kBold);
    font.setItalic(info.Style & kItalic);
    font.setUnderline(info.Style & kUnderline);
    font.setStrikeOut(info.Style & kStrikeOut);
    return font;
}

int TMetaFont::FontOf(QChar aChar) const
{
    if (!HasDrawMode(tdMathFont))
        return 0;
    // The first logical font after the main one whose set holds the character wins.
    for (size_t i = 1; i < FLogFonts.size(); ++i)
        if (FLogFonts[i].OwnCharSet.contains(aChar))
            return int(i);
    return 0;
}

template <typename F>
void TMetaFont::Runs(const QString &aText, F aRun) const
{
    // Groups neighbouring characters that have the same FontOf index. In math-font mode "ab12"
    // gives (0, "ab") and then (1, "12"). Empty text never calls aRun.
    qsizetype start = 0;
    while (start < aText.size()) {
        const int font = FontOf(aText[start]);
        qsizetype end = start + 1;
        while (end < aText.size() && FontOf(aText[end]) == font)
            ++end;
        aRun(font, aText.mid(start, end - start));
        start = end;
    }
}

double TMetaFont::TextWidth(const QString &aText) const
{
    double width = 0.0;
    Runs(aText, [&](int aFont, const QString &aRun) { width += QFontMetricsF(QtFont(aFont)).horizontalAdvance(aRun); });
    return width;
}

double TMetaFont::TextOut(TCanvas &aCanvas, const QPointF &aPos, const QString &aText) const
{
    QPainter &painter = aCanvas.painter();
    // save and restore keep the translation, rotation, font and pen from leaking into the caller's
    // painter.
    painter.save();
    painter.translate(aPos);
    // Qt turns clockwise on the screen while escapement counts counter-clockwise, hence the minus.
    // Every run uses the main font's escapement.
    painter.rotate(-FLogFonts.front().Escapement / 10.0);
    double x = 0.0;
    Runs(aText, [&](int aFont, const QString &aRun) {
        const QFont font = QtFont(aFont);
        painter.setFont(font);
        painter.setPen(toQColor(aFont == 0 ? TxtColor : NumColor));
        painter.drawText(QPointF(x, 0.0), aRun);
        // The advance is summed with the same QFontMetricsF calls TextWidth makes, so the returned
        // value matches it.
        x += QFontMetricsF(font).horizontalAdvance(aRun);
    });
    painter.restore();
    return x;
}

void readMetaFont(TMetaStream &aStream, std::unique_ptr<TMetaFont> &aFont)
{
    const std::optional<TFontRecord> record = aStream.readFont();
    if (!record)
        return;
    // A font is made only when a record is present; an absent record leaves aFont as it is, even
    // when it is null.
    if (!aFont)
        aFont = std::make_unique<TMetaFont>(TMetaFont::kDefaultFace);
    aFont->SetFontSpec(*record);
}

void writeMetaFont(TMetaStream &aStream, const TMetaFont *aFont)
{
    aStream.writeFont(aFont ? std::optional<TFontRecord>(aFont->FontSpec()) : std::nullopt);
}

} // namespace mirtas
