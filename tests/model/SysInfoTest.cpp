// The settings object's model half and the application context.
#include "ModelFixture.h"

namespace mirtas::test {
namespace {

// Implements IGrabHandle with plain fields, so a test can set the grab state, active object and
// user object directly and read back what TSysInfo changed. ClosePage only counts its calls.
class FakeHandle : public IGrabHandle {
public:
    TGrabState GrabState() const override { return state; }
    void SetGrabState(TGrabState s) override { state = s; }
    TObjMode ObjMode() const override { return mode; }
    void SetObjMode(TObjMode m) override { mode = m; }
    TCommonObj *ActiveObj() const override { return active; }
    void DropActive() override { active = nullptr; }
    void ClosePage() override { ++closed; }
    // Ignores its argument, so once user is set every object reports it as its user object.
    TCommonObj *ParentUseObj(TCommonObj *) const override { return user; }

    TGrabState state = gsNormal;
    TObjMode mode = omNon;
    TCommonObj *active = nullptr;
    TCommonObj *user = nullptr;
    int closed = 0;
};

using SysInfoTest = ModelTest;

TEST_F(SysInfoTest, FreshContextHoldsTheBooksAndTheModeGoesToTheMakerContext)
{
    // A fresh context starts on the empty authoring book with page -1, and its two books have
    // different ids.
    EXPECT_EQ(ctx->CurrentBook(), &ctx->AuthorBook());
    EXPECT_EQ(ctx->AuthorBook().PageCount(), 0);
    EXPECT_EQ(ctx->AuthorBook().GetPage(), -1);
    EXPECT_NE(ctx->AuthorBook().Id(), ctx->ExecBook().Id());
    EXPECT_EQ(ctx->SysInfo().Zoom(), 1.0);
    EXPECT_EQ(ctx->SysInfo().MaterialDir(), QStringLiteral("\\ミルタス算数\\教材"));
    EXPECT_EQ(ctx->ModeSwitchStream().size(), 0);

    // Setting the mode on the settings object reaches the maker context, so the same class name
    // creates the lesson class and then, once switched back, the authoring class.
    ctx->SysInfo().SetSysMode(smExec);
    EXPECT_EQ(info().SysMode, smExec);
    EXPECT_TRUE(dynamic_cast<TTestExecObj *>(info().CreateObject(QStringLiteral("テスト両用")).get()));
    ctx->SysInfo().SetSysMode(smAuthor);
    EXPECT_TRUE(dynamic_cast<TTestAuthorObj *>(info().CreateObject(QStringLiteral("テスト両用")).get()));
}

TEST_F(SysInfoTest, MultiSelectionOnlyGivesWayToItsOwnStates)
{
    FakeHandle handle;
    TSysInfo &sys = ctx->SysInfo();
    // With no grab handle attached, a change is refused.
    EXPECT_FALSE(sys.IsValidGrabState(gsMoving)); // no handler yet
    sys.SetGrabHandle(&handle);
    // Each case gives the state before, the requested state, the expected answer, and the state
    // the handle holds afterwards. A valid change is applied to the handle, while gsNone only
    // reports.
    struct Case {
        TGrabState from, to;
        bool valid;
        TGrabState after;
    } cases[] = {
        {gsNormal, gsMoving, true, gsMoving},
        {gsNormal, gsNone, true, gsNormal},           // zero only reports
        {gsMultiSelect, gsNormal, false, gsMultiSelect},
        {gsMultiSelect, gsNone, false, gsMultiSelect},
        {gsMultiSelect, gsMultiMoving, true, gsMultiMoving},
        {gsMultiMoving, gsMultiSelect, true, gsMultiSelect},
        {gsMultiMoving, gsSizing, false, gsMultiMoving},
    };
    for (const Case &c : cases) {
        // The state is set directly before each query, so the cases do not depend on each other.
        handle.state = c.from;
        EXPECT_EQ(sys.IsValidGrabState(c.to), c.valid) << int(c.from) << "->" << int(c.to);
        EXPECT_EQ(handle.state, c.after);
    }
    // Detached so the settings object keeps no pointer to the local handle.
    sys.SetGrabHandle(nullptr);
}

TEST_F(SysInfoTest, LastActiveFollowsTheUserObjectRulesAndForgetsFreedObjects)
{
    FakeHandle handle;
    TSysInfo &sys = ctx->SysInfo();
    sys.SetGrabHandle(&handle);
    auto shown = leaf();
    sys.SetLastActive(shown.get());
    EXPECT_EQ(sys.LastActive(), shown.get());

    auto custom = leaf();
    custom->Param.ActType = include(custom->Param.ActType, awCustom);
    // An object marked awCustom is not taken, and the earlier last-active object stays.
    sys.SetLastActive(custom.get());
    EXPECT_EQ(sys.LastActive(), shown.get());

    // Used by a user object and not movable by itself: refused.
    auto part = leaf();
    handle.user = custom.get();
    sys.SetLastActive(part.get());
    EXPECT_EQ(sys.LastActive(), shown.get());
    // Once draggable by itself, the part is accepted, and its user object is recorded too.
    part->Param.ActType = include(part->Param.ActType, atDrag);
    sys.SetLastActive(part.get());
    EXPECT_EQ(sys.LastActive(), part.get());
    EXPECT_EQ(sys.LastUserObj(), custom.get());

    // Destroying the objects clears both references, so the settings object hears when they go.
    custom.reset();
    EXPECT_EQ(sys.LastUserObj(), nullptr);
    part.reset();
    EXPECT_EQ(sys.LastActive(), nullptr);
    sys.SetGrabHandle(nullptr);
}

// The extension is swapped only when the stream path ends in .kvm3 in any case. The swapped result
// keeps only the file name, and other extensions, other book types and an empty stream path return
// the path unchanged.
TEST_F(SysInfoTest, EmfAndPngSwapOnlyForTabletBooks)
{
    struct Case {
        const char *stream, *path, *result;
    } cases[] = {
        {"C:/books/a.kvm3", "C:\\pics\\Flower.emf", "Flower.png"},
        {"/books/a.KVM3", "/pics/sun.PNG", "sun.emf"},
        {"/books/a.kvm3", "/pics/sun.jpg", "/pics/sun.jpg"},
        {"/books/a.kvm2", "C:\\pics\\Flower.emf", "C:\\pics\\Flower.emf"},
        {"", "Flower.emf", "Flower.emf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TSysInfo::ChangeEmfPngExt(QString::fromUtf8(c.stream), QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.result));
}

} // namespace
} // namespace mirtas::test
