#pragma once
// One stored line entry of a text: a run of characters in one font with the
// attributes of that run (TStrAttr). A paragraph is a sequence of entries
// of which only the last ends with a paragraph break; a display line ends
// at an entry whose end attribute is not eaUnKnown.
#include "model/MetaFont.h"
#include "text/TextTypes.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirtas {

struct TStrAttr {
    std::int32_t LineId = 0;
    TEOLAttr EOLAttr = eaEof;
    float HeightRate = 1.0f;
    float CharExtra = 0.0f; // pixels added after every character
    TMetaFont Font;

    // Same font and spacing: two runs that could be one.
    bool SameLook(const TStrAttr &aOther) const
    {
        return Font == aOther.Font && HeightRate == aOther.HeightRate && CharExtra == aOther.CharExtra;
    }
};

struct TTextLine {
    QString Text;
    TStrAttr Attr;
};

using TTextLines = std::vector<TTextLine>;

// The width of one character in a run; the model measures through it so
// that wrapping can be tested with fixed widths.
class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    virtual double CharWidth(const TMetaFont &aFont, QChar aChar) const = 0;
};

// Measures with the font's Qt font (needs a QGuiApplication). The widths
// of each font are kept: building a Qt font for every character is what a
// measure spends its time on.
class TQtTextMeasure final : public ITextMeasure {
public:
    double CharWidth(const TMetaFont &aFont, QChar aChar) const override;

private:
    struct TFontKey {
        QString Face;
        std::int32_t Height = 0;
        std::uint8_t Style = 0;
        int PixelsPerInch = 0;
        friend bool operator==(const TFontKey &, const TFontKey &) = default;
    };
    struct TFontWidths {
        TFontKey Key;
        QFontMetricsF Metrics;
        QHash<char16_t, double> Widths;
    };
    // A few fonts, the one used last first.
    static constexpr std::size_t kFonts = 8;
    mutable std::vector<std::shared_ptr<TFontWidths>> FFonts;
};

} // namespace mirtas
