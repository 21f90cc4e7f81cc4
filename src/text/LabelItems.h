#pragma once
// The items of a label, read as one line: plain runs (eaUnKnown), fraction
// items (eaCustom, one piece of fraction markup each) and the closing item
// (eaEof, empty), each a line entry with its own font.
//
// A label position counts columns over the items, a fraction item being
// one column; a TCaretPos (item, column) and that index convert both ways.
// The caret never stands inside a fraction item: a fraction item is only
// ever at column 0 (before it), and the place after it is column 0 of the
// next item. At the end of a plain run the caret stays with that run.
#include "text/TextLine.h"

#include <QString>

namespace mirtas {

// An item holding fraction markup that the label draws as one fraction.
bool isFractionItem(const TTextLine &aItem);
// Whether any item is a fraction.
bool holdsFraction(const TTextLines &aItems);

// ---- positions ----
// The columns of an item: 1 for a fraction, else its length.
int itemColumns(const TTextLine &aItem);
int labelColumns(const TTextLines &aItems);
// The column index of a position (a position past the start of a fraction
// item is after it).
int labelIndexOf(const TTextLines &aItems, TCaretPos aPos);
// The position of a column index (kept within 0 .. labelColumns).
TCaretPos labelPosOf(const TTextLines &aItems, int aIndex);

// ---- the item list ----
// The normal form: every fraction item ends with eaCustom and every other
// item with eaUnKnown, empty plain runs are dropped, neighbouring plain
// runs of one look are joined (a fraction item is never joined to
// anything), and one empty closing item (a copy of the last item's
// attributes; of aFont when there are no items) ends the list. Line ids
// are numbered from 1.
void normaliseLabelItems(TTextLines &aItems, const TMetaFont &aFont);
// Removes the columns aFirst .. aLast - 1: characters of plain runs, whole
// fraction items; then the normal form.
void removeLabelColumns(TTextLines &aItems, int aFirst, int aLast);
// Finds the fraction markup in the plain runs, also where it runs over
// several of them (digits typed in the arithmetic font sit in runs of
// their own): every run of plain items is split into plain runs, which
// keep the attributes of the items their characters came from, and
// fraction items. A fraction takes the attributes of the item its
// numerator and denominator came from when they all came from items of
// one look, else those of the item holding its marker. Fraction items
// already whole stay as they are. The result is in the normal form.
TTextLines splitLabelItems(const TTextLines &aItems, const TMetaFont &aFont);
// The items of a text in aFont: its lines run on as one.
TTextLines labelItemsOf(const QString &aText, const TMetaFont &aFont);

// ---- old records ----
// The characters the arithmetic font drew in old labels: the full-width
// digits, ＋ － × ÷ ＝ and the unit signs ㎜ ㎝ ㎞ ㎎ ㎏ ㏄ ㎡.
bool isOldArithmeticChar(QChar aChar);
// The items of an old label's text: plain runs split where they change
// between arithmetic characters (set in aMathFace) and others (in ＭＳ
// ゴシック), height rate 25; fractions in aMathFace when numerator and
// denominator are both arithmetic characters only, else in ＭＳ ゴシック,
// height rate 40. Every item takes aFont's size, style and colour. (The old
// symbol codes become arithmetic-font letters as every text is read.)
TTextLines oldLabelItems(const QString &aText, const TMetaFont &aFont, const QString &aMathFace);

} // namespace mirtas
