/*
 * Keeps the handle list of one selected object and the clip rectangle that is the union of their
 * screen rectangles. CreateGrab builds the handles, reusing any whose class still fits their grab
 * type, and sets each one's tag, colour, relative rectangle and position. Refresh and
 * SetGrabBounds move handles that already exist. SetClipRect must run after positions change,
 * because Invalidate asks the view to repaint FClipRect as it stands. The author set also draws
 * link lines, and the lesson sets draw and hit only handles marked gmShow. Forget clears every
 * reference to a destroyed object.
 */
#include "interact/GripGrabs.h"

#include "interact/Adsorb.h"
#include "interact/PageView.h"
#include "model/AbObjPool.h"
#include "model/CommonObj.h"
#include "model/CustomCompo.h"
#include "model/Link.h"
#include "model/ObjInfo.h"

#include <cmath>
#include <typeinfo>

namespace mirtas {

namespace {

// Objects whose handle description is empty get one frame instead.
bool hasNoHandles(const TCommonObj &aObj)
{
    // An object has no handles when it lacks grab info, when that info is empty, or when
    // Param.Grabs is zero or negative.
    return !aObj.GrabInfo() || aObj.GrabInfo()->Count() <= 0 || aObj.Param.Grabs <= 0;
}

bool isPage(const TCommonObj &aObj) { return inSet(aObj.GetObjInfo().FormType, otPage); }

// The handle for grab type aForm at a place now held by aOld (may be none):
// aOld itself when its class fits, else a new handle.
std::unique_ptr<TGrab> fitGrab(TCommonObj &aObj, TGrabType aForm, std::unique_ptr<TGrab> aOld)
{
    // The match is exact through typeid, so a subclass of the wanted kind is not reused.
    auto keepIf = [&aOld](const std::type_info &aClass) { return aOld && typeid(*aOld) == aClass; };
    switch (aForm) {
    case gfOwn:
        // Owner handles are always made new; the old handle passed in is destroyed when aOld goes
        // out of scope.
        return std::make_unique<TOwnerGrab>(aObj);
    case gfFrame:
        if (keepIf(typeid(TActionGrab)))
            return aOld;
        return std::make_unique<TActionGrab>(aObj);
    case gfCircle:
        if (keepIf(typeid(TCircleGrab)))
            return aOld;
        return std::make_unique<TCircleGrab>();
    case gfCross:
        if (keepIf(typeid(TCrossGrab)))
            return aOld;
        return std::make_unique<TCrossGrab>();
    default: // gfNon, gfRect, gfCustom, gfCenter and unknown kinds
        if (keepIf(typeid(TRectGrab)))
            return aOld;
        return std::make_unique<TRectGrab>();
    }
}

void drawLinkLine(TCommonObj &aObj, TCanvas &aCanvas, QRect &aClip)
{
    TLink *link = aObj.GetLink();
    // A link line is drawn only when a linked object exists. The rectangle it returns widens
    // aClip.
    if (link && aObj.LinkedObj())
        aClip = aClip.united(link->DrawLinkLine(aCanvas, aClip));
}

} // namespace

const TColor TGripGrabs::kGrabColors[9] = {clRed,  clBlue,   clGreen, clPurple, clOlive,
                                           clTeal, clMaroon, clAqua,  clBlack};

TGripGrabs::TGripGrabs(IPageView *aView, TSysMode aMode) : FSysMode(aMode), FView(aView) {}

TGripGrabs::~TGripGrabs() = default;

void TGripGrabs::SetOwnObj(TCommonObj *aValue)
{
    FObj = aValue;
    FActiveGrab = nullptr;
}

QRect TGripGrabs::HandleRect() const
{
    // Lesson sets use 13 × 13 handles (-6..6 around the point) unless SmallGrabs is on; every
    // other case uses 7 × 7.
    if (FSysMode == smExec && !SmallGrabs())
        return QRect(-6, -6, 13, 13);
    return QRect(-3, -3, 7, 7);
}

void TGripGrabs::CreateGrab(TCommonObj *aObj, const TGrabRect &aRect, bool aTransparent)
{
    FVisible = true;
    if (aObj != FObj)
        FActiveGrab = nullptr;
    FObj = aObj;
    // A null object leaves an empty list and an empty clip rectangle.
    if (!FObj) {
        ClearGrab();
        SetClipRect();
        return;
    }

    if (hasNoHandles(*FObj)) {
        // A page is never framed; anything else gets one frame of its bounds.
        ClearGrab();
        if (!isPage(*FObj))
            FObjGrabs.push_back(std::make_unique<TActionGrab>(*FObj));
        SetClipRect();
        return;
    }

    const QRect handleRect = HandleRect();
    // An empty position list returns at once, keeping the old handles, clip rectangle and
    // visibility.
    if (aRect.empty())
        return;
    // A lone frame left from a handle-less state is dropped before real handles are built.
    if (!FObjGrabs.empty() && typeid(*FObjGrabs.front()) == typeid(TActionGrab))
        ClearGrab();

    const std::size_t count = aRect.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<TGrab> old = i < FObjGrabs.size() ? std::move(FObjGrabs[i]) : nullptr;
        TGrab *const oldPtr = old.get();
        std::unique_ptr<TGrab> grab = fitGrab(*FObj, FObj->GetGrabForm(int(i)), std::move(old));
        // When slot i's handle is replaced and was the active one, the pointer would dangle, so it
        // is cleared.
        if (oldPtr && grab.get() != oldPtr && FActiveGrab == oldPtr)
            FActiveGrab = nullptr;
        if (i < FObjGrabs.size())
            FObjGrabs[i] = std::move(grab);
        else
            FObjGrabs.push_back(std::move(grab));
    }
    // Handles past count are destroyed by the resize below; an active one among them is forgotten
    // first.
    for (std::size_t i = count; i < FObjGrabs.size(); ++i)
        if (FObjGrabs[i].get() == FActiveGrab)
            FActiveGrab = nullptr;
    FObjGrabs.resize(count);

    // Form, mode and cursor come from the grab info only for IRepresent objects. Otherwise a
    // reused handle keeps its old values and a new one keeps the defaults.
    const TGrabInfo *info = FObj->AsRepresent() ? FObj->GrabInfo() : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        TGrab &grab = *FObjGrabs[i];
        const int id = int(i);
        grab.FTag = id;
        grab.FGrabRect = handleRect;
        grab.FLessonHit = FSysMode == smExec;
        // FGrabRect is set before SetPos, so the screen rectangle uses the new handle size.
        grab.SetPos(aRect[i]);
        grab.FColor = GetGrabColor(id);
        if (info) {
            grab.FForm = info->GetGrabForm(id);
            grab.FMode = info->GetGrabMode(id);
            const int cursor = info->GetCursor(id);
            grab.FCursor = cursor != 0 ? TCursor(cursor) : crCross;
        }
        // While a handle is active, the outline-or-filled state that SetActiveGrab chose is kept.
        if (!FActiveGrab)
            grab.FTransparent = aTransparent;
    }
    SetClipRect();
    Show();
}

void TGripGrabs::Show()
{
    FVisible = true;
    Invalidate(false);
}

TGrab *TGripGrabs::NearGrab(int X, int Y, double aRange)
{
    TGrab *best = nullptr;
    // Only handles strictly closer than aRange count. The scan runs backwards with a strict <, so
    // on a tie the later handle found first stays. Example: handles 0 and 2 both 4 pixels away,
    // range 10: handle 2 is returned.
    double bestDist = aRange;
    for (auto it = FObjGrabs.rbegin(); it != FObjGrabs.rend(); ++it) {
        const TRealPoint &p = (*it)->FPos;
        const double d = std::hypot(p.rx - X, p.ry - Y);
        if (d < bestDist) {
            bestDist = d;
            best = it->get();
        }
    }
    return best;
}

TGrab *TGripGrabs::PtInGrab(int X, int Y)
{
    // Later handles are drawn over earlier ones, so they are tested first.
    for (auto it = FObjGrabs.rbegin(); it != FObjGrabs.rend(); ++it)
        if ((*it)->PtInGrab(X, Y))
            return it->get();
    return nullptr;
}

void TGripGrabs::Clear()
{
    FObj = nullptr;
    FActiveGrab = nullptr;
    FVisible = false;
    // FClipRect still holds the old handles' area, so that area is erased.
    Invalidate(true);
}

void TGripGrabs::ClearGrab()
{
    FActiveGrab = nullptr;
    // The clip rectangle is left as it was; callers recompute it with SetClipRect.
    FObjGrabs.clear();
}

void TGripGrabs::SetGrabBounds(const TGrabRect &pRect)
{
    // Only the shorter of the two lists is applied; extra positions or handles are ignored.
    const std::size_t n = std::min(pRect.size(), FObjGrabs.size());
    for (std::size_t i = 0; i < n; ++i)
        FObjGrabs[i]->SetPos(pRect[i]);
}

TGrabRect TGripGrabs::GrabBounds() const
{
    TGrabRect r;
    r.reserve(FObjGrabs.size());
    for (const auto &g : FObjGrabs)
        r.push_back(g->FPos);
    return r;
}

void TGripGrabs::SetClipRect()
{
    QRect clip;
    // Uniting with an empty QRect yields the other rectangle, so the union starts from the first
    // handle.
    for (const auto &g : FObjGrabs)
        clip = clip.united(g->FBoundsRect);
    FClipRect = clip;
}

void TGripGrabs::Refresh()
{
    if (!FObj)
        return;
    TGrabRect positions;
    const IRepresent *repre = FObj->AsRepresent();
    // The frame of an object without handles stays centred on the object.
    if (repre && !hasNoHandles(*FObj))
        repre->PolygonToGrab(positions);
    else
        positions.push_back(FObj->BCenter());
    // The area is erased before the move, and Show then repaints the new area, so no stale handles
    // remain.
    Invalidate(true); // where the handles were
    SetGrabBounds(positions);
    SetClipRect();
    Show();
}

void TGripGrabs::HideGrab()
{
    if (!FVisible)
        return;
    FVisible = false;
    Invalidate(true);
}

void TGripGrabs::Invalidate(bool aEraseBack)
{
    if (FView)
        FView->InvalidateRect(FClipRect, aEraseBack);
}

TGrab *TGripGrabs::GetGrab(int aNo) const
{
    // Out-of-range numbers, including -1, yield null.
    return aNo >= 0 && aNo < GetCount() ? FObjGrabs[std::size_t(aNo)].get() : nullptr;
}

TColor TGripGrabs::GetGrabColor(int pNo) const
{
    // C++ % keeps the sign, so -1 % 9 is -1, which is shifted to 8 (clBlack). Handle 10 gives 1
    // (clBlue).
    const int i = pNo % 9;
    return kGrabColors[i < 0 ? i + 9 : i];
}

void TGripGrabs::SetActiveGrab(TGrab *aValue)
{
    FActiveGrab = aValue;
    for (const auto &g : FObjGrabs)
        g->FTransparent = aValue != nullptr;
    if (aValue)
        aValue->FTransparent = false;
    if (FVisible)
        Invalidate(false);
}

void TGripGrabs::Paint(TCanvas &aCanvas)
{
    if (FVisible)
        DrawGrabs(aCanvas);
}

void TGripGrabs::Forget(const TCommonObj *aObj)
{
    if (!aObj)
        return;
    // Owner handles hold their own object pointer, so they are checked too.
    bool held = aObj == FObj;
    for (const auto &g : FObjGrabs)
        if (const auto *own = dynamic_cast<const TOwnerGrab *>(g.get()); own && own->Obj() == aObj)
            held = true;
    if (!held)
        return;
    // The object may be half destroyed: only our own state is touched.
    FObj = nullptr;
    FVisible = false;
    Invalidate(true);
    ClearGrab();
}

// ---- TGrabs ----

void TGrabs::DrawGrabs(TCanvas &aCanvas)
{
    for (const auto &g : FObjGrabs)
        g->Draw(aCanvas);
}

// ---- TAuthorGrabs ----

TAuthorGrabs::TAuthorGrabs(IPageView *aView, TSysMode aMode, TMakeInfo2 *aInfo) : TGrabs(aView, aMode)
{
    FAdsorb = std::make_unique<TAdsorbDe>(aInfo);
}

void TAuthorGrabs::CreateGrab(TCommonObj *aObj, const TGrabRect &aRect, bool aTransparent)
{
    // The old handle area is erased, then the new one is painted.
    Invalidate(true);
    TGrabs::CreateGrab(aObj, aRect, aTransparent);
    Invalidate(false);
}

void TAuthorGrabs::DrawGrabs(TCanvas &aCanvas)
{
    TGrabs::DrawGrabs(aCanvas);
    if (!FObj)
        return;
    const QRect before = FClipRect;
    if (FObj->GetLink() && FObj->LinkedObj()) {
        drawLinkLine(*FObj, aCanvas, FClipRect);
    } else if (TCustomCompo *compo = FObj->AsCompo();
               compo && inSet(FObj->GetObjInfo().FormType, otText)) {
        for (TCommonObj *child : compo->Objs())
            drawLinkLine(*child, aCanvas, FClipRect);
    }
    // The handles are drawn while the page paints: only an area the link
    // lines newly cover is asked for again, so painting settles at once.
    if (FClipRect != before)
        Invalidate(false);
}

// ---- TExGrabs ----

TExGrabs::TExGrabs(IPageView *aView, TSysMode aMode, TMakeInfo2 *aInfo) : TGrabs(aView, aMode)
{
    FAdsorb = std::make_unique<TAdsorbEx>(aInfo);
}

void TExGrabs::DrawGrabs(TCanvas &aCanvas)
{
    for (const auto &g : FObjGrabs)
        if (g->FMode & grabMode(gmShow))
            g->Draw(aCanvas);
}

TGrab *TExGrabs::PtInGrab(int X, int Y)
{
    for (auto it = FObjGrabs.rbegin(); it != FObjGrabs.rend(); ++it)
        if (((*it)->FMode & grabMode(gmShow)) && (*it)->PtInGrab(X, Y))
            return it->get();
    return nullptr;
}

// Bypasses the gmShow filter, so hidden handles can be hit.
TGrab *TExGrabs::PtInGrab2(int X, int Y) { return TGripGrabs::PtInGrab(X, Y); }

void TExGrabs::Show()
{
    // A hidden lesson set stays hidden; only a visible one repaints.
    if (FVisible)
        TGrabs::Show();
}

void TExGrabs::SetOwnObj(TCommonObj *aValue)
{
    // Setting the same object again keeps the active handle.
    if (aValue != FObj)
        TGrabs::SetOwnObj(aValue);
}

bool TExGrabs::NearGrab(TCommonObj *aObj, int X, int Y, double aRange)
{
    const IRepresent *repre = aObj ? aObj->AsRepresent() : nullptr;
    if (!repre)
        return false;
    TGrabRect positions;
    repre->PolygonToGrab(positions);
    // Only the first Param.Grabs positions count, and a negative value counts as zero.
    const std::size_t count = std::min(positions.size(), std::size_t(std::max(aObj->Param.Grabs, 0)));
    positions.resize(count);
    if (const IOwnGrab *own = aObj->AsOwnGrab())
        for (int i = int(count) - 1; i >= 0; --i)
            if (own->PtInOwnGrab(i, QPoint(X, Y)))
                return true;
    for (const TRealPoint &p : positions)
        if (std::hypot(p.rx - X, p.ry - Y) < aRange)
            return true;
    return false;
}

// ---- TMultiObjExGrabs ----

void TMultiObjExGrabs::DrawGrabs(TCanvas &aCanvas) { TGrabs::DrawGrabs(aCanvas); }

void TMultiObjExGrabs::Show()
{
    if (FObj && FObj->GetVisible())
        TGrabs::Show();
}

} // namespace mirtas
