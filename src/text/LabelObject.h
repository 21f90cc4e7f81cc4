#pragma once
// The label ("ラベル"): one line of items, each a line entry of its box with
// its own font: plain runs (eaUnKnown), fractions (eaCustom, one piece of
// fraction markup each) and the closing entry (eaEof); see LabelItems.h.
// Items are drawn left to right, the fractions as numerator over bar over
// denominator, the plain runs level with the bars.
//
// Editing works on whole items: the caret passes a fraction as one column,
// back space and delete take a fraction whole, typing goes into plain runs
// only, Return does nothing. In the edit window the items stand at the top
// of the text frame whatever the placement, so that the start of a label
// taller than its frame stays in sight, as the caret does.
#include "text/TextObjects.h"

namespace mirtas {

class TCustomLabel : public TCustomEditor {
public:
    TCustomLabel(TMakeInfo2 &aInfo, const QRectF &aFrame, const TMetaFont &aFont);

    // Every line of aText split into plain runs and fractions; the lines
    // run on as one.
    void Import(const QString &aText, const TMetaFont *aFont = nullptr) override;
    // The items joined as written (fractions as their markup), trimmed.
    QString PlainText() const override;
    bool IsLabel() const override { return true; }
    // One line: the items' ends are not line breaks.
    QString EditSelectedText() const override { return FBox.Text().SelectedText().remove(QLatin1Char('\n')); }

    // Where each item is drawn in the text frame at zoom 1: its index in
    // the box's lines and its rectangle (empty items are left out). The
    // items are placed by the box's vertical placement, or at the top of
    // the frame with aFromTop (as the edit window shows them).
    struct TItemPlace {
        int Line = 0;
        QRectF Rect;
        bool Fraction = false;
    };
    std::vector<TItemPlace> ItemPlaces(bool aFromTop = false) const;

    // ---- editing ----
    void PaintEditText(QPainter &aPainter) const override;
    QRectF EditCaretRect() const override;
    TCaretPos EditPosToIdx(const QPointF &aPoint) const override;
    void EditInsert(const QString &aText) override;
    // Line breaks in the pasted text are dropped: a label is one line.
    void EditPaste(const QString &aText) override;
    void EditControlKey(int aCode) override;
    // Up and Down stay on the one line; Home and End go to its ends.
    void EditMoveCaret(TCaretMove aMove, bool aExtend) override;
    // Fraction markup typed into the plain runs becomes fraction items.
    void EditEnded() override;

protected:
    bool LikeSource(const TCustomEditor &aSource) const override;
    // Old records: left margin 1.4 (more when the text starts in the
    // arithmetic font), centred, no line-break rule, no wrapping; the runs
    // of arithmetic characters and the fractions made of them in the
    // arithmetic font.
    void ConvertOld(const QString &aText, const TMetaFont &aFont) override;
    void DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;

private:
    struct TLayout;
    struct TColumn;
    TLayout Layout(bool aFromTop) const;
    // Every column from the left of the text frame: each character of a
    // plain run, each fraction whole.
    std::vector<TColumn> Columns() const;
    // The items drawn at aPlaces, with aSelection highlighted.
    void PaintItems(QPainter &aPainter, const std::vector<TItemPlace> &aPlaces, const TRange &aSelection) const;
    // Loads aItems as the box's text, as a text read from a book is.
    void LoadItems(const TTextLines &aItems);
    // Typed (aPaste false) or pasted text at the caret, in place of the
    // selection.
    void InsertAtCaret(const QString &aText, bool aPaste);
    // Removes the selected columns (recorded for undo as such).
    void DeleteSelected();
};

class TLabelObj : public TCustomLabel {
public:
    explicit TLabelObj(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

} // namespace mirtas
