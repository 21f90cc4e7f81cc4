#pragma once
// The page objects that hold text: each owns one text box (TTextBox) laid
// into its frame, an eight-point rectangle (corners 0-3 clockwise from the
// top left, then the middles of the left, right, top and bottom sides) that
// never turns or mirrors. The text box ("文字編集") and the old memo ("メモ",
// read from old books and saved back as a text box) live here; the label is
// in LabelObject.h.
//
// The stored record is the drawable record followed by the box record.
// Records older than 2.0 hold an old text block instead, which is converted.
#include "model/MetaObj.h"
#include "text/TextBox.h"

#include <QRectF>

namespace mirtas {

class TObjClassList;

// What new text objects take from the settings ("文字編集" and "ラベル":
// font face, size in points, vertical placement). The application sets them
// from its settings once at start.
struct TTextObjDefaults {
    QString TextFace = TMetaFont::kDefaultFace;
    int TextSize = 24;
    TTextLayout TextLayout = tlCenter;
    QString LabelFace = TMetaFont::kDefaultFace;
    int LabelSize = 24;
    // The digit switch and the arithmetic font's face.
    TTextInputSettings Input;
};
const TTextObjDefaults &textObjDefaults();
void setTextObjDefaults(const TTextObjDefaults &aDefaults);

// The page zoom of the screen aObj is shown on (1 without one). Kept in a
// file of its own: the settings object's header and the text engine's do
// not meet in one file.
double pageZoomOf(const TCommonObj &aObj);

// ---- the eight-point frame ----
// The frame of a rectangle: its corners and side middles.
TGrabRect textFrameOf(const QRectF &aRect);
// The rectangle through corners 0 and 2 of a frame (normalised); empty when
// the frame has fewer than four points.
QRectF frameRectOf(const TGrabRect &aFrame);
// Whether a stored frame can be used: eight finite points within reach.
bool saneTextFrame(const TGrabRect &aFrame);

class TCustomEditor : public TDrawObj {
public:
    // The smallest side a frame may be given by dragging.
    static constexpr double kMinSide = 9.0;

    TCustomEditor(TMakeInfo2 &aInfo, const QRectF &aFrame, const TMetaFont &aFont);
    ~TCustomEditor() override;

    TTextBox &Box() { return FBox; }
    const TTextBox &Box() const { return FBox; }
    // The frame as a rectangle.
    QRectF FrameRect() const { return frameRectOf(FPolygon); }

    // Replaces the text by the lines of aText, in aFont (which becomes the
    // box's default font) or in the default font when none is given.
    virtual void Import(const QString &aText, const TMetaFont *aFont = nullptr);
    // The whole text, lines joined with line breaks, blanks trimmed.
    virtual QString PlainText() const;

    // ---- geometry ----
    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override { GrabToPolygon(aObjRect); }
    void PolygonToGrab(TGrabRect &aGrab) const override { aGrab = FPolygon; }
    using TDrawObj::Move;
    void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative) override;
    // The frame about aOrg; every line's font height (with its extra
    // height) and the margins by aRate as well.
    void Scaling(double aRate, const TRealPoint &aOrg) override;
    void ReverseObj() override {}
    void TurnUpside() override {}
    double RotateAngle(int, const TRealPoint &, const TGrabRect &) override { return 0.0; }
    // A corner moves its two sides, a side middle its side; the middles
    // are recomputed.
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    // Both sides at least kMinSide long and corner 2 right of and below corner 0.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    int AreaPoints(std::span<TRealPoint> aPoints) const override;
    int MinGrabs() const override { return 8; }

    // ---- drawing ----
    using TDrawObj::DrawObj;
    void ZMDrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon, double aZoom) override;
    // The closed outline of the four corners.
    void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints) override;

    // ---- editing ----
    // The edit window works on the object through these. Positions are in
    // the box's own frame at zoom 1 (its CanvasRect).
    bool Editing() const;
    // The text as the edit window shows it, with the selection highlighted.
    virtual void PaintEditText(QPainter &aPainter) const;
    virtual QRectF EditCaretRect() const;
    virtual TCaretPos EditPosToIdx(const QPointF &aPoint) const;
    // Typed text (and the input method's commits).
    virtual void EditInsert(const QString &aText);
    // Text from the clipboard.
    virtual void EditPaste(const QString &aText);
    // A control key (ccBackSpace, ccReturn, ccDelete).
    virtual void EditControlKey(int aCode);
    virtual void EditMoveCaret(TCaretMove aMove, bool aExtend);
    // Editing ended: the object is rebuilt from its text.
    virtual void EditEnded();
    // The selected text as the clipboard gets it.
    virtual QString EditSelectedText() const { return FBox.Text().SelectedText(); }
    // Whether the text is a label's items (laid out by the label, not the box).
    virtual bool IsLabel() const { return false; }

    // ---- commands ----
    // "固有値" (the text), "レイアウト" (placement, line-break rule),
    // "編集開始" (optional Boolean: with a scroll bar), "SYS編集開始"
    // (a place in the authoring window and a Boolean), "編集終了".
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QString(); }

    // ---- storage ----
    void LoadData(TMetaStream &aStream) override;
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;

protected:
    // Whether aSource's text may be copied into this object ("固有値").
    virtual bool LikeSource(const TCustomEditor &aSource) const = 0;
    // The text of a value given through "固有値".
    virtual void SetValueText(const QString &aText) { Import(aText); }
    // Converts the old text block of a record older than 2.0.
    virtual void ConvertOld(const QString &aText, const TMetaFont &aFont);
    // The drawing of the object at aPoints with the text at aZoom.
    virtual void DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) = 0;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    // The outline of the four corners (pen and brush as set).
    void DrawOutline(TCanvas &aCanvas, const TGrabRect &aPoints);
    // The box's text in aFrame, the text zoomed by aZoom about its top left.
    void DrawBoxText(QPainter &aPainter, const QRectF &aFrame, double aZoom);
    // The text zoom of the screen (the page zoom).
    double PageZoom() const;
    // The box laid into the frame at zoom 1.
    void SyncBox();

    TTextBox FBox;
};

// The text box "文字編集".
class TEditorObj : public TCustomEditor {
public:
    explicit TEditorObj(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The margins of the box.
    virtual void SetMargin(const TRealRect &aValue);

    // "ファイル名" reads no file: the text of a box comes only from the book
    // and from what is typed or given; answers false.
    bool Data(const QString &aCommand, const QVariant &aArg) override;

protected:
    bool LikeSource(const TCustomEditor &aSource) const override;
    void DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;
};

// The page's notes ("Sys文字編集"): two on every page, shown and edited in
// the authoring window's memo panels; only their text is drawn.
class TSysEditor : public TEditorObj {
public:
    explicit TSysEditor(TMakeInfo2 &aInfo) : TEditorObj(aInfo) {}
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

protected:
    void DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;
};

// The old memo ("メモ"): read from old books, saved back as a text box.
class TMemoObj : public TCustomEditor {
public:
    explicit TMemoObj(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // Written under the text box's display name, so that it is read back
    // as a text box.
    void SaveToMStream(TMetaStream &aStream) const override;

protected:
    bool LikeSource(const TCustomEditor &aSource) const override;
    // A value replaces only the first line of a memo that holds text.
    void SetValueText(const QString &aText) override;
    void DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;
};

} // namespace mirtas
