#pragma once
// The lesson handler over page 1 of a new book, without a window: objects
// made are lesson objects (with executors), the lesson history records what
// the class changes, a fake page view takes the repaints and a little input
// script drives the handler as the page widget would.
#include "actions/Links.h"
#include "actions/RegisterActions.h"
#include "figures/FigureFixture.h"
#include "interact/FakePageView.h"
#include "interact/InputScript.h"
#include "lesson/ExecHandler.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "tracks/RegisterTracks.h"
#include "undo/ExUndo.h"

#include <optional>

namespace mirtas::test {

class LessonHandlerTest : public FigureTest {
protected:
    LessonHandlerTest()
    {
        registerActionClasses(ctx->ObjClassList());
        registerTrackClasses(ctx->ObjClassList());
        installActionLinks(info());
        ctx->AuthorBook().NewPageCreate(QStringLiteral("/tmp/授業.kvm2"));
        ctx->AuthorBook().SetPage(1);
        page = ctx->AuthorBook().Pages(1);
        ctx->SysInfo().SetSysMode(smExec);
        info().Base = &view;
        history.emplace(ctx->AuthorBook());
        history->Open();
        info().LessonRecord = &*history;
        handler = std::make_unique<TExecHandler>(view, info());
        handler->RootObj = [this] { return page; };
        handler->LessonUndo = &*history;
        handler->Construct(nullptr);
        script = std::make_unique<TInputScript>(*handler);
    }
    ~LessonHandlerTest() override
    {
        handler.reset();
        info().LessonRecord = nullptr;
        info().Base = nullptr;
    }

    void run(const QString &aScript) { script->Run(aScript); }
    // The objects of the page with that object name, in page order.
    std::vector<TCommonObj *> named(QStringView aName) const
    {
        std::vector<TCommonObj *> found;
        for (TCommonObj *o : page->Objs())
            if (o->Param.ObjName == aName)
                found.push_back(o);
        return found;
    }

    TestView view;
    TMetaPage *page = nullptr;
    std::optional<TExUndo> history;
    std::unique_ptr<TExecHandler> handler;
    std::unique_ptr<TInputScript> script;
};

// The same points moved by (dx, dy).
inline TGrabRect shifted(TGrabRect aPoints, double dx, double dy)
{
    for (TRealPoint &p : aPoints)
        p = {p.rx + dx, p.ry + dy};
    return aPoints;
}

// The first four points of an object's outline (a rectangle's corners).
inline TGrabRect corners(const TCommonObj *aObj)
{
    const TGrabRect &p = aObj->Points();
    return TGrabRect(p.begin(), p.begin() + std::min<std::ptrdiff_t>(4, std::ptrdiff_t(p.size())));
}

} // namespace mirtas::test
