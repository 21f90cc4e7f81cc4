/*
 * Implements the page objects that carry a text box inside an eight-point rectangular frame. The
 * free functions build that frame from a rectangle, read the rectangle back and check stored
 * frames. TCustomEditor keeps the frame in FPolygon; after every change to it (grab, move,
 * scaling, load) SyncBox lays the box into FrameRect at zoom 1. Drawing passes through DrawObj or
 * ZMDrawObj to each subclass's DrawAt, which uses DrawBoxText to zoom the painter rather than the
 * box. Edit calls go straight to the box's text model, while starting and ending an edit go
 * through the TextEdit host. Options are stored as the drawable record followed by the box record.
 */
#include "text/TextObjects.h"

#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/ObjInfo.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"
#include "text/Balloon.h"
#include "text/TextBlock.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// A function-local static, so it is built on first use; textObjDefaults reads it and
// setTextObjDefaults overwrites all of it.
TTextObjDefaults &defaults()
{
    static TTextObjDefaults d;
    return d;
}

// Coordinates beyond this are not a frame a page can hold.
constexpr double kMaxCoord = 1e6;

const QString kEditorName = QStringLiteral("文字編集");
const QString kMemoName = QStringLiteral("メモ");

} // namespace

const TTextObjDefaults &textObjDefaults() { return defaults(); }
void setTextObjDefaults(const TTextObjDefaults &aDefaults) { defaults() = aDefaults; }

// ---- the eight-point frame ----

namespace {

TGrabRect frameOf(double l, double t, double r, double b)
{
    const double mx = (l + r) / 2, my = (t + b) / 2;
    // Corners 0-3 run clockwise from the top left, then come the middles of the left, right, top
    // and bottom sides; for 0,0,160,56 the middles are (0,28), (160,28), (80,0) and (80,56).
    return {{l, t}, {r, t}, {r, b}, {l, b}, {l, my}, {r, my}, {mx, t}, {mx, b}};
}

} // namespace

TGrabRect textFrameOf(const QRectF &aRect)
{
    return frameOf(aRect.left(), aRect.top(), aRect.right(), aRect.bottom());
}

QRectF frameRectOf(const TGrabRect &aFrame)
{
    if (aFrame.size() < 4)
        return QRectF();
    // Seeds from point 0 and widens over corners 1-3 only, so the middles play no part and a
    // flipped frame still gives a normalised rectangle: corners (10,0) and (0,5) give 0..10 by
    // 0..5.
    double l = aFrame[0].rx, t = aFrame[0].ry, r = l, b = t;
    for (std::size_t i = 1; i < 4; ++i) {
        l = std::min(l, aFrame[i].rx);
        r = std::max(r, aFrame[i].rx);
        t = std::min(t, aFrame[i].ry);
        b = std::max(b, aFrame[i].ry);
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

bool saneTextFrame(const TGrabRect &aFrame)
{
    if (aFrame.size() != 8)
        return false;
    return std::all_of(aFrame.begin(), aFrame.end(), [](const TRealPoint &p) {
        // NaN and infinities fail isfinite; any coordinate beyond kMaxCoord either way rejects the
        // whole frame.
        return std::isfinite(p.rx) && std::isfinite(p.ry) && std::abs(p.rx) <= kMaxCoord && std::abs(p.ry) <= kMaxCoord;
    });
}

namespace {

QPolygonF cornersOf(const TGrabRect &aPoints)
{
    QPolygonF poly;
    // Only the first four points (the corners) are used, each rounded to a whole pixel; a shorter
    // frame gives a shorter polygon.
    for (std::size_t i = 0; i < std::min<std::size_t>(4, aPoints.size()); ++i)
        poly << QPointF(std::round(aPoints[i].rx), std::round(aPoints[i].ry));
    return poly;
}

TMetaFont fontOf(const QString &aFace, int aPoints)
{
    TMetaFont font(aFace);
    font.SetSize(aPoints);
    return font;
}

} // namespace

// ---- TCustomEditor ----

TCustomEditor::TCustomEditor(TMakeInfo2 &aInfo, const QRectF &aFrame, const TMetaFont &aFont)
    : TDrawObj(aInfo), FBox(aFont)
{
    Param.Layer = 10;
    Param.Priority = 50;
    Param.ActType = setOf(atShow, atLineColor, atFaceColor);
    Param.Width = 1;
    Param.LineColor = clBlack;
    Param.FaceColor = clWhite;
    Param.Transparency = 0;
    Param.Coating = true;
    Param.Grabs = 8;
    // The handles: four corners and four side middles.
    EnsureGrabInfo().SetCount(Param.Grabs);
    FPolygon = textFrameOf(aFrame);
    // The input settings are taken from the defaults once, here, at construction.
    FBox.Text().SetInputSettings(textObjDefaults().Input);
    TBoxSpec spec;
    // The margin starts at zero; ConvertOld and SetMargin may change it later.
    spec.Margin = TRealRect{0.0, 0.0, 0.0, 0.0};
    FBox.SetSpec(spec);
    SyncBox();
}

TCustomEditor::~TCustomEditor()
{
    // When an edit host exists, it is told to forget this object before the object goes.
    if (ITextEditHost *host = Info().TextEdit)
        host->Forget(*this);
}

void TCustomEditor::SyncBox()
{
    const QRectF frame = FrameRect();
    // SetBoundsRect is skipped when the box already has this frame.
    if (FBox.CanvasRect() != frame)
        FBox.SetBoundsRect(frame);
}

double TCustomEditor::PageZoom() const
{
    const double z = pageZoomOf(*this);
    // A missing, non-finite or non-positive zoom falls back to 1.
    return std::isfinite(z) && z > 0.0 ? z : 1.0;
}

void TCustomEditor::Import(const QString &aText, const TMetaFont *aFont)
{
    // The font must become the default before SetText, which puts the new text in the default
    // font.
    if (aFont)
        FBox.Text().SetDefaultFont(*aFont);
    FBox.Text().SetText(aText);
}

QString TCustomEditor::PlainText() const { return FBox.Text().Text().trimmed(); }

void TCustomEditor::GrabToPolygon(const TGrabRect &aGrab)
{
    if (aGrab.size() < 4)
        return;
    // Only corners 0 and 2 of the grab are used; the other corners and the middles are rebuilt
    // from them.
    FPolygon = frameOf(aGrab[0].rx, aGrab[0].ry, aGrab[2].rx, aGrab[2].ry);
    SyncBox();
}

void TCustomEditor::Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative)
{
    TDrawObj::Move(aOffset, aVList, aRelative);
    SyncBox();
}

void TCustomEditor::Scaling(double aRate, const TRealPoint &aOrg)
{
    // A non-finite or non-positive rate leaves the object as it is.
    if (!(std::isfinite(aRate) && aRate > 0.0))
        return;
    TDrawObj::Scaling(aRate, aOrg);
    // The lines are rebuilt through their stored block, which keeps their
    // ids and runs; only the heights change.
    TTextLines lines = FBox.Text().Lines();
    for (TTextLine &line : lines) {
        const double height = std::abs(double(line.Attr.Font.Height()));
        // Heights are kept negative; the magnitude is scaled, rounded and kept at least 1.
        // Example: height -24 at rate 1.5 gives -36; at rate 0.01 it gives 0.24, rounded to 0,
        // raised to 1, stored as -1.
        line.Attr.Font.SetHeight(-std::max(1, int(std::lround(aRate * height))));
    }
    TMetaStream block;
    writeTextBlock(block, lines);
    // The block is rewound before it is read back; LoadFromStream also clears the undo history.
    block.seek(0);
    FBox.Text().LoadFromStream(block);
    TBoxSpec spec = FBox.Spec();
    // The margins scale by the same rate as the frame and the fonts.
    spec.Margin = TRealRect{spec.Margin.rLeft * aRate, spec.Margin.rTop * aRate, spec.Margin.rRight * aRate,
                            spec.Margin.rBottom * aRate};
    FBox.SetSpec(spec);
    SyncBox();
}

TGrabRect TCustomEditor::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    // A bad handle number, a short drag rectangle or a non-finite offset returns the drag
    // rectangle unchanged.
    if (pDragRect.size() < 8 || pNo < 0 || pNo >= 8 || !std::isfinite(pOffset.rx) || !std::isfinite(pOffset.ry))
        return pDragRect;
    double l = pDragRect[0].rx, t = pDragRect[0].ry, r = pDragRect[2].rx, b = pDragRect[2].ry;
    const double dx = pOffset.rx, dy = pOffset.ry;
    // Handles 0-3 move two sides and 4-7 one. Example: handle 5 with dx 10 on 0,0,160,56 gives r =
    // 170, and the rebuilt middles lie at x 85 and y 28.
    switch (pNo) {
    case 0: l += dx; t += dy; break;
    case 1: r += dx; t += dy; break;
    case 2: r += dx; b += dy; break;
    case 3: l += dx; b += dy; break;
    case 4: l += dx; break;
    case 5: r += dx; break;
    case 6: t += dy; break;
    case 7: b += dy; break;
    }
    return frameOf(l, t, r, b);
}

bool TCustomEditor::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    if (pRect.size() < 8 || pNo < 0 || pNo >= 8)
        return false;
    // The offset is checked by applying it. Example: on a 160-wide frame, dragging corner 2 by
    // -155 leaves w = 5, below kMinSide, so the drag is refused.
    const TGrabRect next = FormatGrab(pNo, pOffset, pRect, 1);
    const double w = next[1].rx - next[0].rx, h = next[3].ry - next[0].ry;
    // Corner 2 must also lie right of and below corner 0, which refuses frames dragged inside out.
    return w >= kMinSide && h >= kMinSide && next[2].rx > next[0].rx && next[2].ry > next[0].ry;
}

int TCustomEditor::AreaPoints(std::span<TRealPoint> aPoints) const
{
    // At most the four corners are copied, fewer when the span or the frame is shorter.
    const std::size_t n = std::min<std::size_t>({aPoints.size(), FPolygon.size(), 4});
    std::copy_n(FPolygon.begin(), n, aPoints.begin());
    return int(n);
}

void TCustomEditor::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < 4)
        return;
    DrawAt(aCanvas, aPoints, PageZoom());
}

void TCustomEditor::ZMDrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon, double aZoom)
{
    if (aPolygon.size() < 4 || !(std::isfinite(aZoom) && aZoom > 0.0))
        return;
    // The caller's zoom multiplies the page zoom; DrawObj uses the page zoom alone.
    DrawAt(aCanvas, aPolygon, aZoom * PageZoom());
}

void TCustomEditor::DrawOutline(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    SetDrawStyle(aCanvas);
    aCanvas.painter().drawPolygon(cornersOf(aPoints));
}

void TCustomEditor::DrawBoxText(QPainter &aPainter, const QRectF &aFrame, double aZoom)
{
    // A bad zoom is treated as 1 instead of giving up the drawing.
    if (!(std::isfinite(aZoom) && aZoom > 0.0))
        aZoom = 1.0;
    // The box is laid out at zoom 1 in a frame of the unzoomed size; the
    // painter carries the zoom.
    const QRectF own(aFrame.topLeft(), aFrame.size() / aZoom);
    if (FBox.CanvasRect() != own)
        FBox.SetBoundsRect(own);
    aPainter.save();
    // Translating out, scaling and translating back zooms about the frame's top left, so that
    // corner stays where it is.
    aPainter.translate(aFrame.topLeft());
    aPainter.scale(aZoom, aZoom);
    aPainter.translate(-aFrame.topLeft());
    // Drawn with false here; PaintEditText passes true for the edit window's view with the
    // selection.
    FBox.Draw(aPainter, false);
    aPainter.restore();
}

void TCustomEditor::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < 4)
        return;
    QPainter &p = aCanvas.painter();
    p.save();
    // The drag image uses its own thin black pen and no fill; save and restore keep the canvas's
    // style for what follows.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(cornersOf(aPoints));
    p.restore();
}

// ---- editing ----

bool TCustomEditor::Editing() const
{
    const ITextEditHost *host = Info().TextEdit;
    // True only when there is a host and it reports that it is editing this very object.
    return host && host->Editing(*this);
}

void TCustomEditor::PaintEditText(QPainter &aPainter) const { FBox.Draw(aPainter, true); }

QRectF TCustomEditor::EditCaretRect() const { return FBox.CaretRect(); }

TCaretPos TCustomEditor::EditPosToIdx(const QPointF &aPoint) const { return FBox.PosToIdx(aPoint); }

void TCustomEditor::EditInsert(const QString &aText) { FBox.Text().InsertText(aText); }

void TCustomEditor::EditPaste(const QString &aText) { FBox.Text().PasteText(aText); }

void TCustomEditor::EditControlKey(int aCode) { FBox.Text().ControlKey(aCode); }

void TCustomEditor::EditMoveCaret(TCaretMove aMove, bool aExtend) { FBox.Text().MoveCaret(aMove, aExtend); }

void TCustomEditor::EditEnded()
{
    // The selection is dropped before the object is rebuilt from its text.
    FBox.Text().CancelSelect();
    ReMake();
}

bool TCustomEditor::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand == valuenames::EditStart) {
        ITextEditHost *host = Info().TextEdit;
        // Editing starts only in author mode and not twice; a missing argument counts as true.
        if (!host || Info().SysMode != smAuthor || host->Editing(*this))
            return false;
        return host->StartEdit(*this, aArg.isNull() || aArg.toBool(), nullptr);
    }
    if (aCommand == QStringLiteral("SYS編集開始")) {
        ITextEditHost *host = Info().TextEdit;
        const QVariantList args = aArg.toList();
        // Needs a list whose first item is a QRect and whose second is the Boolean; there is no
        // author-mode check here.
        if (!host || host->Editing(*this) || args.size() < 2 || args[0].typeId() != QMetaType::QRect)
            return false;
        const QRect place = args[0].toRect();
        return host->StartEdit(*this, args[1].toBool(), &place);
    }
    if (aCommand == QStringLiteral("編集終了")) {
        if (ITextEditHost *host = Info().TextEdit)
            host->EndEdit(*this);
        // Answers true even when there is no host.
        return true;
    }
    if (aCommand == valuenames::OwnValue) {
        const QVariantList args = aArg.typeId() == QMetaType::QVariantList ? aArg.toList() : QVariantList();
        // The argument is either the value alone or a list of source, value and tag; from a list,
        // the value is its second item.
        const QVariant value = args.size() >= 2 ? args[1] : aArg;
        const TCustomEditor *source = nullptr;
        if (args.size() >= 3 && args[0].metaType() == QMetaType::fromType<TCommonObj *>())
            source = dynamic_cast<const TCustomEditor *>(args[0].value<TCommonObj *>());
        const bool tagOk = args.size() < 3 || args[2].toString() != QStringLiteral("計算値");
        const bool textValue = value.typeId() == QMetaType::QString;
        // The whole stored block, fonts and runs included, is copied only from another object
        // LikeSource accepts, when the value is text and the tag is not "計算値"; every other case
        // sets plain text through SetValueText.
        if (source && source != this && tagOk && textValue && LikeSource(*source)) {
            TMetaStream block;
            source->FBox.Text().SaveToStream(block);
            // The saved block is rewound before this box reads it.
            block.seek(0);
            FBox.Text().LoadFromStream(block);
        } else {
            SetValueText(value.toString());
        }
        ReMake();
        return true;
    }
    if (aCommand == QStringLiteral("レイアウト")) {
        const QVariantList args = aArg.typeId() == QMetaType::QVariantList ? aArg.toList() : QVariantList{aArg};
        if (args.isEmpty())
            return false;
        bool ok = false;
        const int layout = args[0].toInt(&ok);
        // The placement must be an integer from tlNone to tlSys; the optional second item turns
        // line-break rules on when it is non-zero.
        if (!ok || layout < tlNone || layout > tlSys)
            return false;
        TBoxSpec spec = FBox.Spec();
        spec.Layout = TTextLayout(layout);
        if (args.size() >= 2)
            spec.Kinsoku = args[1].toInt() != 0;
        FBox.SetSpec(spec);
        ReMake();
        return true;
    }
    // Any other command goes to the drawable base.
    return TDrawObj::Data(aCommand, aArg);
}

bool TCustomEditor::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand == valuenames::OwnValue) {
        // The answer is the trimmed plain text, so surrounding blanks and line breaks are lost.
        aArg = PlainText();
        return true;
    }
    return TDrawObj::Value(aCommand, aArg);
}

// ---- storage ----

void TCustomEditor::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // A frame that cannot be used gives way to the frame as it was made.
    if (!saneTextFrame(FPolygon))
        FPolygon = textFrameOf(FBox.CanvasRect().isEmpty() ? QRectF(0, 0, 160, 56) : FBox.CanvasRect());
    SyncBox();
}

void TCustomEditor::LoadOption(TMetaStream &aStream)
{
    TDrawObj::LoadOption(aStream);
    // Records from version 2.0 on hold a box record; older ones hold the old layout read below.
    if (!VersionBelow(FVersion, 2.0)) {
        // A damaged box record leaves an empty box; the record's end is
        // kept by the caller, so the page reads on.
        FBox.LoadFromStream(aStream);
        SyncBox();
        return;
    }
    std::unique_ptr<TMetaFont> font;
    readMetaFont(aStream, font);
    // The bytes between the font and the text are stepped over in the old record's order.
    aStream.readByte();
    aStream.readByte();
    aStream.skip(4);
    aStream.readByte();
    const QString text = aStream.readString();
    // When no font could be read, the box's default font is used instead.
    ConvertOld(text, font ? *font : FBox.Text().DefaultFont());
    SyncBox();
}

void TCustomEditor::ConvertOld(const QString &aText, const TMetaFont &aFont)
{
    TBoxSpec spec = FBox.Spec();
    // Old text gets a left margin of 1 and no line-break rules before it is imported.
    spec.Margin.rLeft = 1.0;
    spec.Kinsoku = false;
    FBox.SetSpec(spec);
    Import(aText, &aFont);
}

void TCustomEditor::SaveOption(TMetaStream &aStream) const
{
    TDrawObj::SaveOption(aStream);
    // Base record first, then the box, the same order LoadOption reads.
    FBox.SaveToStream(aStream);
}

// ---- TEditorObj ----

TEditorObj::TEditorObj(TMakeInfo2 &aInfo)
    : TCustomEditor(aInfo, QRectF(0, 0, 160, 56), fontOf(textObjDefaults().TextFace, textObjDefaults().TextSize))
{
    TBoxSpec spec = FBox.Spec();
    // A new text box takes its vertical placement from the defaults.
    spec.Layout = textObjDefaults().TextLayout;
    FBox.SetSpec(spec);
}

const TObjInfo &TEditorObj::ClassInfo()
{
    // The class information is built once, on first use, and shared after that.
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(3100, categories::Text.toString(), kEditorName, setOf(otSurface, otText),
                                 setOf(atShow, atDrag, atSize, atLineColor, atFaceColor), &MakeAs<TEditorObj>);
        i.Caption = QStringLiteral("文字ﾎﾞｯｸｽ");
        i.Hint = QStringLiteral("文章の編集");
        i.FilePath = QStringLiteral("func_memo.jpg");
        return i;
    }();
    return info;
}

void TEditorObj::SetMargin(const TRealRect &aValue)
{
    TBoxSpec spec = FBox.Spec();
    spec.Margin = aValue;
    FBox.SetSpec(spec);
    SyncBox();
}

bool TEditorObj::Data(const QString &aCommand, const QVariant &aArg)
{
    // A file named by a book or a command is never read.
    if (aCommand == valuenames::FileName)
        return false;
    // Every other command is handled as for any text object.
    return TCustomEditor::Data(aCommand, aArg);
}

bool TEditorObj::LikeSource(const TCustomEditor &aSource) const
{
    // TSysEditor derives from TEditorObj, so page notes are accepted as sources too.
    return dynamic_cast<const TEditorObj *>(&aSource) != nullptr || dynamic_cast<const TBalloonMemo *>(&aSource) != nullptr;
}

void TEditorObj::DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    DrawOutline(aCanvas, aPoints);
    const QPolygonF corners = cornersOf(aPoints);
    QPainter &p = aCanvas.painter();
    p.save();
    // The text is clipped to the frame's bounding rectangle so that it cannot spill past the
    // outline.
    p.setClipRect(corners.boundingRect(), Qt::IntersectClip);
    DrawBoxText(p, corners.boundingRect(), aZoom);
    p.restore();
}

// ---- TSysEditor ----

const TObjInfo &TSysEditor::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(-1, categories::Text.toString(), QStringLiteral("Sys文字編集"), setOf(otSurface, otText),
                                 setOf(atShow, atDrag, atSize, atLineColor, atFaceColor), &MakeAs<TSysEditor>);
        i.Caption = QStringLiteral("文字ﾎﾞｯｸｽ");
        i.Hint = QStringLiteral("文章の編集");
        i.FilePath = QStringLiteral("func_memo.jpg");
        return i;
    }();
    return info;
}

void TSysEditor::DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    // No outline is drawn: only the text shows.
    DrawBoxText(aCanvas.painter(), cornersOf(aPoints).boundingRect(), aZoom);
}

// ---- TMemoObj ----

TMemoObj::TMemoObj(TMakeInfo2 &aInfo) : TCustomEditor(aInfo, QRectF(0, 0, 160, 56), TMetaFont()) {}

const TObjInfo &TMemoObj::ClassInfo()
{
    static const TObjInfo info = [] {
        // Unlike the text box, the memo also lists rotation and adsorption.
        TObjInfo i = ClassInfoOf(-1, categories::Text.toString(), kMemoName, setOf(otSurface, otText),
                                 setOf(atShow, atDrag, atSize, atRotate, atLineColor, atFaceColor, atAdsorb),
                                 &MakeAs<TMemoObj>);
        i.Caption = QStringLiteral("文字ﾎﾞｯｸｽ");
        i.Hint = QStringLiteral("複数行の文章");
        i.FilePath = QStringLiteral("func_memo.jpg");
        return i;
    }();
    return info;
}

void TMemoObj::SaveToMStream(TMetaStream &aStream) const
{
    // The record names the text box; the object itself keeps its own name.
    auto &self = const_cast<TMemoObj &>(*this);
    // The destructor puts both names back on every way out, even when the base save throws.
    struct TRestore {
        TMemoObj &obj;
        QString objName, name;
        ~TRestore()
        {
            obj.Param.ObjName = objName;
            obj.Name = name;
        }
    } restore{self, Param.ObjName, Name};
    self.Param.ObjName = kEditorName;
    if (Name.startsWith(kMemoName))
        self.Name = kEditorName + Name.mid(kMemoName.size());
    TCustomEditor::SaveToMStream(aStream);
}

bool TMemoObj::LikeSource(const TCustomEditor &aSource) const
{
    // Only another memo may give its block to a memo.
    return dynamic_cast<const TMemoObj *>(&aSource) != nullptr;
}

void TMemoObj::SetValueText(const QString &aText)
{
    TTextModel &text = FBox.Text();
    if (text.Empty()) {
        Import(aText);
        return;
    }
    // Example: text "a\nb" with value "x" becomes "x\nb"; a value that holds "\n" adds paragraphs,
    // and SetText resets the fonts and the undo history.
    QStringList paragraphs = text.Text().split(QLatin1Char('\n'));
    paragraphs[0] = aText;
    text.SetText(paragraphs.join(QLatin1Char('\n')));
}

void TMemoObj::DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    DrawOutline(aCanvas, aPoints);
    // The outline is drawn first so that the text lies on top of it.
    DrawBoxText(aCanvas.painter(), cornersOf(aPoints).boundingRect(), aZoom);
}

} // namespace mirtas
