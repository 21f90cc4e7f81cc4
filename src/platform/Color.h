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
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor rgbToColor(int r, int g, int b)
{
    return TColor((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

// True for a plain 0x00BBGGRR value (no "none", no system colour).
constexpr bool isRgbColor(TColor c) { return (c & 0xFF000000) == 0; }

// The colour "none", clDefault and the system colours (high byte set) give an
// invalid QColor.
QColor toQColor(TColor c);
// An invalid or fully transparent QColor gives clNone; alpha is otherwise dropped.
TColor fromQColor(const QColor &c);

// Accepts the colour names of the settings file ("clBlack", "clWhite", ...,
// any case), decimal numbers, "$BBGGRR" and "0xBBGGRR" hex. Anything else,
// and numbers outside 32 bits, give nullopt.
std::optional<TColor> colorFromText(const QString &text);

} // namespace mirtas
