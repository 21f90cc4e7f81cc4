#pragma once
// Mouse input as the interaction states see it: the button of a press or
// release, the buttons and modifiers held (a set of TShiftFlag), and the
// position in page pixels at the current zoom. The page widget turns Qt's
// events into these and delivers them in the original order: a double click
// comes as the double-click event, then a press carrying ssDouble, then
// the release.
#include <cstdint>

namespace mirtas {

enum TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

enum TShiftFlag : std::uint8_t {
    ssShift = 1 << 0, ssAlt = 1 << 1, ssCtrl = 1 << 2,
    ssLeft = 1 << 3, ssRight = 1 << 4, ssMiddle = 1 << 5, ssDouble = 1 << 6
};
using TShiftState = std::uint8_t;

constexpr bool held(TShiftState aShift, TShiftFlag aFlag) { return (aShift & aFlag) != 0; }

// The held-button flag of a button.
constexpr TShiftFlag buttonFlag(TMouseButton aButton)
{
    return aButton == mbLeft ? ssLeft : aButton == mbRight ? ssRight : ssMiddle;
}

} // namespace mirtas
