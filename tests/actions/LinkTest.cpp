// Link holders: which targets each accepts, the teacher's toggling click,
// the click link's atAction, ordered multi-targets, targets that are
// destroyed, and the arrows of authoring mode.
#include "ActionFixture.h"

#include "actions/ActContnr.h"
#include "model/CustomCompo.h"
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace mirtas::test {
namespace {

TObjInfo classOf(const char *aName, TFormType aForm, TActType aAct)
{
    return ClassInfoOf(-1, QStringLiteral("テスト"), QString::fromUtf8(aName), aForm, aAct, nullptr);
}

// A group to link to and through.
class TGroup : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
    const TObjInfo &GetObjInfo() const override
    {
        static const TObjInfo info = classOf("グループ", 0, setOf(atShow));
        return info;
    }
};

// An owner whose class numbers its arrows (a link-form class) and keeps
// several targets.
class TNumbering : public TLeafObj {
public:
    explicit TNumbering(TMakeInfo2 &aInfo) : TLeafObj(aInfo) { SetLink(std::make_unique<TMultiLink>(*this)); }
    const TObjInfo &GetObjInfo() const override
    {
        static const TObjInfo info = classOf("番号付き", setOf(otLink), 0);
        return info;
    }
};

class LinkTest : public ActionTest {
protected:
    std::unique_ptr<TInfoLeaf> leafOf(const TObjInfo &aClass, int aLayer = 0, int aPriority = 0)
    {
        auto leaf = std::make_unique<TInfoLeaf>(info(), aClass);
        leaf->Param.Layer = std::uint8_t(aLayer);
        leaf->Param.Priority = aPriority;
        return leaf;
    }
    static QImage white(int w = 400, int h = 300)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

TEST_F(LinkTest, EachHolderAcceptsItsKindOfTarget)
{
    const TObjInfo conductor = classOf("伝送路", 0, 0);
    const TObjInfo tray = classOf("皿", 0, setOf(awTray));
    const TObjInfo custom = classOf("自作", 0, setOf(awCustom));
    const TObjInfo complex = classOf("複合", setOf(otComplex), setOf(atShow));
    auto conductorLeaf = leafOf(conductor), trayLeaf = leafOf(tray), customLeaf = leafOf(custom),
         complexLeaf = leafOf(complex);
    TRectangle *shown = figure();
    TFor_Action *act = action(0);
    auto contnr = MakeObj<TActContnr>(info());

    TRectangle *owner = figure();
    TActLink actLink(*owner);
    TFor_ActLink forLink(*owner);
    TContnrLink contnrLink(*owner);
    TDrawLink drawLink(*owner);
    struct Row {
        const char *what;
        TCommonObj *target;
        bool act, forAct, contnr, draw;
    };
    const Row rows[] = {
        {"a figure", shown, true, true, true, false},
        {"an action", act, false, false, false, true},
        {"a container action", contnr.get(), true, false, false, true},
        {"a conductor", conductorLeaf.get(), true, true, false, true},
        {"a tray", trayLeaf.get(), true, true, false, true},
        {"a class of its own", customLeaf.get(), false, false, false, true},
        {"a complex figure", complexLeaf.get(), true, true, false, false},
        {"nothing", nullptr, false, false, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(actLink.CanLink(r.target), r.act);
        EXPECT_EQ(forLink.CanLink(r.target), r.forAct);
        EXPECT_EQ(contnrLink.CanLink(r.target), r.contnr);
        EXPECT_EQ(drawLink.CanLink(r.target), r.draw);
    }
    // An occupied single holder accepts only its own target again.
    contnrLink.AddLink(shown);
    EXPECT_TRUE(contnrLink.CanLink(shown));
    EXPECT_FALSE(contnrLink.CanLink(figure()));
}

TEST_F(LinkTest, ClickingTheTargetAgainUnlinksAndAnotherClickChangesNothing)
{
    TRectangle *f1 = figure(), *f2 = figure(200, 0);
    TFor_Action *a = action(bits({exHide}));
    TLink &link = *a->GetLink();

    EXPECT_TRUE(link.DoLink(f1));
    EXPECT_EQ(a->LinkedObj(), f1);
    EXPECT_TRUE(link.CanLink(f2)); // the general action's rule says yes ...
    link.DoLink(f2);               // ... but the holder is not overwritten
    EXPECT_EQ(a->LinkedObj(), f1);
    link.DoLink(f1);
    EXPECT_EQ(a->LinkedObj(), nullptr);
    EXPECT_EQ(link.LinkCount(), 0);

    // A container holding the target stands for it.
    TGroup group(info());
    TCommonObj *inside = group.AddObj(make<TRectangle>());
    link.DoLink(inside);
    auto &single = dynamic_cast<TSingleLink &>(link);
    EXPECT_TRUE(single.IsLinked(&group));
    single.RemoveLink(&group);
    EXPECT_EQ(a->LinkedObj(), nullptr);

    // The free end of the rubber line.
    link.DragLinkLine(40, 50);
    EXPECT_EQ(single.LinkPos(), QPoint(40, 50));
}

TEST_F(LinkTest, ClickLinkToAnActionMakesTheObjectClickableUntilUnlinked)
{
    TRectangle *d = figure();
    TFor_Action *a = action(bits({exAlt}));
    TLink &link = *d->GetLink();
    ASSERT_TRUE(link.CanLink(a));
    EXPECT_TRUE(link.DoLink(a));
    EXPECT_EQ(d->LinkedObj(), a);
    EXPECT_TRUE(inSet(d->Param.ActType, atAction));
    d->UpdateLinkId();
    EXPECT_EQ(d->GetLinkedId(), a->Id());

    EXPECT_FALSE(link.DoLink(a));
    EXPECT_EQ(d->LinkedObj(), nullptr);
    EXPECT_FALSE(inSet(d->Param.ActType, atAction));
    EXPECT_EQ(d->EventParam.Click, -1);

    // Machinery that runs nothing on a click is linked without atAction.
    const TObjInfo quiet = classOf("伝送路", 0, 0);
    auto conductor = leafOf(quiet);
    EXPECT_TRUE(link.DoLink(conductor.get()));
    EXPECT_FALSE(inSet(d->Param.ActType, atAction));
    link.DoLink(conductor.get());

    // A container action's class runs something.
    auto contnr = MakeObj<TActContnr>(info());
    EXPECT_TRUE(link.DoLink(contnr.get()));
    EXPECT_TRUE(inSet(d->Param.ActType, atAction));
    EXPECT_FALSE(link.DoLink(a)); // occupied
    EXPECT_EQ(d->LinkedObj(), contnr.get());
}

TEST_F(LinkTest, MultiTargetsKeepLayerThenPriorityOrder)
{
    TRectangle owner(info());
    TMultiLink link(owner);
    const TObjInfo plain = classOf("部品", 0, setOf(atShow));
    auto back = leafOf(plain, 5, 10), mid1 = leafOf(plain, 10, 20), mid2 = leafOf(plain, 10, 20),
         front = leafOf(plain, 10, 30), top = leafOf(plain, 12, 0);
    for (TCommonObj *t : {top.get(), mid1.get(), front.get(), back.get(), mid2.get(), mid1.get()})
        link.AddLink(t);
    const TObjList want{back.get(), mid1.get(), mid2.get(), front.get(), top.get()};
    EXPECT_EQ(link.Targets(), want);
    EXPECT_EQ(link.LastLink(), top.get());
    EXPECT_EQ(link.GetLink(5), nullptr);
    EXPECT_EQ(link.GetLink(-1), nullptr);

    // Removing through a container takes the first target it holds.
    TGroup group(info());
    TInfoLeaf *held = static_cast<TInfoLeaf *>(group.AddObj(leafOf(plain, 0, 0)));
    TInfoLeaf *held2 = static_cast<TInfoLeaf *>(group.AddObj(leafOf(plain, 0, 0)));
    link.SetLink(1, held2);
    link.SetLink(99, held);
    EXPECT_EQ(link.GetLink(1), held2);
    EXPECT_EQ(link.LastLink(), held);
    EXPECT_TRUE(link.IsLinked(&group));
    link.RemoveLink(&group);
    EXPECT_FALSE(link.IsLinked(held2));
    EXPECT_TRUE(link.IsLinked(held));

    // The teacher's click toggles.
    EXPECT_FALSE(link.DoLink(top.get()));
    EXPECT_TRUE(link.DoLink(top.get()));
    EXPECT_EQ(link.LastLink(), top.get());
}

TEST_F(LinkTest, DestroyedTargetsLeaveTheirHolders)
{
    TRectangle *f = figure();
    TFor_Action *a = action(bits({exHide}), f);
    TRectangle *d = button(a);
    TRectangle owner(info());
    auto multi = std::make_unique<TMultiLink>(owner);
    multi->AddLink(f);
    multi->AddLink(a);

    page->RemoveObj(f); // freed here
    EXPECT_EQ(a->LinkedObj(), nullptr);
    EXPECT_EQ(multi->Targets(), TObjList{a});
    page->RemoveObj(a);
    EXPECT_EQ(d->LinkedObj(), nullptr);
    EXPECT_EQ(multi->LinkCount(), 0);

    // A holder that goes before its target leaves nothing behind.
    TRectangle *g = figure();
    multi->AddLink(g);
    multi.reset();
    page->RemoveObj(g);

    // A single holder given another target lets go of the old one.
    TRectangle *h = figure();
    TRectangle *k = figure();
    TFor_Action *b = action(bits({exHide}), h);
    b->SetLinkedObj(k);
    page->RemoveObj(h);
    EXPECT_EQ(b->LinkedObj(), k);
    page->RemoveObj(k);
    EXPECT_EQ(b->LinkedObj(), nullptr);
}

TEST_F(LinkTest, ArrowsRunFromTheSelectionAlongTheLinks)
{
    // d (a drawable) clicks a; a moves f. d's arrow is red, a's is blue.
    TRectangle *f = figure(250, 50);    // centre (316, 83)
    TFor_Action *a = action(bits({exMove}), f);
    a->Move({200, 200});
    TRectangle *d = button(a);          // centre (66, 333)
    d->Move({0, -100});                 // centre (66, 233)
    d->Maker()->SetCenter();
    QImage image = white();
    QRect painted;
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        painted = d->GetLink()->DrawLinkLine(canvas, QRect());
    }
    EXPECT_FALSE(d->GetLink()->LinkDrawing);
    const QPoint dc(66, 233), ac(200, 200), fc(316, 83);
    auto near = [&](QPoint from, QPoint to, double t) { return from + (to - from) * t; };
    auto drawnNear = [&](QPoint at, QRgb colour) {
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                if (image.pixel(at + QPoint(x, y)) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawnNear(near(dc, ac, 0.5), qRgb(255, 0, 0)));
    EXPECT_TRUE(drawnNear(near(ac, fc, 0.5), qRgb(0, 0, 255)));
    // The head fills the last pixels before the tip, on both sides of the line.
    const QPoint inHead = near(fc, ac, 8.0 / 166.0);
    for (QPoint p : {inHead, inHead + QPoint(1, 1), inHead - QPoint(1, 1)})
        EXPECT_EQ(image.pixel(p), qRgb(0, 0, 255)) << p.x() << "," << p.y();
    EXPECT_TRUE(painted.contains(QRect(QPoint(66, 83), QPoint(316, 233))));

    // A loop of links ends: f's click also goes to a.
    TRectangle *f2 = figure(0, 0);
    a->SetLinkedObj(f2);
    f2->GetLink()->DoLink(a);
    QImage again = white();
    QPainter painter(&again);
    TCanvas canvas(painter);
    EXPECT_FALSE(a->GetLink()->DrawLinkLine(canvas, QRect()).isEmpty());
}

TEST_F(LinkTest, LinkFormOwnersNumberTheirArrowsFromOne)
{
    auto owner = std::make_unique<TNumbering>(info());
    owner->SetBCenter({300, 250});
    TRectangle *right = figure(400, 300), *left = figure(0, 0); // centres (466, 333) and (66, 33)
    owner->GetLink()->AddLink(right);
    owner->GetLink()->AddLink(left);
    QImage image = white(600, 400);
    QRect painted;
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        painted = owner->GetLink()->DrawLinkLine(canvas, QRect());
    }
    // Dark text on white, not the blue of the arrows.
    auto text = [&](const QRect &aBox) {
        for (int y = aBox.top(); y <= aBox.bottom(); ++y)
            for (int x = aBox.left(); x <= aBox.right(); ++x)
                if (const QRgb p = image.pixel(x, y); qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128)
                    return true;
        return false;
    };
    // "1" past the first tip (the owner lies up and left of it), "2" before
    // the second (the owner lies down and right of it).
    const int h = QFontMetrics(QFont()).height();
    const QRect label1(465, 332, h, h), label2(66 - h / 2, 33 - h, h, h);
    EXPECT_TRUE(text(label1));
    EXPECT_TRUE(text(label2));
    EXPECT_FALSE(text(QRect(100, 100, 20, 20)));
    EXPECT_TRUE(painted.contains(label1));
    EXPECT_TRUE(painted.contains(label2));
}

TEST_F(LinkTest, ArrowsOfATangleOfLinksAreDrawnInBoundedTime)
{
    // Forty rows of two multi-link owners, each pointing at both of the next
    // row: 2^40 paths.
    std::vector<std::unique_ptr<TNumbering>> owners;
    for (int i = 0; i < 80; ++i) {
        owners.push_back(std::make_unique<TNumbering>(info()));
        owners.back()->SetBCenter({double(i % 2) * 30, double(i / 2) * 5});
    }
    for (int i = 0; i + 2 < 80; ++i)
        for (int j : {0, 1})
            owners[size_t(i)]->GetLink()->AddLink(owners[size_t((i / 2 + 1) * 2 + j)].get());
    QImage image = white();
    QPainter painter(&image);
    TCanvas canvas(painter);
    EXPECT_FALSE(owners.front()->GetLink()->DrawLinkLine(canvas, QRect()).isEmpty());
}

} // namespace
} // namespace mirtas::test
