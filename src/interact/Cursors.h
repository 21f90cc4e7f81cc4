#pragma once
// Cursor numbers: the platform's stock cursors (negative) and the five
// cursors of the program's own (10–14). The page widget maps them to
// QCursor shapes and pictures.
namespace mirtas {

using TCursor = int;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;

inline constexpr TCursor crPen = 10;      // "PENCUR"
inline constexpr TCursor crSpoit = 11;    // "SPOITCUR": the dropper
inline constexpr TCursor crBrush = 12;    // "BRUSHCUR": the paint brush
inline constexpr TCursor crHand = 13;     // "HANDCUR": the grabbing hand
inline constexpr TCursor crRound = 14;    // "ROUNDCUR": turning

} // namespace mirtas
