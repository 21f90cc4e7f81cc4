#pragma once
// The clock's painters: the dial face (a white disc, the sixty minute marks,
// the twelve longer and thicker hour marks and the numbers 1-12, drawn by
// code at whatever size the dial has, turned and mirrored with it) and the
// hands (the hour hand short and blue, the minute hand long and red, the
// second hand a thin grey line).
#include "platform/Color.h"
#include "tools/ClockTime.h"

#include <cstdint>

class QPainter;

namespace mirtas {

// Which hands a clock shows (a set of bits, as stored).
enum TClockHand : std::uint8_t { chHour = 1, chMinute = 2, chSecond = 4 };
inline constexpr std::uint8_t kAllHands = chHour | chMinute | chSecond;

// The face of a dial: aFace fills it (clNone: not filled); the rim is drawn
// with the pen the painter has; the marks and numbers in aInk.
void DrawClockFace(QPainter &aPainter, const clocktime::TDialFrame &aFrame, TColor aFace, TColor aInk);

class TClockHands {
public:
    // Colours of the hands.
    static constexpr TColor kHourColour = clBlue;
    static constexpr TColor kMinuteColour = clRed;
    static constexpr TColor kSecondColour = clGray;

    TClockHands(const TRealPoint &aCentre, double aRadius);

    // The width unit of the hands: a thirtieth of the radius, at least 1.
    int HandWidth() const { return FHandWidth; }
    // The hands of aShown (TClockHand bits) with their tips at aTips; the
    // second hand over the minute hand over the hour hand.
    void Draw(QPainter &aPainter, const clocktime::THandTips &aTips, std::uint8_t aShown) const;
    // One hand aWidth wide from a tail aWidth / 1.4 behind the centre to
    // aTip: below a pixel wide a line, otherwise a six-cornered blade whose
    // sides run parallel to 1.8 widths before the tip.
    void DrawHand(QPainter &aPainter, const TRealPoint &aTip, double aWidth, TColor aColour) const;

private:
    TRealPoint FCentre;
    double FRadius;
    int FHandWidth;
};

} // namespace mirtas
