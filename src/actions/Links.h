#pragma once
// Link holders: what an object points at. An action points at the object it
// changes, a drawable object at the action a click runs. A holder never owns
// its targets: it keeps plain pointers and drops one as soon as its object
// is destroyed (it watches each of its targets).
#include "model/CommonObj.h"
#include "model/Link.h"
#include "model/ModelHooks.h"

#include <QPoint>

namespace mirtas {

// The holders with targets of their own (all but the null holder).
class TConcretaLink : public TLink, private IObjWatcher {
public:
    explicit TConcretaLink(TCommonObj &aSelf);
    ~TConcretaLink() override;
    // Each target knows its holder: a copy would not be known.
    TConcretaLink(const TConcretaLink &) = delete;
    TConcretaLink &operator=(const TConcretaLink &) = delete;

    TCommonObj &Self() const { return FSelf; }

    // The id-th target; none outside 0 .. LinkCount() - 1.
    TCommonObj *GetLink(int aId) const override;
    int LinkCount() const override { return int(FTargets.size()); }
    // Whether there is any target.
    bool IsLinked() const override { return !FTargets.empty(); }
    // Whether aObj is a target, or a container holding one.
    virtual bool IsLinked(const TCommonObj *aObj) const;
    // The only target of a single holder, the last of a multi holder.
    TCommonObj *LastLink() const { return FTargets.empty() ? nullptr : FTargets.back(); }
    // What the owner's LinkedObj writes.
    virtual void PutLink(TCommonObj *aObj) = 0;
    const TObjList &Targets() const { return FTargets; }

    // The free end of the rubber line while the teacher drags a link; the
    // interaction paints the line itself.
    void DragLinkLine(double aX, double aY) override;
    QPoint LinkPos() const { return FLinkPos; }

    // Arrows from the owner to each target and on along the targets' own
    // links; returns the area painted (aClipRect included). Nothing while
    // this holder's arrows are already being drawn.
    QRect DrawLinkLine(TCanvas &aCanvas, const QRect &aClipRect) override;

protected:
    // Whether aContainer is a composite that holds aTarget.
    static bool Holds(const TCommonObj *aContainer, const TCommonObj *aTarget);
    void InsertTarget(int aAt, TCommonObj *aObj);
    void ReplaceTarget(int aAt, TCommonObj *aObj);
    void EraseTarget(int aAt);
    void ClearTargets();

private:
    // No drawing of arrows visits more holders than this, however the
    // links are arranged.
    static constexpr int kMaxDrawnHolders = 1000;

    // DrawLinkLine with the number of holders the drawing may still visit.
    QRect DrawArrows(TCanvas &aCanvas, const QRect &aClipRect, int &aBudget);
    void ObjectGone(const TCommonObj *aObj) override;

    TCommonObj &FSelf;
    TObjList FTargets; // each entry registered once with its object
    QPoint FLinkPos{-1, -1};
};

// Zero or one target.
class TSingleLink : public TConcretaLink {
public:
    using TConcretaLink::TConcretaLink;
    using TConcretaLink::IsLinked;

    // Any id sets the target; none clears it.
    void SetLink(int aId, TCommonObj *aValue) override;
    // A new target replaces the old one; none clears it.
    void PutLink(TCommonObj *aObj) override;
    bool IsLinked(const TCommonObj *aObj) const override;
    // aObj is not none and the holder is empty or already points at it.
    bool CanLink(TCommonObj *aObj) const override;
    // The teacher's click: the current target (or a container holding it)
    // is unlinked; an empty holder takes aObj when CanLink allows it (true);
    // an occupied holder is never overwritten. Otherwise answers CanLink.
    bool DoLink(TCommonObj *aObj) override;
    void AddLink(TCommonObj *aObj) override { PutLink(aObj); }
    // Clears the target when aObj is it or a container holding it.
    void RemoveLink(TCommonObj *aObj) override;
};

// Any number of targets, kept by layer, then priority (equal keys in the
// order they were linked).
class TMultiLink : public TConcretaLink {
public:
    using TConcretaLink::TConcretaLink;
    using TConcretaLink::IsLinked;

    bool IsMultiLink() const override { return true; }
    // Negative ids are ignored; below the count aValue goes in at aId,
    // otherwise at the end. An object already linked is not added twice.
    void SetLink(int aId, TCommonObj *aValue) override;
    void PutLink(TCommonObj *aObj) override { AddLink(aObj); }
    bool IsLinked(const TCommonObj *aObj) const override;
    // Any object.
    bool CanLink(TCommonObj *aObj) const override { return aObj != nullptr; }
    // Toggles aObj when CanLink allows it; true when it is linked now.
    bool DoLink(TCommonObj *aObj) override;
    // In key order, unless already linked.
    void AddLink(TCommonObj *aObj) override;
    // aObj, or, when it is a container, the first target it holds.
    void RemoveLink(TCommonObj *aObj) override;
};

// For classes that cannot link: every question answers none, every change
// is ignored.
class TNullLink : public TLink {
public:
    TCommonObj *GetLink(int) const override { return nullptr; }
    void SetLink(int, TCommonObj *) override {}
    bool IsLinked() const override { return false; }
    bool CanLink(TCommonObj *) const override { return false; }
    bool DoLink(TCommonObj *) override { return false; }
    void DragLinkLine(double, double) override {}
    void AddLink(TCommonObj *) override {}
    void RemoveLink(TCommonObj *) override {}
    QRect DrawLinkLine(TCanvas &, const QRect &) override { return {}; }
    int LinkCount() const override { return 0; }
};

// The target of a single-link action: anything but an action object or a
// class of its own kind (awCustom).
class TActLink : public TSingleLink {
public:
    using TSingleLink::TSingleLink;
    bool CanLink(TCommonObj *aObj) const override;
};

// The target of the general action: an object that can be shown, a group,
// a conductor, a distributor, an original input, or a tray.
class TFor_ActLink : public TActLink {
public:
    using TActLink::TActLink;
    bool CanLink(TCommonObj *aObj) const override;
};

// The target of a container action: a simple object that can be shown.
class TContnrLink : public TSingleLink {
public:
    using TSingleLink::TSingleLink;
    bool CanLink(TCommonObj *aObj) const override;
};

// The click link of every drawable object: it points at the action (or
// other machinery that cannot be shown) a click runs in a lesson, and keeps
// the owner's atAction kind in step: linked to an action, the owner is
// clickable; unlinked, it is not, and its stored click id is -1.
class TDrawLink : public TSingleLink {
public:
    using TSingleLink::TSingleLink;

    // The single-holder rule, for classes that cannot be shown.
    bool CanLink(TCommonObj *aObj) const override;
    // On the current target: unlinks (false). On an empty holder: links,
    // and the owner gains atAction when aObj is an action or a class that
    // runs something (true). An occupied holder is left as it is (false).
    bool DoLink(TCommonObj *aObj) override;
    // As the single holder, then the owner's click id becomes -1 and it
    // loses atAction.
    void RemoveLink(TCommonObj *aObj) override;
    // What a click runs.
    TCommonObj *ClickAct() const { return LastLink(); }
};

} // namespace mirtas
