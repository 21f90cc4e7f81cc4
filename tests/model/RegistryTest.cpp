// The class registry, the maker context and ids.
#include "ModelFixture.h"

#include "model/DummyDrawObj.h"
#include "model/NameParent.h"
#include "platform/Ini.h"

#include <set>

namespace mirtas::test {
namespace {

using RegistryTest = ModelTest;

TEST_F(RegistryTest, OneDisplayNameMakesTheClassOfTheCurrentMode)
{
    TObjClassList &list = ctx->ObjClassList();
    EXPECT_EQ(list.GetInfo(QStringLiteral("テスト両用"), smAuthor).ObjClass, &MakeAs<TTestAuthorObj>);
    EXPECT_EQ(list.GetInfo(QStringLiteral("テスト両用"), smCustom).ObjClass, &MakeAs<TTestAuthorObj>);
    EXPECT_EQ(list.GetInfo(QStringLiteral("テスト両用"), smExec).ObjClass, &MakeAs<TTestExecObj>);
    // No mode flag: both modes.
    EXPECT_FALSE(list.GetInfo(QStringLiteral("テスト図形"), smExec).IsEmpty());
    EXPECT_TRUE(list.GetInfo(QStringLiteral("未知"), smAuthor).IsEmpty());
    EXPECT_EQ(list.CreateObject(QStringLiteral("未知"), info()), nullptr);

    // Written by the authoring class, read by the lesson class, same bytes.
    auto author = list.CreateObject(QStringLiteral("テスト両用"), info());
    ASSERT_TRUE(dynamic_cast<TTestAuthorObj *>(author.get()));
    EXPECT_FALSE(author->Name.isEmpty());
    static_cast<TTestAuthorObj &>(*author).Amount = 2.5;
    const QByteArray bytes = bytesOf(*author);

    ctx->SysInfo().SetSysMode(smExec);
    EXPECT_EQ(info().SysMode, smExec);
    TMetaStream s(bytes);
    auto lesson = readObject(s, info()).obj;
    auto *exec = dynamic_cast<TTestExecObj *>(lesson.get());
    ASSERT_TRUE(exec);
    EXPECT_EQ(exec->Amount, 2.5);
    EXPECT_EQ(bytesOf(*exec), bytes);

    // The authoring lookup ignores the mode.
    EXPECT_TRUE(dynamic_cast<TTestAuthorObj *>(list.AuthorObject(QStringLiteral("テスト両用"), info()).get()));
}

TEST_F(RegistryTest, ObjectsHearTheirFileNameBeforeReading)
{
    auto o = leaf();
    o->Param.Text = QStringLiteral("音.wav");
    TMetaStream s(bytesOf(*o));
    auto back = readObject(s, info()).obj;
    EXPECT_EQ(static_cast<TTestLeaf &>(*back).FileNameSeen, QStringLiteral("音.wav"));
}

// Two classes under names the palette table lists, one it does not.
struct PaletteClasses {
    TObjInfo ruler = ClassInfoOf(1000, QStringLiteral("教具"), QStringLiteral("定規"), 0, 0, nullptr);
    TObjInfo protractor = ClassInfoOf(1010, QStringLiteral("教具"), QStringLiteral("分度器"), 0, 0, nullptr);
    TObjInfo unlisted = ClassInfoOf(1105, QStringLiteral("教具"), QStringLiteral("目盛"), 0, 0, nullptr);
};

TEST_F(RegistryTest, PaletteTableOverridesNumbersAndSorts)
{
    PaletteClasses classes;
    TObjClassList list;
    list.Add(classes.protractor);
    list.Add(classes.unlisted);
    list.Add(classes.ruler);
    list.Add(TTestGroup::ClassInfo());
    ASSERT_TRUE(list.LoadPaletteIdx());

    EXPECT_EQ(list.GetInfo(QStringLiteral("定規"), smAuthor).IndexNo, 1100);
    EXPECT_EQ(list.GetInfo(QStringLiteral("分度器"), smAuthor).IndexNo, 1110);
    EXPECT_EQ(list.GetInfo(QStringLiteral("目盛"), smAuthor).IndexNo, 1105);
    // "グループ" is listed, "テストグループ" is not.
    EXPECT_EQ(list.GetInfo(QStringLiteral("テストグループ"), smAuthor).IndexNo, 1510);
    QStringList order;
    for (int i = 0; i < list.Count(); ++i)
        order << list.Items(i).Name;
    EXPECT_EQ(order, (QStringList{QStringLiteral("定規"), QStringLiteral("目盛"), QStringLiteral("分度器"),
                                  QStringLiteral("テストグループ")}));

    // A value that is not a number keeps the class's own; the category moves.
    TObjClassList other;
    other.Add(classes.ruler);
    other.LoadPaletteIdx(TIniFile::parse(QByteArrayLiteral("[Tools]\n\xe5\xae\x9a\xe8\xa6\x8f=abc\n")));
    EXPECT_EQ(other.GetInfo(QStringLiteral("定規"), smExec).IndexNo, 1000);
    EXPECT_EQ(other.GetInfo(QStringLiteral("定規"), smExec).ClassName, QStringLiteral("Tools"));
}

TEST_F(RegistryTest, SixtyIdsInOneFrozenMillisecondAreDistinct)
{
    const std::int64_t t = kStartUtc - TNameParent::kEpochMs;
    TNameParent ids(clock);
    std::vector<std::int64_t> made;
    for (int i = 0; i < 60; ++i)
        made.push_back(ids.NewId());
    // 57 ids take the frozen millisecond (branches 0..56); then the pause:
    // the next ids take the following millisecond.
    for (int i = 0; i <= 56; ++i)
        EXPECT_EQ(made[size_t(i)], t * 62 + i);
    EXPECT_EQ(made[57], (t + 1) * 62);
    EXPECT_EQ(made[59], (t + 1) * 62 + 2);
    EXPECT_TRUE(std::is_sorted(made.begin(), made.end()));
    EXPECT_EQ(std::set<std::int64_t>(made.begin(), made.end()).size(), made.size());
}

TEST_F(RegistryTest, ClockSetBackNeverRepeatsAnId)
{
    TNameParent ids(clock);
    std::vector<std::int64_t> made;
    for (int step = 0; step < 300; ++step) {
        made.push_back(ids.NewId());
        if (step == 100)
            clock.setUtc(kStartUtc - 3600 * 1000); // an hour back
        else if (step % 7 == 0)
            clock.advance(1);
    }
    EXPECT_TRUE(std::adjacent_find(made.begin(), made.end(), std::greater_equal<>()) == made.end());

    // A clock before 2005 still gives positive ids (0 means "never named").
    TManualClock early(0);
    TNameParent fromEarly(early);
    EXPECT_GT(fromEarly.NewId(), 0);
}

TEST_F(RegistryTest, NamesCarryTheIdInBase62)
{
    EXPECT_EQ(TNameParent::IdText(0), QString());
    EXPECT_EQ(TNameParent::IdText(61), QStringLiteral("z"));
    EXPECT_EQ(TNameParent::IdText(62), QStringLiteral("10"));
    EXPECT_EQ(TNameParent::IdText(62 * 62 + 10 * 62 + 36), QStringLiteral("1Aa"));
    auto o = leaf();
    EXPECT_EQ(o->Name, QStringLiteral("テスト図形[") + TNameParent::IdText(o->Id()) + QStringLiteral("]"));
}

TEST_F(RegistryTest, UnregisteredPlaceholderStillKeepsTheRecord)
{
    // A registry without the model's classes: the context falls back to its own placeholder.
    TObjClassList bare;
    TMakeInfo2 bareInfo(bare, clock);
    auto o = leaf();
    const QByteArray bytes = bytesOf(*o);
    TMetaStream s(bytes);
    auto back = readObject(s, bareInfo).obj;
    ASSERT_TRUE(dynamic_cast<TDummyDrawObj *>(back.get()));
    EXPECT_EQ(bytesOf(*back), bytes);
    EXPECT_EQ(back->Points(), o->Points()); // shown where the object was
}

} // namespace
} // namespace mirtas::test
