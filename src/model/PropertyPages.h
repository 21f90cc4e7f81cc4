#pragma once
// The settings of an object as the property box shows them: pages of
// fields, each able to read its value from an object and to store a new
// one. The box (a window) is built from this description and the model never
// knows how it is shown. Every drawable object has the common pages
// (CommonPages); a class adds its own through TCommonObj::AddCustomPanels.
//
// An entry is checked in two steps: ParseEntry turns the teacher's text into
// a value of the field's kind within its range (else a message); the field's
// Set may still refuse it (the class's own check, e.g. the corners of a
// regular polygon) and then must leave the object as it was.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace mirtas {

class TCommonObj;

enum class TPropKind {
    Integer,  // a whole number within Min..Max
    Real,     // a finite number within Min..Max, Decimals places shown
    Check,    // on or off
    Choice,   // one of Choices, by index
    Colour,   // "#RRGGBB" (or a colour name); stored as a TColor
    Text,     // any text
    FileName, // a bare file name with one of Extensions
    Label,    // shown, never edited
    Grid,     // rows of cells under Columns; Get answers a list of rows
};

struct TPropField {
    QString Group;   // the group box it sits in ("移 動"); empty: none
    QString Caption; // its label ("X", "適用")
    TPropKind Kind = TPropKind::Integer;
    double Min = 0;
    double Max = 0;
    int Decimals = 0;
    QString Unit;          // shown after the entry ("度", "％")
    QStringList Choices;   // for Choice
    QStringList Extensions; // for FileName, lower case with the dot (".wav")
    QString RangeMessage;  // out of range; empty: "Min～Max を入力して下さい。"
    // A field that edits the drawing order is recorded with it.
    bool Priority = false;
    std::function<QVariant(const TCommonObj &)> Get;
    // Stores a value ParseEntry accepted; answers a message (and changes
    // nothing) when the object refuses it. None for a Label.
    std::function<QString(TCommonObj &, const QVariant &)> Set;
    // Grid: the column captions, and the store of one cell (column 0 a
    // check unless CheckColumn is off, the others numbers within Min..Max).
    QStringList Columns;
    bool CheckColumn = true;
    std::function<QString(TCommonObj &, int aRow, int aColumn, const QVariant &)> SetCell;
};

struct TPropPage {
    QString Caption;
    std::vector<TPropField> Fields;
};
using TPropPages = std::vector<TPropPage>;

// The value aText stands for in aField, or the message that refuses it.
struct TPropEntry {
    QVariant Value;
    QString Refusal; // empty: accepted
};
TPropEntry ParseEntry(const TPropField &aField, const QString &aText);
// How a value of aField is written in its entry.
QString EntryText(const TPropField &aField, const QVariant &aValue);

// The pages every drawable object has: its name, order and lock, place and
// size, own value; its lines and faces; what pupils may do with it in a
// lesson. aSeveral: the pages for a multiple selection (no name, place or
// own value).
TPropPages CommonPages(const TCommonObj &aObj, bool aSeveral);
// The page's own: its name and size.
TPropPages PagePages(const TCommonObj &aPage);

} // namespace mirtas
