/*
 * Moves objects over a page without repainting the whole page at each step. FBack holds the page
 * painted without the sprites; FTemp is FBack with the sprites, and what lies in front of them,
 * drawn on top; FCopy sends changed areas of FTemp on. Drawing marks a sprite NeedShow, PaintTick
 * copies its old and new areas, and MoveSprite moves nothing while a copy is pending. Watched
 * objects are dropped as soon as they are gone.
 */
#include "animation/SpriteList.h"

#include "model/CommonObj.h"
#include "model/CustomMaker.h"
#include "model/MetaPage.h"
#include "platform/Canvas.h"

#include <QPainter>
#include <algorithm>

namespace mirtas {

namespace {

// One pixel of margin on each side, the same margin every sprite's drawn and erased area gets.
QRect grown(const QRect &aRect) { return aRect.adjusted(-1, -1, 1, 1); }

// Copies aRect of aFrom into aTo.
void restore(QImage &aTo, const QImage &aFrom, const QRect &aRect)
{
    // CompositionMode_Source replaces the pixels instead of blending them, so a restore fully
    // removes what was drawn there.
    const QRect r = aRect.intersected(aTo.rect());
    if (r.isEmpty())
        return;
    QPainter p(&aTo);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(r.topLeft(), aFrom, r);
}

} // namespace

TSpriteList::TSpriteList(std::unique_ptr<ITickSource> aTicks, std::function<void(const QRect &)> aCopy)
    : FTicks(std::move(aTicks)), FCopy(std::move(aCopy))
{
}

TSpriteList::~TSpriteList()
{
    FTicks->Stop();
    UnwatchAll();
}

void TSpriteList::Watch(TCommonObj *aObj)
{
    if (std::find(FWatched.begin(), FWatched.end(), aObj) != FWatched.end())
        return;
    aObj->AddWatcher(this);
    FWatched.push_back(aObj);
}

void TSpriteList::UnwatchAll()
{
    for (TCommonObj *o : FWatched)
        o->RemoveWatcher(this);
    FWatched.clear();
}

void TSpriteList::ObjectGone(const TCommonObj *aObj)
{
    // The gone object leaves FWatched first, so a later UnwatchAll, including the one in Stop,
    // never calls into it.
    std::erase(FWatched, aObj);
    std::erase(FList, aObj);
    if (TSprite *s = SpriteOf(aObj))
        RemoveSprite(s);
}

QRgb TSpriteList::Blend(QRgb aDrawn, QRgb aUnder, int aPercent)
{
    // Transparency 0 keeps the drawn colour and 100 gives the colour under it. Example: 50 gives t
    // = 128, and a drawn channel of 200 over 100 becomes 200 + (128 × −100 >> 8) = 150.
    const int t = std::clamp(aPercent, 0, 100) * 256 / 100;
    auto channel = [t](int drawn, int under) { return drawn + ((t * (under - drawn)) >> 8); };
    return qRgb(channel(qRed(aDrawn), qRed(aUnder)), channel(qGreen(aDrawn), qGreen(aUnder)),
                channel(qBlue(aDrawn), qBlue(aUnder)));
}

bool TSpriteList::Below(const TSprite &a, const TSprite &b)
{
    // Bottom-to-top order: layer, then priority, then the object's index in the page.
    const TObjParam &p = a.Target->Param, &q = b.Target->Param;
    if (p.Layer != q.Layer)
        return p.Layer < q.Layer;
    if (p.Priority != q.Priority)
        return p.Priority < q.Priority;
    return a.Index < b.Index;
}

TSprite *TSpriteList::SpriteOf(const TCommonObj *aObj) const
{
    for (const auto &s : FSprites)
        if (s->Target == aObj)
            return s.get();
    return nullptr;
}

void TSpriteList::PaintBack(const QRect &aClip)
{
    const QRect area = aClip.isEmpty() ? FBack.rect() : aClip.intersected(FBack.rect());
    if (area.isEmpty())
        return;
    QPainter painter(&FBack);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    TCanvas canvas(painter);
    // The page as it stands, without the objects that move.
    std::vector<std::pair<TCommonObj *, bool>> hidden;
    // Each sprite's target is hidden for the page paint, and its own earlier visibility, not
    // simply true, is put back afterwards.
    for (const auto &s : FSprites) {
        hidden.emplace_back(s->Target, s->Target->GetVisible());
        s->Target->SetVisible(false);
    }
    FPage->Paint(canvas);
    for (auto &[obj, visible] : hidden)
        obj->SetVisible(visible);
}

TSprite *TSpriteList::Start(TMetaPage &aPage, TCommonObj &aObj, const QSize &aSize)
{
    if (TSprite *known = SpriteOf(&aObj))
        return known;
    auto sprite = std::make_unique<TSprite>(aObj, aPage.Objs().IndexOf(&aObj));
    TSprite *made = sprite.get();
    // Inserted before the first sprite it is not below, which keeps FSprites ordered bottom to
    // top.
    const auto at = std::find_if(FSprites.begin(), FSprites.end(),
                                 [made](const auto &s) { return !Below(*s, *made); });
    FSprites.insert(at, std::move(sprite));
    Watch(&aObj);
    // A first sprite, another page or another size rebuilds everything: the page's visible objects
    // are listed and watched, the background is painted, FTemp copies it, and the ticks begin.
    if (!Active() || FPage != &aPage || FBack.size() != aSize) {
        FPage = &aPage;
        FBack = QImage(aSize, QImage::Format_RGB32);
        FList.clear();
        UnwatchAll();
        for (TCommonObj *o : aPage.Objs())
            if (o->GetVisible()) {
                FList.push_back(o);
                Watch(o);
            }
        PaintBack();
        FTemp = FBack.copy();
        FTicks->Start(kPaintInterval, [this] { PaintTick(); });
    } else {
        // Another sprite: the background loses it too, where it lies.
        const QRect area = grown(aObj.BoundsRect());
        PaintBack(area);
        restore(FTemp, FBack, area);
    }
    DrawTo(*made);
    DrawFront(*made);
    return made;
}

void TSpriteList::DrawTo(TSprite &aSprite)
{
    TCommonObj &obj = *aSprite.Target;
    if (TCustomMaker *maker = obj.Maker()) {
        maker->SetCenter();
        maker->Update();
    }
    aSprite.DrawRect = grown(obj.BoundsRect()).intersected(FTemp.rect());
    // NeedShow is set even for a hidden or off-image object, so the next PaintTick still clears
    // the area it had before.
    aSprite.NeedShow = true;
    if (!obj.GetVisible() || aSprite.DrawRect.isEmpty())
        return;
    const int t = obj.Param.Transparency;
    // Only coating with transparency above 0 is drawn through a blend; otherwise the object is
    // painted straight onto FTemp, clipped to its area.
    if (obj.Param.Coating && t > 0) {
        // Drawn apart, then blended over what lies under it.
        const QRect r = aSprite.DrawRect;
        // The copy starts as what lies under the object, so pixels the object leaves untouched
        // blend to their own colour.
        QImage drawn = FTemp.copy(r);
        {
            QPainter p(&drawn);
            p.translate(-r.topLeft());
            TCanvas canvas(p);
            obj.Paint(canvas);
        }
        for (int y = 0; y < r.height(); ++y) {
            auto *out = reinterpret_cast<QRgb *>(FTemp.scanLine(r.top() + y)) + r.left();
            const auto *in = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            for (int x = 0; x < r.width(); ++x)
                out[x] = Blend(in[x], out[x], t);
        }
        return;
    }
    QPainter p(&FTemp);
    p.setClipRect(aSprite.DrawRect);
    TCanvas canvas(p);
    obj.Paint(canvas);
}

void TSpriteList::DrawFront(TSprite &aSprite)
{
    // What lies in front of the sprite in the drawing order is painted over it again.
    const QRect area = aSprite.DrawRect;
    if (area.isEmpty())
        return;
    // Objects after the sprite in FList lie in front of it; a sprite not in FList has nothing
    // repainted over it.
    const auto at = std::find(FList.begin(), FList.end(), aSprite.Target);
    if (at == FList.end())
        return;
    QPainter p(&FTemp);
    p.setClipRect(area);
    TCanvas canvas(p);
    for (auto it = at + 1; it != FList.end(); ++it) {
        TCommonObj *o = *it;
        if (!o->GetVisible() || SpriteOf(o) || !grown(o->BoundsRect()).intersects(area))
            continue;
        o->Paint(canvas);
    }
}

bool TSpriteList::MoveSprite(TSprite *aSprite)
{
    if (!aSprite || !Active())
        return false;
    // The last frame has not reached the screen yet: this one is dropped.
    for (const auto &s : FSprites)
        if (s->NeedShow)
            return false;
    // All old areas are restored before any sprite is drawn, and all sprites are drawn before any
    // front is repainted, so no restore wipes a sprite just drawn.
    for (const auto &s : FSprites)
        restore(FTemp, FBack, s->DrawRect);
    for (const auto &s : FSprites)
        DrawTo(*s);
    for (const auto &s : FSprites)
        DrawFront(*s);
    return true;
}

void TSpriteList::PaintTick()
{
    for (const auto &s : FSprites) {
        if (!s->NeedShow)
            continue;
        // The area covers where the sprite was and where it is now, so its old place is cleared in
        // the same copy; EraseRect then remembers the new place.
        const QRect area = s->EraseRect.united(s->DrawRect);
        s->EraseRect = s->DrawRect;
        s->NeedShow = false;
        if (FCopy && !area.isEmpty())
            FCopy(area);
    }
}

void TSpriteList::RemoveSprite(TSprite *aSprite)
{
    const auto at = std::find_if(FSprites.begin(), FSprites.end(), [aSprite](const auto &s) { return s.get() == aSprite; });
    if (at == FSprites.end())
        return;
    const QRect area = aSprite->EraseRect.united(aSprite->DrawRect);
    if (FDragging == aSprite->Target)
        FDragging = nullptr;
    FSprites.erase(at);
    if (FSprites.empty()) {
        Stop();
        return;
    }
    restore(FTemp, FBack, area);
    if (FCopy)
        FCopy(area);
}

void TSpriteList::StartDrag(TMetaPage &aPage, TCommonObj &aObj, const QSize &aSize)
{
    Start(aPage, aObj, aSize);
    FDragging = &aObj;
}

void TSpriteList::EndDrag(TCommonObj &aObj)
{
    RemoveSprite(SpriteOf(&aObj));
    // Once the object is no longer a sprite, the background is repainted with it included at its
    // final place.
    if (Active())
        RePaintBack(aObj);
}

void TSpriteList::RePaintBack(TCommonObj &aObj)
{
    if (!Active())
        return;
    // The whole background is repainted, but FTemp is refreshed only in the object's area, where
    // overlapping sprites are drawn again on top.
    PaintBack();
    const QRect area = grown(aObj.BoundsRect());
    restore(FTemp, FBack, area);
    for (const auto &s : FSprites)
        if (s->DrawRect.intersects(area)) {
            DrawTo(*s);
            DrawFront(*s);
        }
    if (FCopy)
        FCopy(area.intersected(FTemp.rect()));
}

void TSpriteList::ExchangeSprite(TCommonObj &aNew, TCommonObj &aOld)
{
    if (!Active())
        return;
    Watch(&aNew);
    const auto listed = std::find(FList.begin(), FList.end(), &aOld);
    // The sprite keeps its place and takes the new target; its FList slot is kept only at equal
    // priority, otherwise the new object goes to the end, in front of everything.
    if (TSprite *sprite = SpriteOf(&aOld)) {
        restore(FTemp, FBack, sprite->DrawRect);
        sprite->Target = &aNew;
        sprite->NeedShow = true;
        if (listed != FList.end() && aNew.Param.Priority == aOld.Param.Priority)
            *listed = &aNew;
        else {
            if (listed != FList.end())
                FList.erase(listed);
            FList.push_back(&aNew);
        }
        DrawTo(*sprite);
        DrawFront(*sprite);
        return;
    }
    // An object that was not a sprite goes to the end of FList and starts as a new sprite on the
    // current page.
    if (listed != FList.end())
        FList.erase(listed);
    FList.push_back(&aNew);
    if (FPage)
        Start(*FPage, aNew, FBack.size());
}

bool TSpriteList::AddToBack(TCommonObj &aObj, bool aForce)
{
    if (!Active())
        return false;
    const bool listed = std::find(FList.begin(), FList.end(), &aObj) != FList.end();
    if (!listed && aForce) {
        FList.push_back(&aObj);
        Watch(&aObj);
    }
    {
        // Painted onto the background without a clip; FTemp and the screen are refreshed only for
        // an object already listed.
        QPainter p(&FBack);
        TCanvas canvas(p);
        aObj.Paint(canvas);
    }
    if (listed) {
        const QRect area = grown(aObj.BoundsRect()).intersected(FTemp.rect());
        restore(FTemp, FBack, area);
        if (FCopy && !area.isEmpty())
            FCopy(area);
    }
    return listed || aForce;
}

void TSpriteList::Invalidate(TCommonObj &aObj, bool aForce)
{
    if (!Active())
        return;
    const QRect area = grown(aObj.BoundsRect()).intersected(FTemp.rect());
    // aForce paints a hidden object once, directly onto FTemp, and then puts its visibility back;
    // the area is copied on either way.
    if (aObj.GetVisible() || aForce) {
        const bool visible = aObj.GetVisible();
        aObj.SetVisible(true);
        QPainter p(&FTemp);
        p.setClipRect(area);
        TCanvas canvas(p);
        aObj.Paint(canvas);
        aObj.SetVisible(visible);
    }
    if (FCopy && !area.isEmpty())
        FCopy(area);
}

void TSpriteList::PaintAnimateCanvas()
{
    if (Active() && FCopy)
        FCopy(FTemp.rect());
}

void TSpriteList::Stop()
{
    // OnStopped runs last, with every list and image already empty.
    FTicks->Stop();
    FSprites.clear();
    FList.clear();
    UnwatchAll();
    FBack = QImage();
    FTemp = QImage();
    FPage = nullptr;
    FDragging = nullptr;
    if (OnStopped)
        OnStopped();
}

} // namespace mirtas
