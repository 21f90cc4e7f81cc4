/*
 * Converts between the model's 0x00BBGGRR colours and QColor, and reads colours from settings text
 * by name or by number.
 */
#include "platform/Color.h"

#include "platform/NumberText.h"

#include <array>

namespace mirtas {
namespace {

// Table entry mapping a settings name to its value; clLtGray and clDkGray are aliases of clSilver
// and clGray.
struct TNamedColor {
    const char *name;
    TColor color;
};

// The colour names the settings file may use.
constexpr std::array<TNamedColor, 24> kNamedColors{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clLtGray", clSilver},
    {"clDkGray", clGray},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clNone", clNone},
    {"clDefault", clDefault},
}};

} // namespace

QColor toQColor(TColor c)
{
    if (!isRgbColor(c))
        return QColor();
    // Red sits in the low byte: clMaroon, 0x000080, gives QColor(128, 0, 0).
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor fromQColor(const QColor &c)
{
    // Any alpha above 0 is treated as fully opaque.
    if (!c.isValid() || c.alpha() == 0)
        return clNone;
    const QColor rgb = c.toRgb();
    return rgbToColor(rgb.red(), rgb.green(), rgb.blue());
}

std::optional<TColor> colorFromText(const QString &text)
{
    const QString t = text.trimmed();
    // Names are matched before numbers, case-insensitively, on the trimmed text.
    for (const auto &n : kNamedColors) {
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.color;
    }
    // Text that matches no name goes to parseInteger, and its result is returned unchanged.
    return parseInteger(t);
}

} // namespace mirtas
