// Editing an animation with the mouse: linking the target, adding keys in
// link mode, stepping through them, dragging, reshaping, painting and
// deleting the key shown.
#include "interact/AuthorFixture.h"

#include "actions/Links.h"
#include "actions/RegisterActions.h"
#include "anim/AnimStates.h"
#include "anim/Animator.h"
#include "anim/RegisterAnim.h"
#include "figures/Rectangles.h"
#include "interact/GripGrabs.h"
#include "model/PropertyEdit.h"
#include "model/PropertyPages.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>

namespace mirtas::test {
namespace {

// Keeps the animation records next to the ordinary ones.
class AnimRecording : public RecordingUndo {
public:
    void SetAnim(TCommonObj *aAnimator) override { Current = aAnimator; }
    void AddAnim(int aOperator, TCommonObj *aTarget) override { Anim.push_back({aOperator, aTarget}); }
    TCommonObj *Current = nullptr;
    std::vector<std::pair<int, TCommonObj *>> Anim;
};

class AnimStatesTest : public AuthorTest {
protected:
    AnimStatesTest()
    {
        registerActionClasses(ctx->ObjClassList());
        registerAnimClasses(ctx->ObjClassList());
        installActionLinks(info());
        registerAnimStates(behaviours);
        handler->SetUndo(&records);
        rect = place<TRectangle>({{100, 100}, {200, 100}, {200, 160}, {100, 160}});
        auto a = MakeObj<TAnimator>(info());
        a->Maker()->CreateName(false);
        a->Move({500, 400});
        a->Maker()->SetCenter();
        anim = static_cast<TAnimator *>(page->AddObj(std::move(a)));
    }

    QString at(const TRealPoint &p) const { return QStringLiteral("%1,%2").arg(qRound(p.rx)).arg(qRound(p.ry)); }
    QString box() const { return at(anim->BCenter()); }

    // Link mode on the animator, as the link command starts it.
    void linkMode()
    {
        run(QStringLiteral("click ") + box());
        handler->CreateEvent(nullptr, omLink);
        ASSERT_NE(dynamic_cast<TAnmLinkEvent *>(handler->MouseEvent()), nullptr);
    }
    // The target linked and three keys added with Ctrl held.
    void threeKeys()
    {
        linkMode();
        run(QStringLiteral("click 150,130"));
        ASSERT_EQ(anim->Target(), rect);
        linkMode();
        run(QStringLiteral("hold ctrl / click 300,130 / click 300,300 / let ctrl / click 150,300"));
        ASSERT_EQ(anim->KeyCount(), 3);
    }
    int shownIndex() const { return anim->KeyIndexOf(anim->ShownKey()); }

    AnimRecording records;
    TRectangle *rect = nullptr;
    TAnimator *anim = nullptr;
};

TEST_F(AnimStatesTest, LinkModeAddsKeysCopiedFromTheLastAtEachClick)
{
    threeKeys();
    const std::vector<TRealPoint> clicks{{300, 130}, {300, 300}, {150, 300}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(anim->GetTime(i), 1000);
        EXPECT_NEAR(anim->GetPosition(i).rx, clicks[size_t(i)].rx, 0.5);
        EXPECT_NEAR(anim->GetPosition(i).ry, clicks[size_t(i)].ry, 0.5);
        EXPECT_TRUE(anim->KeyCopy(i)->Param.ObjName == rect->Param.ObjName);
        EXPECT_TRUE(anim->KeyCopy(i)->Name.startsWith(QStringLiteral("仮想")));
        EXPECT_NE(anim->KeyCopy(i)->Id(), rect->Id());
    }
    // Only the newest copy is shown; the last click without Ctrl ended link mode.
    EXPECT_EQ(shownIndex(), 2);
    EXPECT_EQ(handler->ObjMode(), omNon);
    EXPECT_EQ(dynamic_cast<TAnmLinkEvent *>(handler->MouseEvent()), nullptr);
    // Each key was recorded as created, in the animation's records.
    ASSERT_EQ(records.Anim.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(records.Anim[size_t(i)], std::make_pair(int(uoCreate), anim->KeyCopy(i)));
    // The copies are never part of the page.
    EXPECT_EQ(page->Count(), 2);
}

TEST_F(AnimStatesTest, ClickOnTheTargetBeforeAnyKeyUnlinksIt)
{
    linkMode();
    run(QStringLiteral("hold ctrl / click 150,130"));
    ASSERT_EQ(anim->Target(), rect);
    run(QStringLiteral("click 150,130 / let ctrl"));
    EXPECT_EQ(anim->Target(), nullptr);
    EXPECT_EQ(anim->KeyCount(), 0);
    // Without a target a click on empty page adds no key.
    run(QStringLiteral("click 400,100"));
    EXPECT_EQ(anim->KeyCount(), 0);
}

TEST_F(AnimStatesTest, ClicksOnTheBoxStepThroughTheKeysRoundAndRound)
{
    threeKeys();
    run(QStringLiteral("click 700,700")); // elsewhere: the copy is hidden
    EXPECT_EQ(anim->ShownKey(), nullptr);
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        run(QStringLiteral("click ") + box());
        shown.push_back(shownIndex());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(records.Current, anim);
    // Selecting the rectangle hides the copy and ends the animation's recording.
    run(QStringLiteral("click 150,130"));
    EXPECT_EQ(anim->ShownKey(), nullptr);
    EXPECT_EQ(records.Current, nullptr);
    EXPECT_EQ(handler->ActiveObj(), rect);
}

TEST_F(AnimStatesTest, TheShownKeyIsDraggedReshapedAndDeletedAsTheAnimations)
{
    threeKeys();
    // Key 2 (at 150,300) is shown; drag it by (40, 20).
    run(QStringLiteral("click ") + box());
    run(QStringLiteral("click ") + box());
    run(QStringLiteral("click ") + box());
    ASSERT_EQ(shownIndex(), 2);
    records.Anim.clear();
    run(QStringLiteral("click 150,300 / drag 150,300 -> 190,320 x6"));
    EXPECT_NEAR(anim->GetPosition(2).rx, 190, 0.5);
    EXPECT_NEAR(anim->GetPosition(2).ry, 320, 0.5);
    EXPECT_NEAR(rect->BCenter().rx, 150, 0.5); // the target stayed
    ASSERT_FALSE(records.Anim.empty());
    EXPECT_EQ(records.Anim.back(), std::make_pair(int(uoMouseMove), anim->KeyCopy(2)));
    EXPECT_EQ(handler->ActiveObj(), anim->KeyCopy(2));

    // Its corner dragged out: the copy grows, the target does not.
    const TRealPoint corner = anim->KeyCopy(2)->Points()[2];
    const double width = anim->KeyCopy(2)->BoundsRect().width();
    run(QStringLiteral("drag %1 -> %2,%3 x6").arg(at(corner)).arg(qRound(corner.rx) + 30).arg(qRound(corner.ry) + 10));
    EXPECT_GT(anim->KeyCopy(2)->BoundsRect().width(), width);
    EXPECT_EQ(rect->BoundsRect().width(), 101);

    // Delete: the key goes, recorded first; the others keep their times.
    TCommonObj *copy = anim->KeyCopy(2);
    run(QStringLiteral("click %1").arg(at(anim->GetPosition(2))));
    records.Anim.clear();
    handler->MouseEvent()->RemoveObj();
    EXPECT_EQ(anim->KeyCount(), 2);
    ASSERT_EQ(records.Anim.size(), 1u);
    EXPECT_EQ(records.Anim[0], std::make_pair(int(uoDelete), copy));
    EXPECT_EQ(handler->ActiveObj(), nullptr);
}

TEST_F(AnimStatesTest, PaintingColoursTheShownKeyOnly)
{
    threeKeys();
    const TColor before = rect->Param.FaceColor;
    handler->ColorSample.Color = clRed;
    handler->CreateEvent(nullptr, omCoating);
    run(QStringLiteral("click 150,300"));
    EXPECT_EQ(anim->KeyCopy(2)->Param.FaceColor, clRed);
    EXPECT_EQ(rect->Param.FaceColor, before);
    EXPECT_EQ(anim->KeyCopy(1)->Param.FaceColor, before);
}

TEST_F(AnimStatesTest, AShownKeyIsStoredHiddenAndTheBoxDrawsThePath)
{
    threeKeys();
    ASSERT_NE(anim->ShownKey(), nullptr);
    const QByteArray shown = recordOf(*anim);
    anim->HideVirtObj();
    EXPECT_EQ(recordOf(*anim), shown);

    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        anim->Paint(canvas);
    }
    // The dotted path runs from the target's centre along y = 130 to key 0.
    int dark = 0;
    for (int x = 160; x < 290; ++x)
        dark += qGray(image.pixel(x, 130)) < 128;
    EXPECT_GT(dark, 20);
    EXPECT_LT(dark, 110); // dotted, not solid
}

TEST_F(AnimStatesTest, ThePropertyBoxListsTheKeysAndSetsTimesAndTheTurn)
{
    auto pageOf = [](const TPropertyEdit &e, const QString &aCaption) -> const TPropPage * {
        for (const TPropPage &p : e.Pages())
            if (p.Caption == aCaption)
                return &p;
        return nullptr;
    };
    {
        // Without a target: the key list only, empty.
        TPropertyEdit edit(records, {anim});
        ASSERT_NE(pageOf(edit, QStringLiteral("時間")), nullptr);
        EXPECT_EQ(pageOf(edit, QStringLiteral("回 転")), nullptr);
        EXPECT_TRUE(edit.Current(pageOf(edit, QStringLiteral("時間"))->Fields[0]).toList().isEmpty());
    }
    threeKeys();
    TPropertyEdit edit(records, {anim});
    const TPropField &keys = pageOf(edit, QStringLiteral("時間"))->Fields[0];
    const QVariantList rows = edit.Current(keys).toList();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].toList(), (QVariantList{150.0, 130.0}));
    EXPECT_EQ(rows[2].toList().value(2).toInt(), 1000);
    // Row 2 is key 1: its time is typed; places and the target's row are not edited here.
    EXPECT_EQ(edit.ApplyCell(keys, 2, 2, QStringLiteral("2500")), QString());
    EXPECT_EQ(anim->GetTime(1), 2500);
    EXPECT_FALSE(edit.ApplyCell(keys, 2, 0, QStringLiteral("10")).isEmpty());
    EXPECT_FALSE(edit.ApplyCell(keys, 0, 2, QStringLiteral("10")).isEmpty());
    EXPECT_FALSE(edit.ApplyCell(keys, 1, 2, QStringLiteral("-5")).isEmpty());
    EXPECT_EQ(anim->GetTime(0), 1000);

    const TPropPage *turn = pageOf(edit, QStringLiteral("回 転"));
    ASSERT_NE(turn, nullptr);
    ASSERT_EQ(turn->Fields.size(), 4u);
    EXPECT_EQ(edit.Apply(turn->Fields[0], true), QString());
    EXPECT_EQ(edit.ApplyText(turn->Fields[1], QStringLiteral("90")), QString());
    EXPECT_EQ(edit.ApplyText(turn->Fields[2], QStringLiteral("12")), QString());
    EXPECT_TRUE(inSet(anim->ActParam.ExeType, exRotate));
    EXPECT_NEAR(anim->ActParam.Angle, 3.14159265358979 / 2, 1e-9);
    EXPECT_EQ(anim->ActParam.MovePosX, 12.0);
}

TEST_F(AnimStatesTest, TheTurnPreviewDrawsOnePointEveryThirtyMillisecondsAndTheTurnedLastKey)
{
    threeKeys();
    anim->ActParam.ExeType = include(anim->ActParam.ExeType, exRotate);
    anim->ActParam.Angle = 3.14159265358979 / 2;
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QRect drawn;
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        drawn = anim->DrawTurnPreview(canvas);
    }
    // Green and grey segments along the path; the last key (100 × 60 about
    // (150, 300)) turned a quarter stands 60 wide and 100 high.
    int green = 0, grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += c == QColor(Qt::green);
            grey += c == QColor(Qt::gray);
        }
    EXPECT_GT(green, 50);
    EXPECT_GT(grey, 50);
    EXPECT_TRUE(drawn.contains(QPoint(150, 250)));
    EXPECT_TRUE(drawn.contains(QPoint(150, 350)));
    // Without the turn nothing is drawn.
    anim->ActParam.ExeType = exclude(anim->ActParam.ExeType, exRotate);
    QPainter painter(&image);
    TCanvas canvas(painter);
    EXPECT_TRUE(anim->DrawTurnPreview(canvas).isEmpty());
}

TEST_F(AnimStatesTest, TheTurningCentreIsPickedWithTheMouseFromTheContextMenu)
{
    const std::vector<TObjMenuEntry> &entries = behaviours.MenuEntries(*anim);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Caption, kPickCentreCaption.toString());
    EXPECT_FALSE(entries[0].Enabled(*anim)); // no target yet
    threeKeys();
    ASSERT_TRUE(entries[0].Enabled(*anim));
    entries[0].Run(*handler, *anim);
    ASSERT_NE(dynamic_cast<TAmnCenterEvent *>(handler->MouseEvent()), nullptr);
    const size_t recorded = records.Entries.size();
    run(QStringLiteral("click 300,200"));
    EXPECT_NEAR(anim->RotateCenter().rx, 300, 1e-9);
    EXPECT_NEAR(anim->RotateCenter().ry, 200, 1e-9);
    EXPECT_NEAR(anim->ActParam.MovePosX, 300 - 150, 0.5);
    EXPECT_EQ(records.Entries.size(), recorded + 1);
    // Back to the animator selected; the next click on the page picks nothing.
    EXPECT_NE(dynamic_cast<TAmnObjEvent *>(handler->MouseEvent()), nullptr);
    run(QStringLiteral("click 700,600"));
    EXPECT_NEAR(anim->RotateCenter().rx, 300, 1e-9);
}

} // namespace
} // namespace mirtas::test
