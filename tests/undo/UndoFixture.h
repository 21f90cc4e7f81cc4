#pragma once
// A page of rectangles in a fresh context, with the authoring history on it.
// Every rectangle carries a small link holder of the tests' own: a single
// target, or several in order for the objects named in multiIds. Holders
// drop a target that is destroyed, as the program's own do.
#include "figures/FigureFixture.h"

#include "figures/Rectangles.h"
#include "model/AuthorBook.h"
#include "model/Link.h"
#include "model/MetaPage.h"
#include "undo/AbUndo.h"

#include <algorithm>
#include <set>

namespace mirtas::test {

class TTestLink final : public TLink, private IObjWatcher {
public:
    TTestLink(TCommonObj &aOwner, const std::set<std::int64_t> &aMultiIds, const bool &aClearOnGone)
        : FOwner(aOwner), FMultiIds(aMultiIds), FClearOnGone(aClearOnGone)
    {
        FOwner.Info().AddWatcher(this);
    }
    ~TTestLink() override { FOwner.Info().RemoveWatcher(this); }

    TCommonObj *GetLink(int aId) const override
    {
        if (!IsMultiLink())
            aId = 0;
        return aId >= 0 && aId < LinkCount() ? Targets[size_t(aId)] : nullptr;
    }
    void SetLink(int aId, TCommonObj *aValue) override
    {
        if (!IsMultiLink()) {
            Targets.clear();
            if (aValue)
                Targets.push_back(aValue);
        } else if (aValue && aId >= 0) {
            Targets.insert(Targets.begin() + std::min<int>(aId, LinkCount()), aValue);
        }
    }
    bool IsLinked() const override { return !Targets.empty(); }
    bool CanLink(TCommonObj *aObj) const override { return aObj && aObj != &FOwner; }
    // The teacher's toggle: a target is let go, another taken (a single
    // holder that is occupied refuses).
    bool DoLink(TCommonObj *aObj) override
    {
        if (!CanLink(aObj))
            return false;
        if (holds(aObj)) {
            RemoveLink(aObj);
            return false;
        }
        if (!IsMultiLink() && IsLinked())
            return false;
        Targets.push_back(aObj);
        return true;
    }
    void DragLinkLine(double, double) override {}
    void AddLink(TCommonObj *aObj) override
    {
        if (aObj && !holds(aObj))
            Targets.push_back(aObj);
    }
    void RemoveLink(TCommonObj *aObj) override { std::erase(Targets, aObj); }
    QRect DrawLinkLine(TCanvas &, const QRect &) override { return {}; }
    int LinkCount() const override { return int(Targets.size()); }
    bool IsMultiLink() const override { return FMultiIds.contains(FOwner.Id()); }

    std::vector<TCommonObj *> Targets;

private:
    bool holds(const TCommonObj *aObj) const { return std::find(Targets.begin(), Targets.end(), aObj) != Targets.end(); }
    void ObjectGone(const TCommonObj *aObj) override
    {
        if (FClearOnGone)
            std::erase(Targets, aObj);
    }

    TCommonObj &FOwner;
    const std::set<std::int64_t> &FMultiIds;
    const bool &FClearOnGone;
};

class UndoTest : public FigureTest {
protected:
    UndoTest()
    {
        info().MakeDrawLink = [this](TCommonObj &aOwner) {
            return std::make_unique<TTestLink>(aOwner, multiIds, clearOnGone);
        };
        ctx->AuthorBook().NewPageCreate(QStringLiteral("/tmp/x.kvm2"));
        page = ctx->AuthorBook().Pages(1);
        undo = std::make_unique<TAbUndo>(info());
        undo->SetWorkPage(page);
    }
    ~UndoTest() override
    {
        // The holders refer to this fixture: the book goes before it does.
        undo.reset();
        ctx.reset();
    }

    // A rectangle (132 × 66) at (x, y) on the page.
    TRectangle *place(double x = 0, double y = 0, std::int32_t aPriority = 0)
    {
        auto r = make<TRectangle>();
        r->Move({x, y});
        r->Maker()->SetCenter();
        r->Param.Priority = aPriority;
        return static_cast<TRectangle *>(page->AddObj(std::move(r)));
    }
    // A rectangle whose holder keeps several targets.
    TRectangle *placeMulti(double x = 0, double y = 0)
    {
        TRectangle *r = place(x, y);
        multiIds.insert(r->Id());
        return r;
    }
    static TTestLink &linkOf(const TCommonObj &aObj) { return static_cast<TTestLink &>(*aObj.GetLink()); }
    static std::vector<std::int64_t> targetIds(const TCommonObj &aObj)
    {
        std::vector<std::int64_t> ids;
        for (const TCommonObj *t : linkOf(aObj).Targets)
            ids.push_back(t->Id());
        return ids;
    }
    // The ids of the page's objects in drawing order.
    std::vector<std::int64_t> order() const
    {
        std::vector<std::int64_t> ids;
        for (const TCommonObj *o : page->Objs())
            ids.push_back(o->Id());
        return ids;
    }
    // Deletes an object as the handler does once the delete is recorded.
    void remove(TCommonObj *aObj) { page->RemoveObj(aObj); }
    TCommonObj *byId(std::int64_t aId) const { return page->GetObjs(aId); }
    static TRealPoint first(const TCommonObj &aObj) { return aObj.Points().front(); }

    std::set<std::int64_t> multiIds;
    bool clearOnGone = true;
    TMetaPage *page = nullptr;
    std::unique_ptr<TAbUndo> undo;
};

} // namespace mirtas::test
