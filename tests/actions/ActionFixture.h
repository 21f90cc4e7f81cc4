#pragma once
// A fresh context with the figures and the actions registered, drawable
// objects made with their click link, and page 1 of a new book to build on.
#include "figures/FigureFixture.h"

#include "actions/ForAction.h"
#include "actions/Links.h"
#include "actions/RegisterActions.h"
#include "figures/Rectangles.h"
#include "model/AuthorBook.h"
#include "model/Exe.h"
#include "model/MetaPage.h"
#include "model/NullObj.h"

#include <initializer_list>

namespace mirtas::test {

constexpr TExeType bits(std::initializer_list<TExeKind> aKinds)
{
    TExeType set = 0;
    for (TExeKind k : aKinds)
        set |= TExeType(1u << k);
    return set;
}

// A leaf of any class description: the link rules look only at the class.
class TInfoLeaf : public TLeafObj {
public:
    TInfoLeaf(TMakeInfo2 &aInfo, const TObjInfo &aClass) : TLeafObj(aInfo), FClass(aClass) {}
    const TObjInfo &GetObjInfo() const override { return FClass; }

private:
    const TObjInfo &FClass;
};

class ActionTest : public FigureTest {
protected:
    ActionTest()
    {
        registerActionClasses(ctx->ObjClassList());
        installActionLinks(info());
        ctx->AuthorBook().NewPageCreate();
        page = ctx->AuthorBook().Pages(1);
    }

    // Objects made from now on are lesson objects, with executors.
    void lessonMode() { ctx->SysInfo().SetSysMode(smExec); }

    template <typename T>
    T *place(std::unique_ptr<T> aObj)
    {
        T *obj = aObj.get();
        page->AddObj(std::move(aObj));
        return obj;
    }
    // A rectangle (132 × 66) on the page with its top left corner at (x, y).
    TRectangle *figure(double x = 0, double y = 0)
    {
        auto r = make<TRectangle>();
        r->Move({x, y});
        r->Maker()->SetCenter();
        return place(std::move(r));
    }
    // A general action on the page pointing at aTarget (when given).
    TFor_Action *action(TExeType aExe, TCommonObj *aTarget = nullptr)
    {
        auto a = MakeObj<TFor_Action>(info());
        a->Maker()->CreateName(false);
        a->ActParam.ExeType = aExe;
        a->SetLinkedObj(aTarget);
        return place(std::move(a));
    }
    // A rectangle whose click runs aAction, linked as the teacher links it.
    TRectangle *button(TCommonObj *aAction)
    {
        TRectangle *b = figure(0, 300);
        EXPECT_TRUE(b->GetLink()->DoLink(aAction));
        return b;
    }
    static bool click(TCommonObj &aObj) { return aObj.Ex()->ExecRoot(aObj.BCenter()); }
    // A walk from aObj over a circuit the test keeps.
    TObjList walk(TCommonObj &aObj)
    {
        auto start = MakeObj<TNullObj>(info(), aObj.BCenter());
        TObjList circuit{start.get()};
        aObj.Ex()->Exec(circuit, nullptr);
        circuit.erase(circuit.begin()); // the start goes with this call
        return circuit;
    }

    TMetaPage *page = nullptr;
};

} // namespace mirtas::test
