// The lesson page: laid out at the window's zoom when opened, the free page
// area as a page-turning action's button, partial repaints, and the group
// members dragged along with an object.
#include "model/DisplayNames.h"
#include "model/KvIterator.h"
#include "model/Link.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"

#include <QPainter>
#include <algorithm>

namespace mirtas {

// The window's zoom is applied to the common page (Page0) first and then to this page, both before
// TMetaPage::Open lays the page out. Without SysInfo, neither page is rezoomed. FOpen済 is set only
// after the base Open returns.
void TExecPage::Open(int aPNo)
{
    if (const TSysInfo *sys = Info().SysInfo()) {
        if (TMetaPage *common = Page0())
            common->ZoomShow(sys->Zoom());
        ZoomShow(sys->Zoom());
    }
    TMetaPage::Open(aPNo);
    FOpen済 = true;
}

TCommonObj *TExecPage::Search(const TRealPoint &aPos, TSearch aKind)
{
    // An object under the point always wins. Only when nothing is hit does the page fall back to
    // the free-area page-turning action.
    if (TCommonObj *hit = TMetaPage::Search(aPos, aKind))
        return hit;
    const TAbObjPool &pool = Objs();
    // The pool is scanned from its last index down, so the topmost match is returned. A match is
    // an action object whose kinds hold awPage and that no object in the page links to. The
    // position aPos plays no part in this fallback.
    for (int i = pool.Count() - 1; i >= 0; --i) {
        TCommonObj *obj = pool.GetParts(i);
        if (inSet(obj->GetObjInfo().FormType, otAction) && inSet(obj->Param.ActType, awPage)
            && !TLinkIterator(*this, *obj)->HasNext())
            return obj;
    }
    return nullptr;
}

void TExecPage::Update(TCanvas &aCanvas, const QRect &aRect)
{
    // An empty rectangle paints nothing. The clip is intersected with any clip already set.
    // save/restore keeps the clip from reaching later painting on the same painter.
    if (aRect.isEmpty())
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.setClipRect(aRect, Qt::IntersectClip);
    Paint(aCanvas);
    painter.restore();
}

// Collects the members of every atDrag group that lists aSelf among its targets. aSelf itself is
// included if it is visible and representable. Returns how many members were newly appended.
// Example: an empty list, with two groups both holding A and B, gives 2, because the second
// group's members are already listed.
int TExecPage::GetColleague(const TCommonObj &aSelf, TObjList &aMembers) const
{
    int added = 0;
    for (const TCommonObj *obj : Objs()) {
        const TLink *members = obj->GetLink();
        if (!members || obj->GetObjInfo().Name != names::Group || !inSet(obj->Param.ActType, atDrag))
            continue;
        bool listed = false;
        for (int i = 0; i < members->LinkCount() && !listed; ++i)
            listed = members->GetLink(i) == &aSelf;
        if (!listed)
            continue;
        for (int i = 0; i < members->LinkCount(); ++i) {
            TCommonObj *member = members->GetLink(i);
            if (!member || !member->AsRepresent() || !member->GetVisible())
                continue;
            if (std::find(aMembers.begin(), aMembers.end(), member) != aMembers.end())
                continue;
            aMembers.push_back(member);
            ++added;
        }
    }
    return added;
}

} // namespace mirtas
