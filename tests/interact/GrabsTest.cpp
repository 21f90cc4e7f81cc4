// Handle sets: which handles an object gets, where they are, how they are
// hit, drawn and repainted, in authoring and in lesson mode.
#include "interact/FakePageView.h"
#include "interact/GripGrabs.h"

#include "figures/FigureFixture.h"
#include "figures/Rectangles.h"
#include "model/LeafObj.h"
#include "model/Link.h"
#include "model/MetaPage.h"
#include "model/ModelHooks.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>

namespace mirtas::test {
namespace {

// A leaf whose handles the test describes: Param.Grabs handles, outline =
// handle positions; handles of form gfOwn are drawn and hit by the leaf.
class TKnob : public TRepreLeaf, public IOwnGrab {
public:
    explicit TKnob(TMakeInfo2 &aInfo) : TRepreLeaf(aInfo) {}
    TKnob(TMakeInfo2 &aInfo, const TObjParam &aParam) : TRepreLeaf(aInfo, aParam) {}
    // The info is built once, on the first call, and every TKnob shares it. MakeAs<TKnob> is the
    // factory it carries.
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info =
            ClassInfoOf(-1, QStringLiteral("テスト"), QStringLiteral("つまみ"), 0, 0, &MakeAs<TKnob>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    IOwnGrab *AsOwnGrab() override { return this; }

    // Every index the handle set asks about is logged. Only the index and point armed through
    // OwnHit and OwnHitPoint give a hit, so with OwnHit at -1 no ask ever hits.
    bool PtInOwnGrab(int aIndex, const QPoint &aPoint) const override
    {
        Asked.push_back(aIndex);
        return aIndex == OwnHit && aPoint == OwnHitPoint;
    }
    // Drawing only logs the index, so tests can check that the set hands gfOwn handles to the
    // object to draw.
    void DrawOwnGrab(TCanvas &, int aIndex) const override { Drawn.push_back(aIndex); }
    // The rectangle is 21 × 21 and centred on the origin. The set moves it to the handle position,
    // so a handle at (140,20) gets QRect(130,10,21,21).
    QRect OwnGrabRect(int) const override { return QRect(-10, -10, 21, 21); }

    int OwnHit = -1;
    QPoint OwnHitPoint;
    // Both logs are mutable because the IOwnGrab methods that fill them are const.
    mutable std::vector<int> Asked;
    mutable std::vector<int> Drawn;
};

// A link that draws its line over a fixed area.
class TFakeLink : public TLink {
public:
    explicit TFakeLink(TCommonObj *aTarget) : FTarget(aTarget) {}
    // Only link id 0 exists; any other id gives nullptr.
    TCommonObj *GetLink(int aId) const override { return aId == 0 ? FTarget : nullptr; }
    void SetLink(int, TCommonObj *aValue) override { FTarget = aValue; }
    bool IsLinked() const override { return FTarget != nullptr; }
    bool CanLink(TCommonObj *) const override { return true; }
    bool DoLink(TCommonObj *) override { return true; }
    void DragLinkLine(double, double) override {}
    void AddLink(TCommonObj *) override {}
    void RemoveLink(TCommonObj *) override {}
    // Each call is counted and the same fixed area is reported as drawn. This lets tests check
    // both that the line is drawn and that this area is repainted.
    QRect DrawLinkLine(TCanvas &, const QRect &) override
    {
        ++Draws;
        return LineArea;
    }
    int LinkCount() const override { return 1; }

    TCommonObj *FTarget;
    QRect LineArea{0, 0, 300, 200};
    int Draws = 0;
};

class GrabsTest : public FigureTest {
protected:
    // The knob gets one handle per point, and its outline is those points. An empty list gives an
    // object with no handles.
    std::unique_ptr<TKnob> knob(const TGrabRect &aPoints)
    {
        TObjParam p;
        p.Grabs = int(aPoints.size());
        auto k = MakeObj<TKnob>(info(), p);
        k->GrabToPolygon(aPoints);
        return k;
    }
    std::unique_ptr<TRectangle> rect(double l, double t, double r, double b)
    {
        return make<TRectangle>({{l, t}, {r, t}, {r, b}, {l, b}});
    }
    // The handle positions are read back from the object's representation. Most tests build their
    // sets from these.
    static TGrabRect outline(const TCommonObj &aObj)
    {
        TGrabRect g;
        aObj.AsRepresent()->PolygonToGrab(g);
        return g;
    }
    // The handles painted on white.
    static QImage painted(TGripGrabs &aGrabs)
    {
        // The image starts all white, so any other pixel after Paint was drawn by the handles.
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        TCanvas canvas(p);
        aGrabs.Paint(canvas);
        return img;
    }
    static TColor at(const QImage &aImg, int x, int y) { return fromQColor(aImg.pixelColor(x, y)); }

    FakePageView view;
};

TEST_F(GrabsTest, HandlesSitOnTheOutlineAsSevenPixelSquaresRoundedHalfToEven)
{
    auto k = knob({{10.5, 20.0}, {11.5, 20.0}, {30.4, 40.6}});
    // Each handle centre is rounded half to even, and a 7 × 7 square is placed 3 pixels up and
    // left of it. (30.4,40.6) rounds to (30,41), which gives a square at (27,38).
    TAuthorGrabs grabs(&view, smAuthor, &info());
    grabs.CreateGrab(k.get(), outline(*k), false);

    ASSERT_EQ(grabs.GetCount(), 3);
    EXPECT_EQ(grabs.GetGrab(0)->FBoundsRect, QRect(7, 17, 7, 7));  // 10.5 → 10
    EXPECT_EQ(grabs.GetGrab(1)->FBoundsRect, QRect(9, 17, 7, 7));  // 11.5 → 12
    EXPECT_EQ(grabs.GetGrab(2)->FBoundsRect, QRect(27, 38, 7, 7)); // (30, 41)
    EXPECT_EQ(grabs.GrabBounds(), outline(*k));
    EXPECT_EQ(grabs.GetGrab(3), nullptr);
    // The clip rect is the union of the squares. It runs from (7,17) to the far corner of the last
    // square, whose last pixel is (33,44), so it is 27 wide and 28 high.
    EXPECT_EQ(grabs.ClipRect(), QRect(7, 17, 27, 28));

    // Exactly the 7 × 7 pixels are hit.
    const TGrab *g = grabs.GetGrab(2);
    // The square covers 27..33 by 38..44 inclusive. (33,44) is its last pixel, and x 34 or y 45
    // fall just outside.
    EXPECT_TRUE(g->PtInGrab(27, 38));
    EXPECT_TRUE(g->PtInGrab(33, 44));
    EXPECT_FALSE(g->PtInGrab(34, 41));
    EXPECT_FALSE(g->PtInGrab(30, 45));
    EXPECT_TRUE(grabs.Visible());
    // Building the set asks the view to repaint the whole clip rect.
    EXPECT_TRUE(view.Covered(grabs.ClipRect()));
}

TEST_F(GrabsTest, ColoursFollowTheHandleIndexModuloNine)
{
    // Entries 9 and 10 repeat entries 0 and 1.
    const TColor expected[] = {0x0000FF, 0xFF0000, 0x008000, 0x800080, 0x008080,
                               0x808000, 0x000080, 0xFFFF00, 0x000000, 0x0000FF, 0xFF0000};
    TGrabRect points;
    for (int i = 0; i < 11; ++i)
        points.push_back({20.0 * i + 10, 10});
    auto k = knob(points);
    // A plain TGrabs is used here, since the colour depends only on the handle index.
    TGrabs grabs(&view, smAuthor);
    grabs.CreateGrab(k.get(), points, false);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(grabs.GetGrab(i)->FColor, expected[i]) << i;
}

TEST_F(GrabsTest, AnObjectWithoutHandlesGetsOneRedFrameNeverHitAndAPageNone)
{
    auto k = knob({});
    k->SetBoundsRect(QRect(40, 50, 100, 60));
    k->SetBCenter({90, 80});
    TAuthorGrabs grabs(&view, smAuthor, &info());
    // With no handle points, the object gets a single frame the size of its bounds rect. The one
    // point passed in is the bounds centre.
    grabs.CreateGrab(k.get(), {{90, 80}}, false);

    ASSERT_EQ(grabs.GetCount(), 1);
    TGrab *frame = grabs.GetGrab(0);
    EXPECT_NE(dynamic_cast<TActionGrab *>(frame), nullptr);
    EXPECT_EQ(frame->FBoundsRect, QRect(40, 50, 100, 60));
    EXPECT_EQ(grabs.ClipRect(), QRect(40, 50, 100, 60));
    // PtInGrab never returns the frame, neither at its centre nor on its border.
    EXPECT_EQ(grabs.PtInGrab(90, 80), nullptr);
    EXPECT_EQ(grabs.PtInGrab(40, 50), nullptr);

    // Only the frame's outline is drawn. Both corner pixels, (40,50) and (139,109) = (40+100−1,
    // 50+60−1), are red, and the inside stays white.
    const QImage img = painted(grabs);
    EXPECT_EQ(at(img, 40, 50), clRed);
    EXPECT_EQ(at(img, 139, 109), clRed);
    EXPECT_EQ(at(img, 90, 80), clWhite);

    // Moving the frame keeps its size, centred on the new position.
    frame->SetPos({200, 100});
    // The centre (200,100) minus half of 100 × 60 gives the top-left corner (150,70).
    EXPECT_EQ(frame->FBoundsRect, QRect(150, 70, 100, 60));

    // A page is never framed, whatever the set held before.
    auto page = MakeObj<TAuthorPage>(info());
    // Rebuilding for a page drops every handle, including the frame built just before.
    grabs.CreateGrab(page.get(), {{10, 10}}, false);
    EXPECT_EQ(grabs.GetCount(), 0);
    EXPECT_EQ(grabs.PtInGrab(10, 10), nullptr);
}

TEST_F(GrabsTest, OverlappingHandlesAndEqualDistancesFavourTheLaterHandle)
{
    // The squares cover x 47..53, 50..56, 97..103 and 57..63. So 51 lies in squares 0 and 1, 48
    // only in square 0, and 75 in none.
    auto k = knob({{50, 50}, {53, 50}, {100, 50}, {60, 50}});
    TAuthorGrabs grabs(&view, smAuthor, &info());
    grabs.CreateGrab(k.get(), outline(*k), false);

    EXPECT_EQ(grabs.PtInGrab(51, 50), grabs.GetGrab(1)); // both squares hold it
    EXPECT_EQ(grabs.PtInGrab(48, 50), grabs.GetGrab(0));
    EXPECT_EQ(grabs.PtInGrab(75, 50), nullptr);

    // (55, 50) is 5 from handles 0 and 3, 2 from handle 1.
    EXPECT_EQ(grabs.NearGrab(55, 50, 10), grabs.GetGrab(1));
    // (80, 50) lies 20 from handles 2 and 3: the later wins, but only inside the range.
    EXPECT_EQ(grabs.NearGrab(80, 50, 30), grabs.GetGrab(3));
    // NearGrab needs the distance to be strictly below the range: a handle 20 away is missed at
    // range 20 and found at 20.0001.
    EXPECT_EQ(grabs.NearGrab(80, 50, 20), nullptr);
    EXPECT_EQ(grabs.NearGrab(80, 50, 20.0001), grabs.GetGrab(3));
    EXPECT_EQ(grabs.NearGrab(120, 50, 20), nullptr); // exactly the range away
    EXPECT_EQ(grabs.NearGrab(120, 50, 20.0001), grabs.GetGrab(2));

    auto tie = knob({{0, 0}, {10, 0}});
    // The set is rebuilt for a second object with two handles. (5,3) is √34 ≈ 5.83 from both, and
    // the later one, index 1, is returned.
    grabs.CreateGrab(tie.get(), outline(*tie), false);
    EXPECT_EQ(grabs.NearGrab(5, 3, 50), grabs.GetGrab(1));
}

TEST_F(GrabsTest, LessonSquaresAreThirteenPixelsAndHitFivePixelsBeyond)
{
    auto k = knob({{100, 100}});
    TExGrabs grabs(&view, smExec, &info());
    grabs.CreateGrab(k.get(), outline(*k), false);
    TGrab *g = grabs.GetGrab(0);
    // Lesson squares are 13 × 13 and centred, so a handle at 100 gives 100 − 6 = 94.
    EXPECT_EQ(g->FBoundsRect, QRect(94, 94, 13, 13));
    // Square 94..106; hits reach 89..111.
    EXPECT_TRUE(g->PtInGrab(89, 111));
    EXPECT_TRUE(g->PtInGrab(111, 89));
    // x 88 lies six pixels left of the square, and y 112 lies six pixels below its last row, 106.
    // Both are one pixel past the five-pixel margin.
    EXPECT_FALSE(g->PtInGrab(88, 100));
    EXPECT_FALSE(g->PtInGrab(100, 112));

    // The per-object sets of a multiple selection are small.
    TMultiObjExGrabs small(&view, smExec, &info());
    small.CreateGrab(k.get(), outline(*k), false);
    // In the multiple-selection set the square is 7 × 7 at 100 − 3 = 97, and (92,100), five pixels
    // to its left, still hits.
    EXPECT_EQ(small.GetGrab(0)->FBoundsRect, QRect(97, 97, 7, 7));
    EXPECT_TRUE(small.GetGrab(0)->PtInGrab(92, 100));
}

TEST_F(GrabsTest, LessonSetsDrawAndHitOnlyShownHandlesButPtInGrab2SeesAll)
{
    auto k = knob({{50, 50}, {150, 50}});
    // Only handle 1 is marked shown, so handle 0 stays hidden in a lesson set.
    k->GrabInfo()->SetVisible(1, true);
    TExGrabs grabs(&view, smExec, &info());
    grabs.CreateGrab(k.get(), outline(*k), false);

    // PtInGrab skips the hidden handle 0, while PtInGrab2 still returns it.
    EXPECT_EQ(grabs.PtInGrab(50, 50), nullptr);
    EXPECT_EQ(grabs.PtInGrab2(50, 50), grabs.GetGrab(0));
    EXPECT_EQ(grabs.PtInGrab(150, 50), grabs.GetGrab(1));
    QImage img = painted(grabs);
    // The hidden handle leaves its centre white; the shown handle is drawn.
    EXPECT_EQ(at(img, 50, 50), clWhite);
    EXPECT_EQ(at(img, 150, 50), clBlue);

    TMultiObjExGrabs all(&view, smExec, &info());
    all.CreateGrab(k.get(), outline(*k), false);
    img = painted(all);
    // The multiple-selection set draws handle 0 even though it is hidden.
    EXPECT_EQ(at(img, 50, 50), clRed);
}

TEST_F(GrabsTest, ActiveHandleIsFilledAndTheOthersOutlined)
{
    auto k = knob({{50, 50}, {150, 50}});
    TAuthorGrabs grabs(&view, smAuthor, &info());
    grabs.CreateGrab(k.get(), outline(*k), false);
    // Making one handle active marks every other handle transparent, so only the active one is
    // filled.
    grabs.SetActiveGrab(grabs.GetGrab(1));
    EXPECT_TRUE(grabs.GetGrab(0)->FTransparent);
    EXPECT_FALSE(grabs.GetGrab(1)->FTransparent);

    const QImage img = painted(grabs);
    // (47,47) = (50−3, 50−3) is the first pixel of handle 0's square, which is drawn only as an
    // outline.
    EXPECT_EQ(at(img, 47, 47), clRed);   // the outline
    EXPECT_EQ(at(img, 50, 50), clWhite); // hollow
    EXPECT_EQ(at(img, 150, 50), clBlue); // filled

    // While a handle is active a rebuild keeps the look; a new object drops it.
    grabs.CreateGrab(k.get(), outline(*k), false);
    EXPECT_EQ(grabs.ActiveGrab(), grabs.GetGrab(1));
    EXPECT_TRUE(grabs.GetGrab(0)->FTransparent);
    auto other = knob({{10, 10}, {20, 20}});
    // Building for another object clears the active handle. Yet handle 1 stays transparent until
    // SetActiveGrab(nullptr) clears the flag on every handle.
    grabs.CreateGrab(other.get(), outline(*other), true);
    EXPECT_EQ(grabs.ActiveGrab(), nullptr);
    EXPECT_TRUE(grabs.GetGrab(1)->FTransparent);

    grabs.SetActiveGrab(nullptr);
    EXPECT_FALSE(grabs.GetGrab(0)->FTransparent);
    EXPECT_FALSE(grabs.GetGrab(1)->FTransparent);
}

TEST_F(GrabsTest, HandleKindsFollowTheGrabInfoAndAreReusedWhenTheyFit)
{
    auto k = knob({{20, 20}, {60, 20}, {100, 20}, {140, 20}});
    TGrabInfo &gi = *k->GrabInfo();
    // Each handle's class follows its form in the grab info. Only handle 1 gets a cursor of its
    // own.
    gi.SetGrabForm(1, gfCircle);
    gi.SetGrabForm(2, gfCross);
    gi.SetGrabForm(3, gfOwn);
    gi.SetCursor(1, std::int16_t(crRound));
    TAuthorGrabs grabs(&view, smAuthor, &info());
    grabs.CreateGrab(k.get(), outline(*k), false);

    TGrab *g0 = grabs.GetGrab(0);
    EXPECT_NE(dynamic_cast<TRectGrab *>(g0), nullptr);
    EXPECT_NE(dynamic_cast<TCircleGrab *>(grabs.GetGrab(1)), nullptr);
    EXPECT_NE(dynamic_cast<TCrossGrab *>(grabs.GetGrab(2)), nullptr);
    auto *own = dynamic_cast<TOwnerGrab *>(grabs.GetGrab(3));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(grabs.GetGrab(1)->FForm, gfCircle);
    EXPECT_EQ(grabs.GetGrab(1)->Cursor(), crRound);
    EXPECT_EQ(g0->Cursor(), crCross); // 0: none of its own
    // A plain square handle combines the gmMid and gmAdsorb modes.
    EXPECT_EQ(g0->FMode, TGrabMode(grabMode(gmMid) | grabMode(gmAdsorb)));

    // The object answers for its own handle: rectangle, hit and drawing.
    EXPECT_EQ(own->FBoundsRect, QRect(130, 10, 21, 21));
    k->OwnHit = 3;
    k->OwnHitPoint = QPoint(141, 22);
    // For its own handle the set asks the object, passing index 3, as the ask log shows.
    EXPECT_EQ(grabs.PtInGrab(141, 22), own);
    EXPECT_EQ(k->Asked.back(), 3);
    painted(grabs);
    EXPECT_EQ(k->Drawn, std::vector<int>{3});

    // Rebuilding keeps handles whose class fits; owner handles are always new;
    // surplus handles go.
    gi.SetGrabForm(1, gfRect);
    // With handle 1 switched back to a square, rebuilding at new positions keeps g0 and moves it
    // to the new point, and handle 1 becomes a TRectGrab.
    grabs.CreateGrab(k.get(), {{20, 25}, {60, 25}, {100, 25}, {140, 25}}, false);
    EXPECT_EQ(grabs.GetGrab(0), g0);
    EXPECT_NE(dynamic_cast<TRectGrab *>(grabs.GetGrab(1)), nullptr);
    EXPECT_EQ(g0->FPos, (TRealPoint{20, 25}));
    // With two points for four handles, the surplus handles go and the first one is kept.
    grabs.CreateGrab(k.get(), {{20, 30}, {60, 30}}, false);
    EXPECT_EQ(grabs.GetCount(), 2);
    EXPECT_EQ(grabs.GetGrab(0), g0);
}

TEST_F(GrabsTest, AuthoringSetRepaintsTheOldAreaAndTheNew)
{
    auto a = knob({{20, 20}});
    auto b = knob({{200, 100}});
    TAuthorGrabs grabs(&view, smAuthor, &info());
    grabs.CreateGrab(a.get(), outline(*a), false);
    const QRect oldArea = grabs.ClipRect();
    view.Reset();
    // Building for another object repaints the old area first and then the new one.
    grabs.CreateGrab(b.get(), outline(*b), false);
    EXPECT_TRUE(view.Covered(oldArea));
    EXPECT_TRUE(view.Covered(grabs.ClipRect()));
    EXPECT_EQ(view.Invalidated.front().rect, oldArea);

    view.Reset();
    // Hiding asks for exactly one repaint, with the background erased. A second HideGrab asks for
    // nothing.
    grabs.HideGrab();
    EXPECT_FALSE(grabs.Visible());
    ASSERT_EQ(view.Invalidated.size(), 1u);
    EXPECT_TRUE(view.Invalidated[0].eraseBack);
    grabs.HideGrab(); // already hidden: nothing more
    EXPECT_EQ(view.Invalidated.size(), 1u);
    // A hidden set paints nothing, so the handle spot stays white.
    EXPECT_EQ(painted(grabs).pixelColor(200, 100), QColor(Qt::white));

    grabs.Show();
    EXPECT_TRUE(grabs.Visible());
    // Clear forgets the object and hides the set.
    grabs.Clear();
    EXPECT_EQ(grabs.Obj(), nullptr);
    EXPECT_FALSE(grabs.Visible());
}

TEST_F(GrabsTest, RefreshTakesThePositionsFromTheMovedObject)
{
    auto r = rect(100, 100, 200, 160);
    TAuthorGrabs grabs(&view, smAuthor, &info());
    grabs.CreateGrab(r.get(), outline(*r), false);
    const QRect before = grabs.ClipRect();
    // After a move by (30,−20), Refresh reads the positions again: corner 0 goes from (100,100) to
    // (130,80), and the clip rect shifts by the same amount. Both the old and the new areas are
    // repainted.
    r->Move(TRealPoint{30, -20});
    view.Reset();
    grabs.Refresh();
    EXPECT_EQ(grabs.GrabBounds(), outline(*r));
    EXPECT_EQ(grabs.GetGrab(0)->FPos, (TRealPoint{130, 80}));
    EXPECT_EQ(grabs.ClipRect(), before.translated(30, -20));
    EXPECT_TRUE(view.Covered(before));
    EXPECT_TRUE(view.Covered(grabs.ClipRect()));

    // A frame stays on the object's centre.
    auto k = knob({});
    k->SetBoundsRect(QRect(0, 0, 40, 20));
    k->SetBCenter({20, 10});
    grabs.CreateGrab(k.get(), {}, false);
    k->SetBCenter({120, 60});
    grabs.Refresh();
    // The frame follows the centre: (120,60) minus half of 40 × 20 gives (100,50).
    EXPECT_EQ(grabs.GetGrab(0)->FBoundsRect, QRect(100, 50, 40, 20));
}

TEST_F(GrabsTest, AuthoringDrawsTheLinkLineAndRepaintsItsAreaOnce)
{
    auto target = rect(250, 150, 300, 190);
    auto r = rect(20, 20, 60, 50);
    auto link = std::make_unique<TFakeLink>(target.get());
    TFakeLink *l = link.get();
    // The rectangle takes ownership of the link; l stays only as a way to observe it.
    r->SetLink(std::move(link));
    TAuthorGrabs grabs(&view, smAuthor, &info());
    grabs.CreateGrab(r.get(), outline(*r), false);
    view.Reset();

    // The first paint draws the line once, grows the clip rect to hold the line area, and asks for
    // that area to be repainted.
    painted(grabs);
    EXPECT_EQ(l->Draws, 1);
    EXPECT_TRUE(grabs.ClipRect().contains(l->LineArea));
    EXPECT_TRUE(view.Covered(l->LineArea));
    view.Reset();
    painted(grabs); // the area is known now: no further repaint asked
    EXPECT_TRUE(view.Invalidated.empty());
    EXPECT_EQ(l->Draws, 2);

    // No linked object: no line.
    l->FTarget = nullptr;
    painted(grabs);
    // With no target, IsLinked is false and the line is not drawn, so the count stays at 2.
    EXPECT_EQ(l->Draws, 2);
}

TEST_F(GrabsTest, ForgettingTheObjectEmptiesTheSetWithoutTouchingIt)
{
    auto k = knob({{20, 20}, {40, 40}});
    k->GrabInfo()->SetGrabForm(1, gfOwn);
    TAuthorGrabs grabs(&view, smAuthor, &info());
    grabs.CreateGrab(k.get(), outline(*k), false);
    grabs.SetActiveGrab(grabs.GetGrab(1));
    grabs.Clear(); // the handles stay, but an owner handle still knows k
    view.Reset();
    // Forget drops the handles and the active handle, so nothing in the set refers to k when it is
    // destroyed on the next line.
    grabs.Forget(k.get());
    k.reset();
    EXPECT_EQ(grabs.GetCount(), 0);
    EXPECT_EQ(grabs.ActiveGrab(), nullptr);
    EXPECT_EQ(grabs.PtInGrab(40, 40), nullptr);

    auto other = knob({{20, 20}});
    auto stranger = knob({{20, 20}});
    grabs.CreateGrab(other.get(), outline(*other), false);
    // Forgetting an object the set does not show leaves the set unchanged.
    grabs.Forget(stranger.get());
    EXPECT_EQ(grabs.GetCount(), 1);
    EXPECT_EQ(grabs.Obj(), other.get());
}

TEST_F(GrabsTest, LessonNearGrabAsksObjectsDrawingTheirOwnHandlesFirst)
{
    auto k = knob({{100, 100}, {200, 100}});
    TExGrabs grabs(&view, smExec, &info());
    // The lesson NearGrab takes the object directly. (130,100) is 30 from handle 0, which is
    // inside 45.
    EXPECT_TRUE(grabs.NearGrab(k.get(), 130, 100, 45));
    EXPECT_FALSE(grabs.NearGrab(k.get(), 145, 100, 45)); // 45 from each
    k->OwnHit = 0;
    k->OwnHitPoint = QPoint(150, 300);
    k->Asked.clear();
    // Objects that draw their own handles are asked through PtInOwnGrab first, from the last index
    // down (1, then 0). Index 0 hits at (150,300) even though that point is far from every handle
    // position.
    EXPECT_TRUE(grabs.NearGrab(k.get(), 150, 300, 45));
    EXPECT_EQ(k->Asked, (std::vector<int>{1, 0}));
    auto page = MakeObj<TAuthorPage>(info()); // no representation
    // A page has no representation, so nothing is near at any range.
    EXPECT_FALSE(grabs.NearGrab(page.get(), 0, 0, 1000));
}

TEST_F(GrabsTest, MultiSelectionSetShowsOnlyForAVisibleObject)
{
    auto k = knob({{30, 30}});
    TMultiObjExGrabs grabs(&view, smExec, &info());
    k->SetVisible(false);
    grabs.CreateGrab(k.get(), outline(*k), false);
    view.Reset();
    // Show on a multiple-selection set asks for a repaint only while its object is visible.
    grabs.Show();
    EXPECT_TRUE(view.Invalidated.empty());
    k->SetVisible(true);
    grabs.Show();
    EXPECT_FALSE(view.Invalidated.empty());

    // A hidden lesson set is not shown again by Show.
    TExGrabs ex(&view, smExec, &info());
    ex.CreateGrab(k.get(), outline(*k), false);
    ex.HideGrab();
    ex.Show();
    EXPECT_FALSE(ex.Visible());
}

} // namespace
} // namespace mirtas::test
