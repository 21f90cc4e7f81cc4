/*
 * Defines the page node: it builds its hidden system objects and thumbnail, looks up its common
 * page by the id kept in Param.Text, and paints itself over that page at normal size or at a zoom.
 * It also reads and writes the page record followed by its system objects. The author page can
 * draw low-priority objects a second time in front and hit-tests them first, and the author and
 * exec page classes each register their own class record.
 */
#include "model/MetaPage.h"

#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/ObjectRecord.h"
#include "model/PaletteCategories.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"

namespace mirtas {

TMetaPage::TMetaPage(TMakeInfo2 &aInfo) : TKvPage(aInfo)
{
    Param.FaceColor = clWhite;
    EnsureGrabInfo();
    // The system objects are named through CreateName before MakeEditors runs, so the editors are
    // built for an object that already has its name.
    SetMaker(std::make_unique<TPageMake>(*this));
    FSysObjs = MakeObj<TSysObjes>(aInfo);
    aInfo.CreateName(*FSysObjs);
    FSysObjs->MakeEditors();
    FThumbnail = aInfo.CreateObject(names::Thumbnail.toString());
    // CreateObject may return nothing, for example when the thumbnail class is not registered; the
    // page then has no thumbnail and Thumbnail() returns null.
    if (FThumbnail) {
        FThumbnail->Param.FaceColor = rgbToColor(0xC0, 0xC0, 0xC0);
        FThumbnail->SetLinkedObj(this);
    }
}

TMetaPage::~TMetaPage() = default;

TMetaPage *TMetaPage::Page0() const
{
    // A non-positive id or a page without a parent has no common page. A page whose id resolves to
    // itself also gets null, so Paint never paints a page beneath itself.
    if (F0PageId <= 0 || !Parent())
        return nullptr;
    auto *page = dynamic_cast<TMetaPage *>(Parent()->Objs().GetObjs(F0PageId));
    return page != this ? page : nullptr;
}

void TMetaPage::SetPage0(const TMetaPage *aPage)
{
    // Passing this page changes nothing. The id is mirrored into Param.Text as decimal text so
    // that it is saved with the page record, and null clears both the id and the text.
    if (aPage == this)
        return;
    F0PageId = aPage ? aPage->Id() : 0;
    Param.Text = F0PageId > 0 ? QString::number(F0PageId) : QString();
}

void TMetaPage::SetZoom(double aZoom)
{
    FZoom = aZoom;
    if (TSysInfo *sys = Info().SysInfo())
        sys->SetZoom(aZoom);
    // The common page's field is set directly rather than through SetZoom, so the change does not
    // pass on to that page's own common page.
    if (TMetaPage *common = Page0())
        common->FZoom = aZoom;
}

void TMetaPage::Open(int aPNo) { TKvPage::Open(aPNo); }

void TMetaPage::Close()
{
    // The settings object closes the page first, then the system objects are hidden, the base
    // close runs, and the maker is closed last.
    if (TSysInfo *sys = Info().SysInfo())
        sys->ClosePage();
    FSysObjs->SetVisible(false);
    TKvPage::Close();
    if (Maker())
        Maker()->Close();
}

void TMetaPage::PaintBackground(TCanvas &aCanvas) const
{
    const QColor face = toQColor(Param.FaceColor);
    // An invalid face colour fills nothing, so whatever is already on the canvas shows through.
    if (face.isValid())
        aCanvas.painter().fillRect(BoundsRect(), face);
}

void TMetaPage::PaintOwn(TCanvas &aCanvas)
{
    PaintBackground(aCanvas);
    TKvPage::Paint(aCanvas);
}

void TMetaPage::Paint(TCanvas &aCanvas)
{
    // The common page is painted with its own content only, so a chain of
    // common pages can never recurse.
    TMetaPage *common = Page0();
    // With Coating set the page paints its own background in place of the common page.
    if (common && !Param.Coating)
        common->PaintOwn(aCanvas);
    else
        PaintBackground(aCanvas);
    TKvPage::Paint(aCanvas);
}

void TMetaPage::ZoomPaint(TCanvas &aCanvas, double aZoom)
{
    if (!ZoomDrawable(aZoom, 0.0, 0.0))
        return;
    TMetaPage *common = Page0();
    // When drawn over the common page, that page supplies the background and this page draws
    // without one. For example, with no common page, over is false and this page fills its own
    // background.
    const bool over = common && !Param.Coating;
    if (over)
        common->ZoomPaintOwn(aCanvas, aZoom, true);
    ZoomPaintOwn(aCanvas, aZoom, !over);
}

void TMetaPage::ZoomPaintOwn(TCanvas &aCanvas, double aZoom, bool aBackground)
{
    QPainter &painter = aCanvas.painter();
    if (aBackground) {
        const QColor face = toQColor(Param.FaceColor);
        const QRect b = BoundsRect();
        if (face.isValid())
            painter.fillRect(QRectF(b.x() * aZoom, b.y() * aZoom, b.width() * aZoom, b.height() * aZoom), face);
    }
    for (TCommonObj *obj : Objs()) {
        if (!obj->GetVisible())
            continue;
        // Painter state is saved around each object so one object's changes do not leak into the
        // next. Because the catch swallows the exception, restore still runs after a failed draw.
        painter.save();
        try {
            obj->ZoomDraw(aCanvas, aZoom, 0.0, 0.0);
        } catch (const std::exception &) {
        }
        painter.restore();
    }
}

bool TMetaPage::LoadFromStream(TMetaStream &aStream)
{
    const bool ok = TKvPage::LoadFromStream(aStream);
    bool number = false;
    // The common-page id is read back from the text: "12" gives 12, while "abc", "0" or "-3" give
    // 0.
    const std::int64_t id = Param.Text.toLongLong(&number);
    F0PageId = number && id > 0 ? id : 0;
    // The system objects are read only when the next record is theirs, so a stream without them
    // still loads. SaveToStream always writes them.
    if (peekRecordName(aStream) == TSysObjes::kDisplayName)
        FSysObjs->LoadFromStream(aStream);
    return ok;
}

void TMetaPage::SaveToStream(TMetaStream &aStream) const
{
    TKvPage::SaveToStream(aStream);
    FSysObjs->SaveToStream(aStream);
}

bool TAuthorPage::FrontDrawing() const
{
    const TSysInfo *sys = Info().SysInfo();
    // Front drawing is off when there is no settings object.
    return sys && sys->FunctionTopDraw;
}

void TAuthorPage::Paint(TCanvas &aCanvas)
{
    TMetaPage::Paint(aCanvas);
    if (!FrontDrawing())
        return;
    for (TCommonObj *child : Objs())
        if (child->GetVisible() && child->Param.Priority < kFrontPriority)
            child->Paint(aCanvas);
}

TCommonObj *TAuthorPage::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (!FrontDrawing())
        return TMetaPage::Search(aPos, aKind);
    // Front to back: first the objects drawn in front, then the others.
    const TAbObjPool &pool = Objs();
    // Pass front=1 checks the children below kFrontPriority and pass 0 checks the rest. Each pass
    // walks the pool from last to first, and the first hit is returned.
    for (int front = 1; front >= 0; --front)
        for (int i = pool.Count() - 1; i >= 0; --i) {
            TCommonObj *child = pool.GetParts(i);
            if ((child->Param.Priority < kFrontPriority) == bool(front))
                if (TCommonObj *hit = child->Search(aPos, aKind))
                    return hit;
        }
    return nullptr;
}

const TObjInfo &TAuthorPage::ClassInfo()
{
    // IndexNo -1 keeps the class off the palette.
    static const TObjInfo info = ClassInfoOf(-1, categories::Window.toString(), kDisplayName,
                                             setOf(otAuthor, otSurface, otSystem, otPage), 0, &MakeAs<TAuthorPage>);
    return info;
}

const TObjInfo &TExecPage::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::Window.toString(), kDisplayName,
                                             setOf(otExec, otSurface), 0, &MakeAs<TExecPage>);
    return info;
}

} // namespace mirtas
