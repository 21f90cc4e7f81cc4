#pragma once
// An authoring handler over page 1 of a new book, without a window: a fake
// page view that records repaints and cursors, a recorder that keeps every
// change recorded, and a small input-script runner.
#include "figures/FigureFixture.h"
#include "interact/AuthorHandler.h"
#include "interact/ClassBehaviours.h"
#include "interact/FakePageView.h"
#include "interact/InputScript.h"
#include "interact/PaletteRequest.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"

#include <memory>
#include <vector>

namespace mirtas::test {

// Keeps what was recorded, with the object's first point at that moment.
class RecordingUndo : public IAuthorRecord {
public:
    struct TEntry {
        int op;
        TCommonObj *obj;
        TRealPoint first;
        int count = 1;
    };
    void Add(int aOperator, TCommonObj *aClient, bool) override
    {
        Entries.push_back({aOperator, aClient, firstOf(aClient)});
    }
    void AddLink(TCommonObj *aClient, TCommonObj *) override { Entries.push_back({uoLink, aClient, firstOf(aClient)}); }
    void AddMulti(int aOperator, const std::vector<TCommonObj *> &aObjs, bool) override
    {
        Entries.push_back({aOperator, aObjs.empty() ? nullptr : aObjs.front(),
                           aObjs.empty() ? TRealPoint{} : firstOf(aObjs.front()), int(aObjs.size())});
    }
    void RemoveTop(int aOperator, TCommonObj *aObj) override
    {
        if (!Entries.empty() && Entries.back().op == aOperator && Entries.back().obj == aObj)
            Entries.pop_back();
    }
    void LeaveAnimation() override {}
    // A step withdrawn by its outermost scope takes its records with it.
    void BeginStep() override
    {
        if (StepDepth++ == 0)
            StepStart = Entries.size();
    }
    void EndStep(bool aKeep) override
    {
        if (--StepDepth == 0 && !aKeep)
            Entries.resize(StepStart);
    }
    int count(int aOperator) const
    {
        int n = 0;
        for (const TEntry &e : Entries)
            n += e.op == aOperator;
        return n;
    }
    static TRealPoint firstOf(const TCommonObj *aObj)
    {
        return aObj && !aObj->Points().empty() ? aObj->Points().front() : TRealPoint{};
    }
    std::vector<TEntry> Entries;
    int StepDepth = 0;
    size_t StepStart = 0;
};

class AuthorTest : public FigureTest {
public:
    AuthorTest()
    {
        ctx->AuthorBook().NewPageCreate(QStringLiteral("/tmp/授業.kvm2"));
        page = ctx->AuthorBook().Pages(1);
        info().Base = &view;
        handler = std::make_unique<TAuthorHandler>(view, info());
        handler->RootObj = [this] { return page; };
        handler->SetUndo(&undo);
        handler->Messages = &messages;
        registerFigureStates(behaviours);
        handler->SetBehaviours(&behaviours);
        palette = std::make_unique<TPaletteRequest>(*handler, ctx->SysInfo());
        handler->RequestNewObj = [this] { return (*palette)(); };
        handler->Construct(nullptr);
        script = std::make_unique<TInputScript>(*handler);
    }
    ~AuthorTest() override
    {
        handler.reset();
        info().Base = nullptr;
    }

    // A figure of class T with the given outline, on the page.
    template <typename T>
    T *place(const TGrabRect &aPoints)
    {
        auto obj = make<T>(aPoints);
        obj->Maker()->ReMake(nullptr);
        return static_cast<T *>(page->AddObj(std::move(obj)));
    }
    // Chooses a palette class for the next creation.
    void choose(const QString &aClass)
    {
        ctx->SysInfo().SelectObj = aClass;
        ctx->SysInfo().SelectedFile = QStringLiteral("item.jpg");
        handler->CreateEvent(nullptr, omCreate);
    }
    void run(const QString &aScript) { script->Run(aScript); }

    TestView view;
    RecordingUndo undo;
    TClassBehaviours behaviours;
    TMetaPage *page = nullptr;
    std::unique_ptr<TAuthorHandler> handler;
    std::unique_ptr<TPaletteRequest> palette;
    std::unique_ptr<TInputScript> script;
};

} // namespace mirtas::test
