#pragma once
// The small records of the text engine: positions in a text, the end of a
// stored line, the wrapping, alignment and placement options of a box, and
// the input settings the editor is given.
#include <QString>
#include <compare>
#include <cstdint>

namespace mirtas {

// A position in the text: Line indexes the stored line entries (runs),
// Col counts characters within that entry (0 .. its length).
struct TCaretPos {
    int Line = 0;
    int Col = 0;
    friend auto operator<=>(const TCaretPos &, const TCaretPos &) = default;
};

// A selected range; Start and End in any order (Anchor is where it began).
struct TRange {
    TCaretPos Anchor;
    TCaretPos Caret;
    TCaretPos First() const { return Anchor < Caret ? Anchor : Caret; }
    TCaretPos Last() const { return Anchor < Caret ? Caret : Anchor; }
    bool Empty() const { return Anchor == Caret; }
    friend bool operator==(const TRange &, const TRange &) = default;
};

// How a stored line entry ends (one byte). eaUnKnown and eaWrapped keep the
// next entry on the same paragraph: eaUnKnown joins two runs on one display
// line, eaWrapped ends a display line made by wrapping. Every other value
// ends the paragraph.
enum TEOLAttr : std::uint8_t {
    eaUnKnown = 0, eaCrlf = 1, eaAutoRet = 2, eaWrapped = 3, eaEof = 4, eaCustom = 5, eaAuto = 6
};
inline bool endsParagraph(TEOLAttr a) { return a != eaUnKnown && a != eaWrapped; }
inline bool endsDisplayLine(TEOLAttr a) { return a != eaUnKnown; }

// Wrapping options of a box (TTextWrap, a one-byte set of these bits).
enum TWrapKind : std::uint8_t {
    twNon = 0, twWordWrap = 1, twAutoReturn = 2, twReserve1 = 3, twReserve2 = 4, twReserve3 = 5, twVersion = 6
};
inline bool hasWrap(std::uint8_t aSet, TWrapKind aKind) { return (aSet >> aKind) & 1u; }

enum TTextAlign : std::uint8_t { taNone = 0, taIndent, taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : std::uint8_t { tlNone = 0, tlTop, tlCenter, tlBottom, tlLabel, tlSys };

// What the editor takes from the settings: the automatic switch of digits
// to the arithmetic font ("文字入力"/"優先数字フォント" = "算数フォント") and
// the arithmetic font's face ("フォント"/"数字・記号").
struct TTextInputSettings {
    bool AutoDigitFont = false;
    QString MathFace = QStringLiteral("ms mirtas2.0");
};

} // namespace mirtas
