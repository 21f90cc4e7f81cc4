#pragma once
// Colours are kept as 32-bit BGR values (0x00BBGGRR) in the model, as they
// are stored in book files; the canvas converts them to QColor.
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

namespace mirtas {

using TColor = std::int32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor rgbToColor(int r, int g, int b)
{
    return TColor((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

// The colour "none" and the system colours (high byte set) give an invalid QColor.
QColor toQColor(TColor c);
TColor fromQColor(const QColor &c);

// Accepts the colour names of the settings file ("clBlack", "clWhite", ...),
// decimal numbers and "$00BBGGRR" hex as the original's colour conversion does.
std::optional<TColor> colorFromText(const QString &text);

} // namespace mirtas
