// Snapping: the map of snap points of a page, and where a dragged object
// lands when it is released near one of them, in authoring and lesson mode.
#include "interact/Adsorb.h"

#include "figures/FigureFixture.h"
#include "figures/Rectangles.h"
#include "model/CustomCompo.h"
#include "model/MetaPage.h"

#include <algorithm>

namespace mirtas::test {
namespace {

// A group of objects.
class TBox : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info =
            ClassInfoOf(-1, QStringLiteral("テスト"), QStringLiteral("テスト箱"), 0, 0, &MakeAs<TBox>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// A tray: a container that stands for the object it carries.
class TTray : public TBox {
public:
    using TBox::TBox;
    TCommonObj *LinkedObj() const override { return Carried; }
    TCommonObj *Carried = nullptr;
};

// A rectangle with its own lesson snapping range that records the snaps
// made onto its points.
class TProvider : public TRectangle {
public:
    using TRectangle::TRectangle;
    double AdsorbRangeOf() const override { return Range; }
    void Adsorbed(const TRealPoint &aPos, TCommonObj *aObj) override { Snaps.push_back({aPos, aObj}); }

    double Range = 23.0;
    struct TSnap {
        TRealPoint pos;
        TCommonObj *obj;
    };
    std::vector<TSnap> Snaps;
};

class AdsorbTest : public FigureTest {
protected:
    AdsorbTest() : page(MakeObj<TAuthorPage>(info())) {}

    // A rectangle on aPage (the test's page when none).
    template <typename T = TRectangle>
    T *put(double l, double t, double r, double b, TCustomCompo *aPage = nullptr)
    {
        auto obj = make<T>({{l, t}, {r, t}, {r, b}, {l, b}});
        return static_cast<T *>((aPage ? aPage : page.get())->AddObj(std::move(obj)));
    }
    static TGrabRect outline(const TCommonObj &aObj)
    {
        TGrabRect g;
        aObj.AsRepresent()->PolygonToGrab(g);
        return g;
    }
    static TRealPoint corner(const TCommonObj &aObj) { return outline(aObj).front(); }
    // A mouse drag of aObj by (dx, dy): opened, moved, closed at its new handles.
    static bool drag(TAdsorb &aEngine, TCommonObj *aObj, double dx, double dy)
    {
        aEngine.Open(aObj);
        aObj->Move(TRealPoint{dx, dy});
        return aEngine.Close(outline(*aObj));
    }
    static void lessonDrag(TAdsorb &aEngine, TCommonObj *aObj, double dx, double dy, bool aLock = false)
    {
        aEngine.Open(aObj);
        aObj->Move(TRealPoint{dx, dy});
        aEngine.Close(aLock);
    }
    // An authoring engine with snapping on, over the test's page.
    std::unique_ptr<TAdsorbDe> author()
    {
        auto e = std::make_unique<TAdsorbDe>(&info());
        e->SetAdsorbMode(true);
        e->OpenPage(page.get());
        return e;
    }
    static void snapless(TCommonObj *aObj)
    {
        for (int i = 0; i < aObj->GrabInfo()->Count(); ++i)
            aObj->GrabInfo()->SetGrabMode(i, grabMode(gmMid));
    }

    std::unique_ptr<TAuthorPage> page;
};

TEST_F(AdsorbTest, SnapRangeIsInclusiveAndTheHandleLandsExactlyOnThePoint)
{
    struct Case {
        double dx, dy;
        bool snaps;
    } cases[] = {
        {23.0, 0.0, true},     // exactly the range: inclusive
        {23.01, 0.0, false},
        {-22.9, 0.0, true},
        {7.25, -5.5, true},    // the real offset, not a rounded one
    };
    for (const Case &c : cases) {
        page->Objs().Clear();
        put(0, 0, 100, 60);
        TCommonObj *b = put(150, 200, 250, 260);
        auto engine = author();
        // b's first corner ends (dx, dy) away from a's top right corner (100, 0).
        const bool snapped = drag(*engine, b, 100 + c.dx - 150, c.dy - 200);
        EXPECT_EQ(snapped, c.snaps) << c.dx << "," << c.dy;
        const TRealPoint expected = c.snaps ? TRealPoint{100, 0} : TRealPoint{100 + c.dx, c.dy};
        EXPECT_EQ(corner(*b), expected) << c.dx << "," << c.dy;
        EXPECT_EQ(outline(*b)[2], (TRealPoint{expected.rx + 100, expected.ry + 60}));
        EXPECT_EQ(engine->Target(), nullptr);
    }
}

TEST_F(AdsorbTest, ADraggedObjectNeverSnapsOntoItsOwnPoints)
{
    TCommonObj *b = put(150, 150, 250, 210);
    auto engine = author();
    ASSERT_EQ(engine->MapCount(), 8);
    ASSERT_TRUE(engine->Open(b));
    EXPECT_EQ(engine->MapCount(), 0);
    b->Move(TRealPoint{5, 5});
    EXPECT_FALSE(engine->Close(outline(*b)));
    EXPECT_EQ(corner(*b), (TRealPoint{155, 155}));
    EXPECT_EQ(engine->MapCount(), 8); // back, at the new place
    EXPECT_EQ(engine->MapItem(0).FObj, b);
}

TEST_F(AdsorbTest, WithSnappingOffTheMapIsEmptyAndNothingSnaps)
{
    put(0, 0, 100, 60);
    TCommonObj *b = put(150, 200, 250, 260);
    TAdsorbDe engine(&info());
    engine.OpenPage(page.get());
    EXPECT_FALSE(engine.AdsorbMode());
    EXPECT_EQ(engine.MapCount(), 0);
    EXPECT_FALSE(engine.Open(b));
    b->Move(TRealPoint{-45, -195}); // 5 from a's corner
    EXPECT_FALSE(engine.Close(outline(*b)));
    EXPECT_EQ(corner(*b), (TRealPoint{105, 5}));

    engine.SetAdsorbMode(true); // rebuilt from the remembered page
    EXPECT_EQ(engine.MapCount(), 16);
    engine.SetAdsorbMode(false);
    EXPECT_EQ(engine.MapCount(), 0);
    engine.AddObj(b);
    EXPECT_EQ(engine.MapCount(), 0);

    engine.SetAdsorbMode(true);
    engine.SetEnabled(false); // also closes the page
    EXPECT_EQ(engine.MapCount(), 0);
    EXPECT_EQ(engine.Page(), nullptr);
    EXPECT_FALSE(engine.Close(outline(*b)));
}

TEST_F(AdsorbTest, HandlesWithoutSnappingNeverSnapButStillServeAsPoints)
{
    TCommonObj *a = put(0, 0, 100, 60);
    TCommonObj *b = put(150, 200, 250, 260);
    snapless(b);
    auto engine = author();
    EXPECT_FALSE(drag(*engine, b, -45, -195)); // 5 from a's top right corner
    EXPECT_EQ(corner(*b), (TRealPoint{105, 5}));
    // a's top right corner dragged to 3.6 from b's first corner lands on it.
    EXPECT_TRUE(drag(*engine, a, 2, 3));
    EXPECT_EQ(outline(*a)[1], (TRealPoint{105, 5}));

    // With atCenter the centre of such an object does snap.
    b->Param.ActType = include(b->Param.ActType, atCenter);
    const TRealPoint c = b->BCenter();
    const TRealPoint to = corner(*a);
    EXPECT_TRUE(drag(*engine, b, to.rx + 4 - c.rx, to.ry + 4 - c.ry));
    EXPECT_EQ(b->BCenter(), to);
}

TEST_F(AdsorbTest, MapIsSortedWithLivePointsFirstAndAddsTheCentreForAtCenter)
{
    TCommonObj *a = put(300, 300, 400, 360);
    a->Param.ActType = include(a->Param.ActType, atCenter);
    TCommonObj *live = put(0, 0, 50, 50);
    live->Param.ActType = include(live->Param.ActType, atAdsorbPos);
    put(10, 10, 20, 20);
    auto engine = author();
    ASSERT_EQ(engine->MapCount(), 9 + 8 + 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(engine->MapItem(i).IsLive()) << i;
        EXPECT_EQ(engine->MapItem(i).FObj, live);
    }
    for (int i = 1; i < engine->MapCount(); ++i)
        EXPECT_LE(engine->MapItem(i - 1).FBound, engine->MapItem(i).FBound) << i;
    const TAdsorbItem &first = engine->MapItem(8);
    EXPECT_DOUBLE_EQ(first.FBound, std::hypot(first.FPos.rx, first.FPos.ry) + 23.0);
    int centres = 0;
    for (int i = 0; i < engine->MapCount(); ++i)
        centres += engine->MapItem(i).FObj == a && engine->MapItem(i).FPos == a->BCenter();
    EXPECT_EQ(centres, 1);
}

TEST_F(AdsorbTest, MapIsRebuiltWhenADragOpensSoObjectsMovedByCodeAreFoundWhereTheyAre)
{
    TCommonObj *a = put(0, 0, 100, 60);
    TCommonObj *b = put(500, 300, 600, 360);
    auto engine = author();
    a->Move(TRealPoint{300, 0}); // by keys, undo or code: the engine is not told
    EXPECT_FALSE(drag(*engine, b, 110 - 500, 0 - 300)); // near where a was
    EXPECT_EQ(corner(*b), (TRealPoint{110, 0}));
    EXPECT_TRUE(drag(*engine, b, 410 - 110, 5)); // near a's top right corner now
    EXPECT_EQ(corner(*b), (TRealPoint{400, 0}));
}

TEST_F(AdsorbTest, ADestroyedObjectLeavesTheMapAndIsForgottenAsTargetOrPage)
{
    TCommonObj *a = put(0, 0, 100, 60);
    TCommonObj *b = put(150, 200, 250, 260);
    auto engine = author();
    ASSERT_EQ(engine->MapCount(), 16);
    page->RemoveObj(a).reset();
    EXPECT_EQ(engine->MapCount(), 8);
    for (int i = 0; i < engine->MapCount(); ++i)
        EXPECT_EQ(engine->MapItem(i).FObj, b);

    ASSERT_TRUE(engine->Open(b));
    page->RemoveObj(b).reset();
    EXPECT_EQ(engine->Target(), nullptr);
    EXPECT_FALSE(engine->Close(TGrabRect{{0, 0}}));

    put(0, 0, 10, 10);
    engine->OpenPage(page.get());
    EXPECT_EQ(engine->MapCount(), 8);
    page.reset();
    EXPECT_EQ(engine->Page(), nullptr);
    EXPECT_EQ(engine->MapCount(), 0);
}

// ---- lesson ----

TEST_F(AdsorbTest, LessonMapTakesOnlySnappableObjectsAndEntersContainers)
{
    auto snappable = [](TCommonObj *o) { o->Param.ActType = include(o->Param.ActType, atAdsorb); };
    auto page0 = MakeObj<TAuthorPage>(info());
    snappable(put(0, 0, 10, 10, page0.get()));
    snappable(put(0, 0, 100, 60));
    put(200, 0, 300, 60); // not snappable
    auto box = MakeObj<TBox>(info());
    TCommonObj *inner = put(400, 0, 500, 60, box.get());
    snappable(inner);
    TCommonObj *boxed = page->AddObj(std::move(box));

    TAdsorbEx engine(&info());
    EXPECT_TRUE(engine.AdsorbMode());
    engine.OpenPage(page.get());
    EXPECT_EQ(engine.MapCount(), 16);
    engine.UpdateMap(page0.get(), page.get());
    EXPECT_EQ(engine.MapCount(), 24);

    // A container is dragged with what it holds: their points leave the
    // map for the drag and come back after it.
    EXPECT_TRUE(engine.Open(boxed));
    EXPECT_EQ(engine.MapCount(), 16);
    engine.Close(false);
    EXPECT_EQ(engine.MapCount(), 24);
    EXPECT_EQ(engine.Target(), nullptr);
}

TEST_F(AdsorbTest, LessonSnapUsesTheProvidersRangeAndTellsIt)
{
    auto *p = put<TProvider>(0, 0, 100, 60);
    p->Param.ActType = include(p->Param.ActType, atAdsorb);
    TCommonObj *b = put(150, 200, 250, 260);
    b->Param.ActType = include(b->Param.ActType, atAdsorb);
    TAdsorbEx engine(&info());
    engine.OpenPage(page.get());

    lessonDrag(engine, b, 130 - 150, -200); // 30 from (100, 0): out of the usual range
    EXPECT_EQ(corner(*b), (TRealPoint{130, 0}));
    EXPECT_TRUE(p->Snaps.empty());

    p->Range = 40;
    lessonDrag(engine, b, 0, 0, true); // locked: no snap, but back in the map
    EXPECT_EQ(corner(*b), (TRealPoint{130, 0}));
    EXPECT_EQ(engine.MapCount(), 16);

    lessonDrag(engine, b, 0, 0);
    EXPECT_EQ(corner(*b), (TRealPoint{100, 0}));
    ASSERT_EQ(p->Snaps.size(), 1u);
    EXPECT_EQ(p->Snaps[0].pos, (TRealPoint{100, 0}));
    EXPECT_EQ(p->Snaps[0].obj, b);
}

TEST_F(AdsorbTest, LessonLivePointsAreReadWhereTheObjectIsNow)
{
    TCommonObj *p = put(0, 0, 100, 60);
    p->Param.ActType = include(p->Param.ActType, atAdsorb) | setOf(atAdsorbPos);
    TCommonObj *b = put(300, 300, 400, 360);
    b->Param.ActType = include(b->Param.ActType, atAdsorb);
    TAdsorbEx engine(&info());
    engine.OpenPage(page.get());
    p->Move(TRealPoint{100, 100}); // the map is not rebuilt in lessons
    const TRealPoint c = p->BCenter();
    lessonDrag(engine, b, c.rx + 4 - 300, c.ry - 3 - 300);
    EXPECT_EQ(corner(*b), c);
}

TEST_F(AdsorbTest, ATrayDragSnapsWhatItCarriesAndMovesItsContentsAlong)
{
    auto snappable = [](TCommonObj *o) { o->Param.ActType = include(o->Param.ActType, atAdsorb); };
    snappable(put(0, 0, 100, 60));
    TCommonObj *carried = put(300, 300, 400, 360);
    snappable(carried);
    auto tray = MakeObj<TTray>(info());
    tray->Param.ActType = setOf(awTray);
    tray->Carried = carried;
    TCommonObj *content = put(320, 320, 340, 340, tray.get());
    snappable(content);
    TCommonObj *t = page->AddObj(std::move(tray));
    TAdsorbEx engine(&info());
    engine.OpenPage(page.get());
    ASSERT_EQ(engine.MapCount(), 24);

    ASSERT_TRUE(engine.Open(t));
    EXPECT_EQ(engine.MapCount(), 8);
    carried->Move(TRealPoint{-195, -295}); // 5 from (100, 0)
    content->Move(TRealPoint{-195, -295});
    engine.Close(false);
    EXPECT_EQ(corner(*carried), (TRealPoint{100, 0}));
    EXPECT_EQ(corner(*content), (TRealPoint{120, 20}));
    EXPECT_EQ(engine.MapCount(), 24);
}

} // namespace
} // namespace mirtas::test
