#pragma once
// A text box: its stored options (the box record), its text, and its
// layout in the box's rectangle. The record is: float32 version (1.0),
// byte line-breaking rules, 4 × float64 margins (left, top, right, bottom),
// byte border line, byte wrap set, byte line-end marks, byte alignment,
// byte layout, byte read-only (from version 1.0 on), then the text block.
#include "platform/GeomTypes.h"
#include "text/TextDraw.h"
#include "text/TextModel.h"

#include <QRectF>

class QPainter;

namespace mirtas {

class TMetaStream;

struct TBoxSpec {
    static constexpr float kVersion = 1.0f;

    bool Kinsoku = true;
    // Margins inside the box: rLeft, rTop, rRight, rBottom are the left,
    // top, right and bottom margin.
    TRealRect Margin{2.0, 2.0, 2.0, 2.0};
    bool BorderLine = false;
    std::uint8_t WordWrap = 1u << twWordWrap; // TTextWrap set
    bool SymbolIndicate = false;              // line-end marks
    TTextAlign TextAlign = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool ReadOnly = false;

    friend bool operator==(const TBoxSpec &, const TBoxSpec &) = default;
};

class TTextBox {
public:
    // aDefaultFont: the font of new text; aMeasure: widths for wrapping and
    // layout (Qt's when null), which must outlive the box.
    explicit TTextBox(const TMetaFont &aDefaultFont = TMetaFont(), const ITextMeasure *aMeasure = nullptr);
    TTextBox(const TTextBox &) = delete;
    TTextBox &operator=(const TTextBox &) = delete;

    TTextModel &Text() { return FText; }
    const TTextModel &Text() const { return FText; }

    const TBoxSpec &Spec() const { return FSpec; }
    // New options; the text is rewrapped when the wrapping changes.
    void SetSpec(const TBoxSpec &aSpec);

    // A label's box: its text never wraps, whatever the wrapping options
    // and the line-break rule say (they are kept and stored all the same).
    void SetLabelBox(bool aLabel);
    bool LabelBox() const { return FLabelBox; }

    const QRectF &CanvasRect() const { return FCanvasRect; }
    // The box's rectangle; the text is rewrapped when its width changes,
    // except when the box gets its first rectangle after reading: the text
    // read keeps its stored wrapping (and its line ids) until it is edited.
    void SetBoundsRect(const QRectF &aRect);
    // The rectangle less the margins (never negative in size).
    QRectF TextRect() const;

    // ---- the record ----
    void SaveToStream(TMetaStream &aStream) const;
    QByteArray SaveToBytes() const;
    // Reads a box record. A stored layout tlLabel is taken as tlCenter;
    // alignments and layouts beyond the known ones as taNone and tlNone;
    // margins that are not finite as 0. A record cut short or with a damaged
    // text block leaves default options, an empty text and Damaged() true.
    // The text read is not rewrapped (it is stored wrapped).
    bool LoadFromStream(TMetaStream &aStream);
    bool Damaged() const { return FDamaged; }

    // ---- layout ----
    // The layout of the current text (brought up to date on every call).
    const TTextDrawer &Drawer() const;
    // The caret rectangle at the text's caret.
    QRectF CaretRect() const;
    TCaretPos PosToIdx(const QPointF &aPoint) const;
    // Where the caret's display line is before an edit, and how many lines
    // there are, so that the edit's repaint can be kept to what changed.
    struct TLayoutMark {
        double Top = 0.0;
        int Lines = 0;
        double Height = 0.0;
    };
    TLayoutMark Mark() const;
    // The part of the box an edit since aBefore changed: from the caret's
    // display line (before or after) to the end of its paragraph, or to the
    // box's bottom when the lines below moved.
    QRectF ChangedRect(const TLayoutMark &aBefore) const;
    // Paints the border (when set) and the text, clipped to the box, with
    // the selection's highlight when aSelection.
    void Draw(QPainter &aPainter, bool aSelection = true) const;

private:
    void ApplyWrap(bool aRewrap = true);

    TQtTextMeasure FQtMeasure;
    const ITextMeasure *FMeasure;
    TTextModel FText;
    TBoxSpec FSpec;
    QRectF FCanvasRect;
    TWrapOptions FWrap;
    bool FDamaged = false;
    bool FStoredWrap = false; // read before the box had a rectangle
    bool FLabelBox = false;
    mutable TTextDrawer FDrawer;
};

} // namespace mirtas
