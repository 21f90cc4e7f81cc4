#pragma once
// The label ("ラベル"): one line of items, each a line entry of its box with
// its own font: plain runs (eaUnKnown), fractions (eaCustom, one piece of
// fraction markup each) and the closing entry (eaEof). Items are drawn left
// to right, the fractions as numerator over bar over denominator, the plain
// runs level with the bars.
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

    // Where each item is drawn in the text frame at zoom 1: its index in
    // the box's lines and its rectangle (empty items are left out).
    struct TItemPlace {
        int Line = 0;
        QRectF Rect;
        bool Fraction = false;
    };
    std::vector<TItemPlace> ItemPlaces() const;

protected:
    bool LikeSource(const TCustomEditor &aSource) const override;
    // Old records: left margin 1.4, centred, no line-break rule.
    void ConvertOld(const QString &aText, const TMetaFont &aFont) override;
    void DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;
};

class TLabelObj : public TCustomLabel {
public:
    explicit TLabelObj(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

} // namespace mirtas
