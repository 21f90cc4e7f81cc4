// Object records and child lists: the stored layout, and readers that stay
// inside the bytes present and confine damage to one record.
#include "ModelFixture.h"

#include "model/CustomMaker.h"
#include "model/DummyDrawObj.h"
#include "model/GrabInfo.h"
#include "model/ModelError.h"
#include "stream/ByteImage.h"

#include <cmath>

namespace mirtas::test {
namespace {

class RecordTest : public ModelTest {
protected:
    // A child list (int32 count, then the records) of the given nodes.
    static QByteArray childList(std::initializer_list<const TCommonObj *> aObjs, int aCount = -1)
    {
        TMetaStream s;
        s.writeInt32(aCount >= 0 ? aCount : int(aObjs.size()));
        for (const TCommonObj *o : aObjs)
            writeObject(s, *o);
        return s.data();
    }
    // A record of a class nobody registered, laid out as the writer of that
    // class would (the common part, then option bytes of its own).
    QByteArray unknownRecord(const QString &aName)
    {
        auto o = leaf(5, 6);
        o->Param.ObjName = aName;
        o->Option = 0x51525354;
        o->Caption = QStringLiteral("～－①㎝");
        return bytesOf(*o);
    }
    std::unique_ptr<TTestGroup> readList(const QByteArray &aBytes, qint64 *aEnd = nullptr)
    {
        auto g = group();
        TMetaStream s(aBytes);
        g->LoadChildList(s);
        if (aEnd)
            *aEnd = s.position();
        return g;
    }
};

TEST_F(RecordTest, LeafRecordHasTheStoredLayoutAndReadsBack)
{
    auto o = leaf(1.5, 2.25, 3, 7);
    o->Option = -12;
    o->Caption = QStringLiteral("① ～");
    o->EnsureGrabInfo().SetCount(2);
    o->GrabInfo()->SetGrabForm(1, gfCircle);
    o->GrabInfo()->SetRCenter({4.5, 6.5});
    const QByteArray bytes = bytesOf(*o);

    TMetaStream s(bytes);
    EXPECT_EQ(s.readInt32(), bytes.size() - 4);
    EXPECT_EQ(s.readVersion(), 2.11f);
    EXPECT_EQ(s.readParam().ObjName, QStringLiteral("テスト図形"));
    EXPECT_EQ(s.readInt32(), 10);
    EXPECT_EQ(s.readInt64(), o->Id());
    EXPECT_EQ(s.readString(), o->Name);
    EXPECT_EQ(s.readPoints(), o->Points());

    s.seek(0);
    TObjRead r = readObject(s, info());
    ASSERT_TRUE(r.obj);
    EXPECT_EQ(s.position(), bytes.size());
    auto *back = dynamic_cast<TTestLeaf *>(r.obj.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Id(), o->Id());
    EXPECT_EQ(back->Name, o->Name);
    EXPECT_EQ(back->Param, o->Param);
    EXPECT_EQ(back->Option, -12);
    EXPECT_EQ(back->Caption, o->Caption);
    EXPECT_EQ(back->GrabInfo()->GetGrabForm(1), gfCircle);
    EXPECT_EQ(back->GrabInfo()->RCenter(), (TRealPoint{4.5, 6.5}));
    EXPECT_EQ(back->BoundsRect(), o->BoundsRect());
    EXPECT_EQ(bytesOf(*back), bytes);
}

TEST_F(RecordTest, NoSaveChildrenAreLeftOutAndTheCountMatches)
{
    auto g = group();
    g->AddObj(leaf(0, 0));
    auto hidden = leaf(1, 1);
    hidden->Param.ActType = include(hidden->Param.ActType, awNoSave);
    g->AddObj(std::move(hidden));
    g->AddObj(leaf(2, 2));

    TMetaStream s(bytesOf(*g));
    TObjRead r = readObject(s, info());
    ASSERT_TRUE(r.obj && r.obj->AsCompo());
    EXPECT_EQ(r.obj->AsCompo()->Count(), 2);
    EXPECT_EQ(s.remaining(), 0); // the count written was 2, and 2 records followed
}

TEST_F(RecordTest, ListAnnouncingMoreChildrenThanItHoldsYieldsWhatIsThere)
{
    auto a = leaf(0, 0), b = leaf(5, 5);
    const QByteArray bytes = childList({a.get(), b.get()}, 3);
    auto g = readList(bytes);
    EXPECT_EQ(g->Count(), 2);

    // A huge count allocates nothing: the loop is bounded by the bytes.
    auto h = readList(childList({a.get()}, 0x7FFFFFFF));
    EXPECT_EQ(h->Count(), 1);
}

TEST_F(RecordTest, UnknownClassBecomesAPlaceholderThatWritesItsBytesBack)
{
    auto before = leaf(0, 0), after = leaf(9, 9);
    after->Caption = QStringLiteral("after");
    TMetaStream list;
    list.writeInt32(3);
    writeObject(list, *before);
    const QByteArray unknown = unknownRecord(QStringLiteral("未知"));
    list.writeRaw(unknown);
    writeObject(list, *after);

    auto g = readList(list.data());
    ASSERT_EQ(g->Count(), 3);
    auto *dummy = dynamic_cast<TDummyDrawObj *>(g->Objs().GetParts(1));
    ASSERT_TRUE(dummy);
    EXPECT_EQ(dummy->Param.ObjName, QStringLiteral("仮オブジェクト"));
    EXPECT_EQ(dummy->StoredName(), QStringLiteral("未知"));
    EXPECT_EQ(dynamic_cast<TTestLeaf *>(g->Objs().GetParts(2))->Caption, QStringLiteral("after"));

    // The whole list is written back byte for byte, options of the unknown class included.
    TMetaStream out;
    g->SaveChildList(out);
    EXPECT_EQ(out.data(), list.data());

    // A renamed copy keeps the stored bytes but carries its own id and name.
    std::unique_ptr<TCommonObj> copy = dummy->CopySelf();
    copy->ReName(0);
    const QByteArray copied = bytesOf(*copy);
    EXPECT_NE(copied, unknown);
    EXPECT_TRUE(copied.endsWith(unknown.right(40))); // outline, handles and options as stored
    TMetaStream cs(copied);
    auto reread = readObject(cs, info()).obj;
    EXPECT_EQ(reread->Id(), copy->Id());
    EXPECT_EQ(static_cast<TDummyDrawObj *>(reread.get())->StoredName(), QStringLiteral("未知"));
}

TEST_F(RecordTest, UnknownCompositeKeepsItsChildListAndWhatFollowsIsRead)
{
    // An animator this build does not make, holding a shape, a user object
    // (not made either) with a shape of its own, and a group that is made.
    auto user = group();
    user->Param.ObjName = QStringLiteral("オリジナル");
    user->AddObj(leaf(1, 1));
    auto made = group();
    made->AddObj(leaf(3, 3));
    auto animator = group();
    animator->Param.ObjName = QStringLiteral("アニメ編集");
    animator->AddObj(leaf(2, 2));
    animator->AddObj(std::move(user));
    animator->AddObj(std::move(made));
    const QByteArray stored = bytesOf(*animator);

    auto before = leaf(0, 0), after = leaf(9, 9);
    after->Caption = QStringLiteral("after");
    TMetaStream list;
    list.writeInt32(3);
    writeObject(list, *before);
    list.writeRaw(stored);
    writeObject(list, *after);

    std::vector<bool> lost;
    info().OnDamage = [&](qint64, const QString &, bool aLost) { lost.push_back(aLost); };
    qint64 end = 0;
    auto g = readList(list.data(), &end);
    EXPECT_EQ(end, list.size());
    ASSERT_EQ(g->Count(), 3);
    auto *dummy = dynamic_cast<TDummyDrawObj *>(g->Objs().GetParts(1));
    ASSERT_TRUE(dummy);
    EXPECT_EQ(dummy->StoredName(), QStringLiteral("アニメ編集"));
    EXPECT_EQ(dummy->StoredRecord().size() + dummy->StoredChildList().size(), stored.size());
    auto *last = dynamic_cast<TTestLeaf *>(g->Objs().GetParts(2));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Caption, QStringLiteral("after"));
    EXPECT_EQ(lost, std::vector<bool>{false}); // kept, not lost

    TMetaStream out;
    g->SaveChildList(out);
    EXPECT_EQ(out.data(), list.data());
    // A copy goes with its children.
    EXPECT_EQ(bytesOf(*dummy->CopySelf()), stored);
}

TEST_F(RecordTest, CompositeNameWithoutAWholeChildListIsReadAsALeaf)
{
    // A record named as a tray but written without a child list (a damaged
    // or foreign file): what follows it is read as it is, not as its children.
    auto after = leaf(9, 9);
    after->Caption = QStringLiteral("after");
    TMetaStream list;
    list.writeInt32(2);
    list.writeRaw(unknownRecord(QStringLiteral("OBJ台")));
    writeObject(list, *after);

    std::vector<bool> lost;
    info().OnDamage = [&](qint64, const QString &, bool aLost) { lost.push_back(aLost); };
    auto g = readList(list.data());
    ASSERT_EQ(g->Count(), 2);
    EXPECT_TRUE(dynamic_cast<TDummyDrawObj *>(g->Objs().GetParts(0))->StoredChildList().isEmpty());
    EXPECT_EQ(dynamic_cast<TTestLeaf *>(g->Objs().GetParts(1))->Caption, QStringLiteral("after"));
    EXPECT_EQ(lost, (std::vector<bool>{false, true}));
    TMetaStream out;
    g->SaveChildList(out);
    EXPECT_EQ(out.data(), list.data());
}

TEST_F(RecordTest, DamagedLengthWordsAreConfined)
{
    auto a = leaf(0, 0), b = leaf(3, 3);
    const QByteArray ra = bytesOf(*a), rb = bytesOf(*b);
    auto withLength = [](QByteArray record, std::int32_t length) {
        image::put(record.data(), 0, length);
        return record;
    };
    struct Case {
        const char *what;
        QByteArray middle;
        int children;
    } cases[] = {
        {"empty record is passed over", QByteArray(4, '\0'), 2},
        {"negative length stops the list", withLength(ra, -8), 1},
        {"length past the end stops the list", withLength(ra, 1 << 30), 1},
        {"garbage inside a sound length becomes a placeholder", withLength(QByteArray(64, '\x7f'), 60), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TMetaStream s;
        s.writeInt32(3);
        s.writeRaw(ra);
        s.writeRaw(c.middle);
        s.writeRaw(rb);
        auto g = readList(s.data());
        EXPECT_EQ(g->Count(), c.children);
    }
}

TEST_F(RecordTest, ShortRecordNeverTakesItsClassFromTheNextRecord)
{
    // A record holding only a version, then damaged records whose bytes
    // together read as the rest of a parameter record naming a composite
    // class: the short record must not be made as that class (it would take
    // what follows as its children).
    TMetaStream s;
    s.writeInt32(5);
    s.writeInt32(4);
    s.writeVersion(2.11f);
    s.writeZString(QStringLiteral("テストグループ")); // a record of 15 bytes
    s.writeInt32(48);                                  // a record of 48 bytes
    s.writeRaw(QByteArray(48, '\0'));
    s.writeString(QStringLiteral("abcd"));             // a record of 4 bytes
    writeObject(s, *leaf());
    auto g = readList(s.data());
    ASSERT_EQ(g->Count(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(dynamic_cast<TDummyDrawObj *>(g->Objs().GetParts(i))) << i;
    EXPECT_TRUE(dynamic_cast<TTestLeaf *>(g->Objs().GetParts(4)));
    TMetaStream out;
    g->SaveChildList(out);
    EXPECT_EQ(out.data(), s.data());
}

TEST_F(RecordTest, BookRecordInsideAListIsKeptAsBytes)
{
    // A book stores a page section, never a child record: one found in a
    // list is kept as it was, and the list still writes back the same.
    TMetaStream s;
    s.writeInt32(3);
    writeObject(s, *leaf());
    ctx->AuthorBook().SaveToMStream(s);
    writeObject(s, *leaf());
    auto g = readList(s.data());
    ASSERT_EQ(g->Count(), 3);
    EXPECT_TRUE(dynamic_cast<TDummyDrawObj *>(g->Objs().GetParts(1)));
    TMetaStream out;
    g->SaveChildList(out);
    EXPECT_EQ(out.data(), s.data());
}

TEST_F(RecordTest, SingleRecordOfLengthZeroReadsFourBytes)
{
    TMetaStream s(QByteArray("\0\0\0\0\x05\0\0\0", 8));
    auto o = leaf(0, 0);
    const std::int64_t id = o->Id();
    EXPECT_TRUE(o->LoadFromStream(s));
    EXPECT_EQ(s.position(), 4);
    EXPECT_EQ(o->Id(), id);

    // A length past the end leaves the node as it was.
    TMetaStream t(QByteArray("\xff\0\0\0\x05", 5));
    EXPECT_FALSE(o->LoadFromStream(t));
    EXPECT_EQ(o->Id(), id);
}

TEST_F(RecordTest, DamagedOptionBlockKeepsWhatWasRead)
{
    auto o = leaf(0, 0);
    o->Caption = QStringLiteral("cut");
    QByteArray bytes = bytesOf(*o);
    // Cut the caption string short but keep the record self-consistent.
    bytes.chop(2);
    image::put(bytes.data(), 0, std::int32_t(bytes.size() - 4));
    TMetaStream s(bytes);
    auto back = readObject(s, info()).obj;
    auto *l = dynamic_cast<TTestLeaf *>(back.get());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Id(), o->Id());
    EXPECT_EQ(l->Points(), o->Points());
    EXPECT_TRUE(l->Caption.isEmpty());
}

TEST_F(RecordTest, GrabInfoWrittenBeforeVersioningHasNoCentre)
{
    TMetaStream s;
    s.writeGrabForms({gfRect, gfCross});  // starts with int32 2: read as a float far below 1.0
    s.writeInt32(1);
    s.writeWord(grabMode(gmShow));
    s.writeWord(7);
    s.writeDouble(99.0);                  // not part of the record
    s.seek(0);
    TGrabInfo g;
    g.LoadFromStream(s);
    EXPECT_EQ(g.Version(), 0.0f);
    EXPECT_EQ(g.GrabForms(), (TGrabForm{gfRect, gfCross}));
    EXPECT_EQ(g.Count(), 1);
    EXPECT_TRUE(g.GetVisible(0));
    EXPECT_EQ(g.GetCursor(0), 7);
    EXPECT_EQ(s.remaining(), 8);

    // A mode count larger than the bytes present is refused before allocating.
    TMetaStream bad;
    bad.writeVersion(1.0f);
    bad.writeGrabForms({});
    bad.writeInt32(0x10000000);
    bad.seek(0);
    EXPECT_THROW(g.LoadFromStream(bad), EStreamError);
}

TEST_F(RecordTest, DeepNestingIsCappedAndReported)
{
    // 100 groups, each inside the one before.
    std::unique_ptr<TCustomCompo> root = group();
    TCustomCompo *inner = root.get();
    for (int i = 0; i < 100; ++i)
        inner = inner->AddObj(group())->AsCompo();
    TMetaStream s(bytesOf(*root));
    EXPECT_THROW(readObject(s, info()), EStreamError);

    // Within the cap it reads.
    auto shallow = group();
    TCustomCompo *at = shallow.get();
    for (int i = 0; i < TMakeInfo2::kMaxNesting - 1; ++i)
        at = at->AddObj(group())->AsCompo();
    TMetaStream t(bytesOf(*shallow));
    EXPECT_TRUE(readObject(t, info()).obj);
    EXPECT_EQ(t.remaining(), 0);
}

TEST_F(RecordTest, OutlineFarOffThePageGivesABoundedBox)
{
    auto o = leaf();
    o->SetPoints({{-1e300, 5}, {1e300, 1e20}, {std::nan(""), 0}});
    o->Maker()->SetCenter();
    const QRect b = o->BoundsRect();
    EXPECT_GE(b.left(), -TCustomMaker::kMaxCoordinate - 1);
    EXPECT_LE(b.left() + b.width(), TCustomMaker::kMaxCoordinate + 2);
    TMetaStream s(bytesOf(*o));
    EXPECT_TRUE(readObject(s, info()).obj);
}

TEST_F(RecordTest, SearchByIdAndByName)
{
    auto g = group();
    TCommonObj *a = g->AddObj(leaf());
    auto inner = group();
    TCommonObj *b = inner->AddObj(leaf());
    TCommonObj *innerPtr = g->AddObj(std::move(inner));
    EXPECT_EQ(g->GetObjs(g->Id()), g.get());
    EXPECT_EQ(g->GetObjs(a->Id()), a);
    EXPECT_EQ(g->GetObjs(b->Id()), b);
    EXPECT_EQ(g->GetObjs(12345), nullptr);
    EXPECT_EQ(g->ObjIdx(a->Name), a->Id());
    EXPECT_EQ(g->ObjIdx(QStringLiteral("none")), 0);
    EXPECT_EQ(g->IndexOf(b), 1);           // the child that holds it
    EXPECT_EQ(g->PriorityOf(b), 2);        // a, the inner group, then b
    EXPECT_EQ(g->PriorityOf(innerPtr), 1);

    // The search follows as many nested composites as the reader does ...
    auto deep = group();
    TCustomCompo *at = deep.get();
    for (int i = 0; i < kMaxNesting; ++i)
        at = at->AddObj(group())->AsCompo();
    const std::int64_t bottom = at->AddObj(leaf())->Id();
    EXPECT_EQ(deep->GetObjs(bottom)->Id(), bottom);
    // ... and past that a link loop is suspected.
    at->AddObj(group());
    const QString firstNested = deep->Objs().GetParts(0)->Name;
    try {
        deep->GetObjs(1);
        FAIL() << "no error";
    } catch (const EModelError &e) {
        EXPECT_EQ(e.text(), firstNested + QStringLiteral("はリンク異常の可能性があります。"));
    }
}

TEST_F(RecordTest, CopyKeepsIdsAndRenameGivesEveryNodeANewOne)
{
    auto g = group();
    TCommonObj *a = g->AddObj(leaf(1, 2));
    auto copy = g->CopySelf();
    ASSERT_TRUE(copy && copy->AsCompo());
    EXPECT_EQ(copy->Id(), g->Id());
    EXPECT_EQ(copy->Name, g->Name);
    EXPECT_EQ(bytesOf(*copy), bytesOf(*g));

    copy->ReName(0);
    const TCommonObj *ca = copy->AsCompo()->Objs().GetParts(0);
    EXPECT_NE(copy->Id(), g->Id());
    EXPECT_NE(ca->Id(), a->Id());
    EXPECT_TRUE(ca->Name.startsWith(QStringLiteral("テスト図形[")));
    copy->ReName(777);
    EXPECT_EQ(copy->Id(), 777);
}

} // namespace
} // namespace mirtas::test
