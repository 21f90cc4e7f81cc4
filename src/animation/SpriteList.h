#pragma once
// The sprite compositor of a lesson page: the still page is kept in a
// background image, and only what moves (a dragged object, an animation's
// moving copy) is drawn again, into a frame composed over that background.
// A paint tick (every 16 ms) hands the union of each sprite's old and new
// area to the page widget; a move that comes before the last frame was
// shown is dropped, which keeps drawing and showing in step.
#include "animation/TickSource.h"
#include "model/ModelHooks.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

namespace mirtas {

class TCommonObj;
class TMetaPage;

// One moving object.
class TSprite {
public:
    explicit TSprite(TCommonObj &aTarget, int aIndex) : Target(&aTarget), Index(aIndex) {}
    TCommonObj *Target;
    int Index;        // its place in the page's drawing order when it started
    QRect EraseRect;  // the area shown last time
    QRect DrawRect;   // the area drawn now
    bool NeedShow = false;
};

class TSpriteList : private IObjWatcher {
public:
    static constexpr int kPaintInterval = 16;

    // aTicks: the paint tick's source. aCopy: copies a rectangle of Frame()
    // to the screen. aSize: the page widget's size.
    TSpriteList(std::unique_ptr<ITickSource> aTicks, std::function<void(const QRect &)> aCopy);
    ~TSpriteList() override;
    TSpriteList(const TSpriteList &) = delete;
    TSpriteList &operator=(const TSpriteList &) = delete;

    // Adds aObj of aPage as a sprite; the first one builds the background
    // (the page without aObj) and starts the paint tick.
    TSprite *Start(TMetaPage &aPage, TCommonObj &aObj, const QSize &aSize);
    bool Active() const { return FTicks->Running(); }
    TSprite *SpriteOf(const TCommonObj *aObj) const;
    // The sprite's object moved: the frame is composed again (unless the
    // last one is still waiting to be shown).
    bool MoveSprite(TSprite *aSprite);
    // The sprite goes, its area restored from the background; with none
    // left the compositor stops and frees its images.
    void RemoveSprite(TSprite *aSprite);
    // A drag: the object becomes a sprite / is painted back into the page.
    void StartDrag(TMetaPage &aPage, TCommonObj &aObj, const QSize &aSize);
    void EndDrag(TCommonObj &aObj);
    TCommonObj *Dragging() const { return FDragging; }
    // An object changed under the sprites: painted into the background again.
    void RePaintBack(TCommonObj &aObj);
    // aNew moves in aOld's place (an animation's moving copy taking over):
    // aOld's sprite takes aNew as its target, or aNew becomes a sprite.
    void ExchangeSprite(TCommonObj &aNew, TCommonObj &aOld);
    // Paints aObj into the background (listing it when aForce); its area is
    // shown again when it was listed already. Whether it is listed.
    bool AddToBack(TCommonObj &aObj, bool aForce);
    // Paints aObj into the frame (when shown, or when aForce) and shows its area.
    void Invalidate(TCommonObj &aObj, bool aForce);
    // The whole frame goes to the screen.
    void PaintAnimateCanvas();

    // One paint tick, as the tick source delivers it.
    void PaintTick();
    // Stops, frees both images; the widget repaints the page itself.
    void Stop();

    const QImage &Background() const { return FBack; }
    const QImage &Frame() const { return FTemp; }
    const std::vector<std::unique_ptr<TSprite>> &Sprites() const { return FSprites; }
    std::function<void()> OnStopped;

    // The blend of a painted object with transparency aPercent over what
    // lies under it, per colour channel: drawn + (t·256 div 100)·(under −
    // drawn) div 256, with an arithmetic shift.
    static QRgb Blend(QRgb aDrawn, QRgb aUnder, int aPercent);

private:
    // The page without the moving objects into the background, within aClip
    // (the whole image when empty).
    void PaintBack(const QRect &aClip = QRect());
    void DrawTo(TSprite &aSprite);
    void DrawFront(TSprite &aSprite);
    // Whether a lies below b in the drawing order.
    static bool Below(const TSprite &a, const TSprite &b);
    // An object freed while the compositor runs: its sprite goes, and it
    // leaves the display list.
    void ObjectGone(const TCommonObj *aObj) override;
    void Watch(TCommonObj *aObj);
    void UnwatchAll();
    std::vector<TCommonObj *> FWatched;

    std::unique_ptr<ITickSource> FTicks;
    std::function<void(const QRect &)> FCopy;
    TMetaPage *FPage = nullptr;
    QImage FBack;
    QImage FTemp;
    std::vector<TCommonObj *> FList; // the shown objects of the page, in drawing order
    std::vector<std::unique_ptr<TSprite>> FSprites;
    TCommonObj *FDragging = nullptr;
};

} // namespace mirtas
