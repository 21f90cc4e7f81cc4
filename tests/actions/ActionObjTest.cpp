// Action objects: the general action's class and box, its picture in each
// mode, and links kept through saving, reading and copying.
#include "ActionFixture.h"

#include "actions/ActContnr.h"
#include "actions/ActEx.h"
#include "model/AClassList.h"
#include "platform/Canvas.h"
#include "stream/MetaStream.h"

#include <QImage>
#include <QPainter>
#include <cstring>
#include <limits>

namespace mirtas::test {
namespace {

// Actions with several targets, readable by their class name.
class TTestMulti : public TMultiLinkAction {
public:
    // Passes an empty TObjParam; the tests read this action's targets through TargetIds, KeptIds
    // and the link's LinkCount.
    explicit TTestMulti(TMakeInfo2 &aInfo) : TMultiLinkAction(aInfo, TObjParam{}) {}
    static const TObjInfo &ClassInfo()
    {
        // A function-local static is built once on first call, so the class list and every
        // instance share one description; MakeAs<TTestMulti> is passed as the maker, so the class
        // can be created from its registered entry.
        static const TObjInfo info = ClassInfoOf(-1, QStringLiteral("テスト"), QStringLiteral("テスト複数"),
                                                 setOf(otAction), setOf(awAction), &MakeAs<TTestMulti>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// A button's hidden action, as the page buttons make theirs.
class TPageAction : public TCompoAction {
public:
    using TCompoAction::TCompoAction;
    const TObjInfo &GetObjInfo() const override
    {
        // No maker is passed and the class is never added to the class list, so it is made only
        // directly through MakeObj.
        static const TObjInfo info = ClassInfoOf(-1, QStringLiteral("テスト"), QStringLiteral("テスト頁送り"),
                                                 setOf(otAction), setOf(awPage), nullptr);
        return info;
    }
};

class ActionObjTest : public ActionTest {
protected:
    // Registers the multi-target class in the context's class list, next to the fixture's action
    // classes, before any test body runs.
    ActionObjTest() { ctx->ObjClassList().Add(TTestMulti::ClassInfo()); }

    QImage paint(TCommonObj &aObj)
    {
        // A 200 × 120 canvas holds the 37 × 23 box at (100, 60) with both ports; any pixel left
        // unpainted stays white, and the lesson-mode comparison depends on that.
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(painter);
        aObj.Paint(canvas);
        return image;
    }
    // The page written as a record and read back as a new page, its links
    // resolved as after reading a book.
    std::unique_ptr<TCustomCompo> reread()
    {
        TMetaStream out;
        writeObject(out, *page);
        auto copy = readBack(out.data());
        auto *compo = copy ? copy->AsCompo() : nullptr;
        EXPECT_NE(compo, nullptr);
        // Resolving with the copy itself as scope turns the stored target ids into pointers among
        // the objects just read, so links point into the copy and not back at the original page.
        if (compo)
            compo->UpdateLink(compo);
        // AsCompo gives the same object seen as a compo, so copy lets go and only the returned
        // pointer owns it, and it is deleted once.
        copy.release();
        return std::unique_ptr<TCustomCompo>(compo);
    }
    // Finds the object in the copy that carries aObj's Id; reading keeps ids, so this pairs each
    // original with its copy.
    static TCommonObj *byId(TCustomCompo &aCompo, const TCommonObj *aObj) { return aCompo.GetObjs(aObj->Id()); }
};

TEST_F(ActionObjTest, GeneralActionIsABoxThatOnlyActs)
{
    const TObjInfo &ci = TFor_Action::ClassInfo();
    EXPECT_EQ(ci.IndexNo, 1500);
    EXPECT_EQ(ci.ClassName, QStringLiteral("アクション"));
    EXPECT_EQ(ci.Name, QStringLiteral("アクション"));
    EXPECT_EQ(ci.FormType, setOf(otAction));
    EXPECT_EQ(ci.ActType, setOf(awAction));
    EXPECT_EQ(ci.FilePath, QStringLiteral("func_action.jpg"));
    // One class for both modes.
    EXPECT_NE(ctx->ObjClassList().GetObjClass(ci.Name, otAuthor), nullptr);
    EXPECT_NE(ctx->ObjClassList().GetObjClass(ci.Name, otExec), nullptr);

    auto a = info().CreateObject(QStringLiteral("アクション"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Param.Layer, 10);
    EXPECT_EQ(a->Param.Priority, 30);
    EXPECT_EQ(a->Param.ActType, setOf(awAction));
    EXPECT_EQ(a->Param.Grabs, 0);
    EXPECT_EQ(a->Param.LineColor, clBlack);
    EXPECT_EQ(a->Param.FaceColor, clNone);
    EXPECT_EQ(a->Points(), (TGrabRect{{0, 0}}));
    EXPECT_EQ(a->Ex(), nullptr); // no executor while authoring
    // While authoring the box only acts: it cannot be shown or dragged like a figure.
    EXPECT_TRUE(a->ICan(atAction));
    EXPECT_FALSE(a->ICan(atShow));
    EXPECT_FALSE(a->ICan(atDrag));

    // A 37 × 23 box about its point, rounded half away from zero.
    a->Move({100, 50});
    // Worked numbers: the point (100, 50) less half the box (18.5, 11.5) gives (81.5, 38.5),
    // rounded away from zero to (82, 39).
    EXPECT_EQ(a->BCenter(), (TRealPoint{100, 50}));
    EXPECT_EQ(a->BoundsRect(), QRect(82, 39, 37, 23));
    // Scaling by 3 about the origin leaves the box as it was, so its size and place do not scale.
    a->Scaling(3.0, {0, 0});
    EXPECT_EQ(a->BoundsRect(), QRect(82, 39, 37, 23));
    // Dragging moves the point to the handle.
    const TGrabRect handle{{20.5, 30.5}};
    // ReMake with a single handle at (20.5, 30.5) moves the point there: 20.5 − 18.5 = 2 and 30.5
    // − 11.5 = 19 give the corner (2, 19).
    a->Maker()->ReMake(&handle);
    EXPECT_EQ(a->BoundsRect(), QRect(2, 19, 37, 23));
    // While authoring, Search with k_All hits the box at a point inside it; the lesson object
    // below is not hit at its point.
    EXPECT_EQ(a->Search({21, 31}, k_All), a.get());

    lessonMode();
    auto lesson = info().CreateObject(QStringLiteral("アクション"));
    ASSERT_NE(lesson, nullptr);
    // In lesson mode the same class makes an object with a TForActEx executor.
    EXPECT_NE(dynamic_cast<TForActEx *>(lesson->Ex()), nullptr);
    EXPECT_EQ(lesson->Search({0, 0}, k_All), nullptr);
}

TEST_F(ActionObjTest, BoxIsDrawnWhileAuthoringOnly)
{
    auto a = MakeObj<TFor_Action>(info());
    a->Move({100, 60}); // box (82, 49) .. (118, 71)
    const QImage authoring = paint(*a);
    EXPECT_EQ(authoring.pixel(82, 60), qRgb(0, 0, 0));   // left edge
    EXPECT_EQ(authoring.pixel(118, 60), qRgb(0, 0, 0));  // right edge
    // The ports stick out past the box: (99, 45) lies above its top edge at 49 and (99, 75) below
    // its bottom edge at 71.
    EXPECT_EQ(authoring.pixel(99, 45), qRgb(0, 0, 0));   // the in-port's top
    EXPECT_EQ(authoring.pixel(99, 75), qRgb(0, 0, 0));   // the out-port's bottom
    EXPECT_EQ(authoring.pixel(60, 60), qRgb(255, 255, 255));

    // Several targets: the out-port is filled.
    auto m = MakeObj<TTestMulti>(info());
    m->Move({100, 60});
    // Pixel (99, 73) lies inside the out-port, two pixels below the box, and must hold the fill
    // colour.
    EXPECT_EQ(paint(*m).pixel(99, 73), qRgb(0xF0, 0x80, 0x80));

    lessonMode();
    auto hidden = MakeObj<TFor_Action>(info());
    hidden->Move({100, 60});
    const QImage lesson = paint(*hidden);
    // The whole lesson image must equal a white image of the same size and format, so nothing at
    // all is painted in lesson mode.
    QImage blank(lesson.size(), lesson.format());
    blank.fill(Qt::white);
    EXPECT_EQ(lesson, blank);
}

TEST_F(ActionObjTest, LinksSurviveSavingAndReading)
{
    // The figure is at (300, 0) and the button is put at (0, 300), so the two stay apart.
    TRectangle *f = figure(300, 0);
    TFor_Action *a = action(bits({exMove}), f);
    // MovePosX of 7 is the amount checked on the figure after the click in the lesson.
    a->ActParam.MovePosX = 7;
    a->ActParam.Text = QStringLiteral("移動");
    TRectangle *d = button(a);

    // Read back while authoring: the same links between the new objects.
    {
        auto copy = reread();
        auto *a2 = dynamic_cast<TFor_Action *>(byId(*copy, a));
        ASSERT_NE(a2, nullptr);
        EXPECT_EQ(a2->LinkedObj(), byId(*copy, f));
        // The whole effect record, including MovePosX and Text, must compare equal after reading.
        EXPECT_EQ(a2->ActParam, a->ActParam);
        TCommonObj *d2 = byId(*copy, d);
        EXPECT_EQ(d2->LinkedObj(), a2);
        EXPECT_TRUE(inSet(d2->Param.ActType, atAction));
    }
    // Read into a lesson: a click on the button moves the figure.
    lessonMode();
    // Read again with lesson mode on, so the objects read get executors and the click runs the
    // action through the link that was read back.
    auto lesson = reread();
    TCommonObj *f2 = byId(*lesson, f);
    const TGrabRect before = f2->Points();
    EXPECT_TRUE(click(*byId(*lesson, d)));
    // Only the x of the first point is checked: it moves by MovePosX, 7.
    EXPECT_EQ(f2->Points()[0].rx, before[0].rx + 7);
}

TEST_F(ActionObjTest, CopiesPointAtTheSameTarget)
{
    TRectangle *f = figure();
    TFor_Action *a = action(bits({exHide}), f);
    // CopySelf carries the target only as an id: the pasted copy has no linked pointer until
    // UpdateLink resolves that id on the page.
    auto copy = a->CopySelf();
    copy->ReName(0);
    TCommonObj *pasted = page->AddObj(std::move(copy));
    EXPECT_EQ(pasted->LinkedObj(), nullptr); // until links are resolved
    page->UpdateLink(page);
    EXPECT_EQ(pasted->LinkedObj(), f);
    EXPECT_EQ(pasted->GetLinkedId(), f->Id());
    // The original action keeps its own link through the paste.
    EXPECT_EQ(a->LinkedObj(), f);
}

TEST_F(ActionObjTest, MultiTargetsOfDeletedObjectsAreDropped)
{
    TRectangle *f1 = figure(), *f2 = figure(200, 0);
    auto multi = MakeObj<TTestMulti>(info());
    multi->SetLinkedObj(f1);
    multi->SetLinkedObj(f2);
    // The record is written while both targets still exist, then both are removed, so the ids read
    // back name nothing on the page.
    TMetaStream out;
    writeObject(out, *multi);
    page->RemoveObj(f1);
    page->RemoveObj(f2);

    auto read = readBack(out.data());
    auto *m = dynamic_cast<TTestMulti *>(read.get());
    ASSERT_NE(m, nullptr);
    // Before resolving, both stored ids are present as read.
    EXPECT_EQ(m->TargetIds().size(), 2u);
    m->UpdateLink(page);
    // Once resolved against a page without those objects, no links remain and TargetIds comes back
    // empty.
    EXPECT_EQ(m->GetLink()->LinkCount(), 0);
    EXPECT_TRUE(m->TargetIds().empty());

    // A count past the bytes present reads only the ids that are there.
    TMetaStream damaged;
    // The count claims 2,147,483,647 ids but the stream holds a single 8-byte id, 42; LoadOption
    // stops at the end of the bytes and keeps just that id.
    damaged.writeInt32(std::numeric_limits<std::int32_t>::max());
    damaged.writeInt64(42);
    damaged.seek(0);
    m->LoadOption(damaged);
    EXPECT_EQ(m->TargetIds(), std::vector<std::int64_t>{42});
}

// A stored target that names no object on the page (it may lie inside a
// record this build keeps unread) is written back as it was, until the
// teacher links anew.
TEST_F(ActionObjTest, TargetsThatNameNoObjectAreWrittenBack)
{
    TRectangle *f = figure();
    TFor_Action *single = action(bits({exHide}));
    // 777 names no object on the page, so UpdateLink leaves the pointer null while GetLinkedId
    // still reports the stored number.
    single->SetLinkedId(777);
    TRectangle *clicked = figure(200, 0);
    // EventParam.Click holds a click target by number; 778 is likewise an id with no object behind
    // it.
    clicked->EventParam.Click = 778;
    page->UpdateLink(page);
    page->UpdateLinkId(); // as before writing
    EXPECT_EQ(single->LinkedObj(), nullptr);
    EXPECT_EQ(single->GetLinkedId(), 777);
    EXPECT_EQ(clicked->GetLinkedId(), 778);
    // Writing and reading the page keeps both unmatched ids unchanged.
    auto again = reread();
    EXPECT_EQ(byId(*again, single)->GetLinkedId(), 777);
    EXPECT_EQ(byId(*again, clicked)->GetLinkedId(), 778);
    // Once a real link is made, UpdateLinkId writes the target's actual id over the kept 777.
    single->SetLinkedObj(f);
    page->UpdateLinkId();
    EXPECT_EQ(single->GetLinkedId(), f->Id());

    auto multi = MakeObj<TTestMulti>(info());
    TMetaStream ids;
    // A record of two ids: f's, which resolves, and 999, which does not.
    ids.writeInt32(2);
    ids.writeInt64(f->Id());
    ids.writeInt64(999);
    ids.seek(0);
    multi->LoadOption(ids);
    multi->UpdateLink(page);
    EXPECT_EQ(multi->GetLink()->LinkCount(), 1);
    // After resolving, one link stands and 999 is held aside in KeptIds, and a second resolve does
    // not lose it.
    EXPECT_EQ(multi->KeptIds(), std::vector<std::int64_t>{999});
    multi->UpdateLink(page); // resolving again (a page removed) keeps them
    EXPECT_EQ(multi->KeptIds(), std::vector<std::int64_t>{999});
    TMetaStream out;
    multi->SaveOption(out);
    out.seek(0);
    // Saving writes the resolved target's id first and the kept one after it, so reading back
    // gives both in that order.
    multi->LoadOption(out);
    EXPECT_EQ(multi->TargetIds(), (std::vector<std::int64_t>{f->Id(), 999}));
}

TEST_F(ActionObjTest, OldestRecordsKeepEffectsAndTargetName)
{
    // The oldest record layout: a length equal to kOldestActImage, a raw image with the effect
    // bits at offset 0, two 32-bit moves at 20 and the angle at 40, then two strings, the second
    // of which is the target's name.
    char image[TSingleLinkAction::kOldestActImage] = {};
    const std::uint16_t exe = bits({exMove, exHide});
    const std::int32_t move[2] = {12, -3};
    const double angle = 0.5;
    std::memcpy(image, &exe, sizeof exe);
    std::memcpy(image + 20, move, sizeof move);
    std::memcpy(image + 40, &angle, sizeof angle);
    TMetaStream in;
    in.writeInt32(TSingleLinkAction::kOldestActImage);
    in.writeRaw(image, sizeof image);
    in.writeString(QString());
    in.writeString(QStringLiteral("長方形[1a]"));
    in.seek(0);

    auto a = MakeObj<TFor_Action>(info());
    a->LoadOption(in);
    EXPECT_EQ(a->ActParam.ExeType, exe);
    // The 32-bit whole numbers 12 and −3 come back as reals.
    EXPECT_EQ(a->ActParam.MovePosX, 12.0);
    EXPECT_EQ(a->ActParam.MovePosY, -3.0);
    EXPECT_EQ(a->ActParam.Angle, 0.5);
    EXPECT_EQ(a->LinkedName, QStringLiteral("長方形[1a]"));
    // Every byte is used, so both strings after the image are read.
    EXPECT_EQ(in.remaining(), 0);
}

TEST_F(ActionObjTest, ButtonsHiddenActionIsNeverStored)
{
    auto hidden = MakeObj<TPageAction>(info());
    // The hidden action is invisible and has no points, and moving it adds none.
    EXPECT_FALSE(hidden->GetVisible());
    EXPECT_TRUE(hidden->Points().empty());
    EXPECT_EQ(hidden->Param.Text, QStringLiteral("Page"));
    EXPECT_EQ(hidden->Param.Priority, 50);
    hidden->Move({10, 10});
    EXPECT_TRUE(hidden->Points().empty());
    TMetaStream out;
    writeObject(out, *hidden);
    // Writing it yields only four zero bytes.
    EXPECT_EQ(out.data(), QByteArray(4, '\0'));
}

TEST_F(ActionObjTest, ContainerActionsReadRecordsWithAndWithoutTarget)
{
    TRectangle *f = figure();
    auto c = MakeObj<TActContnr>(info());
    c->ActParam.ExeType = bits({exShow});
    ASSERT_TRUE(c->GetLink()->DoLink(f));
    EXPECT_EQ(c->LinkObjFrom(nullptr, 0, 0), c.get());
    TMetaStream withId;
    c->SaveOption(withId);
    // Older files end after the effect record.
    TMetaStream without;
    without.writeActParam(c->ActParam);

    // The same reading runs on both records: the full one with the target id links to f, while the
    // older one, ending after the effect record, keeps the effects and links to nothing.
    for (TMetaStream *s : {&withId, &without}) {
        s->seek(0);
        auto read = MakeObj<TActContnr>(info());
        read->LoadOption(*s);
        read->UpdateLink(page);
        EXPECT_EQ(read->ActParam.ExeType, bits({exShow}));
        EXPECT_EQ(read->LinkedObj(), s == &withId ? f : nullptr);
    }
}

} // namespace
} // namespace mirtas::test
