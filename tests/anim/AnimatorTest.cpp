/*
 * Exercises the animator that records a target's path as invisible key copies: authoring keys,
 * cycling the shown copy, unlinking the target, and saving records. Records are compared byte for
 * byte after a read back in author mode and after conversion to the lesson form. Damaged key lists
 * and the oldest record form are fed in through hand-built bytes. A read-back animator holds only
 * its target's id or name until UpdateLink is called with the page, so each test links before it
 * checks Target or saves again.
 */
#include "AnimFixture.h"

#include "anim/KeyRecord.h"

#include <QtEndian>
#include <cstring>

namespace mirtas::test {
namespace {

class AnimatorTest : public AnimTest {};

// The offset of the first byte that differs (the shorter length when one
// is the start of the other); -1 when they are equal.
qsizetype firstDifference(const QByteArray &a, const QByteArray &b)
{
    // Only the common prefix is compared; for "ab" and "abc" the loop finds nothing and the length
    // test below returns 2.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}

TEST_F(AnimatorTest, KeysAreCopiesOfThePreviousKeyPlacedAtTheClick)
{
    // Each step is an offset from the previous key, with its time in ms; the first expectation
    // puts the start at (66, 33), so the keys land at (366, 33), then 200 lower, then 100 to the
    // left.
    TAnimator *a = authorAnimation({{{300, 0}, 1000}, {{0, 200}, 1000}, {{-100, 0}, 1000}});
    ASSERT_EQ(a->KeyCount(), 3);
    const TRealPoint expected[] = {{366, 33}, {366, 233}, {266, 233}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a->GetPosition(i).rx, expected[i].rx, 1e-9);
        EXPECT_NEAR(a->GetPosition(i).ry, expected[i].ry, 1e-9);
        EXPECT_EQ(a->GetTime(i), 1000);
        EXPECT_FALSE(a->KeyCopy(i)->GetVisible());
        EXPECT_TRUE(a->KeyCopy(i)->Name.startsWith(QStringLiteral("仮想")));
        // Each key is an object of its own, not the target itself.
        EXPECT_NE(a->KeyCopy(i)->Id(), target->Id());
    }
    // Times outside 0..KeyCount-1 read as 0 instead of failing.
    EXPECT_EQ(a->GetTime(3), 0);
    EXPECT_EQ(a->GetTime(-1), 0);
    // Cycling from the shown copy wraps round the keys.
    EXPECT_EQ(a->ActiveVirt(0), nullptr);
    a->KeyCopy(1)->SetVisible(true);
    // From shown key 1 the steps wrap modulo 3: 1+1 = 2, 1+2 = 3 → 0, 1−2 = −1 → 2.
    EXPECT_EQ(a->ActiveVirt(1), a->KeyCopy(2));
    EXPECT_EQ(a->ActiveVirt(2), a->KeyCopy(0));
    EXPECT_EQ(a->ActiveVirt(-2), a->KeyCopy(2));
    // Unlinking the target frees the keys.
    a->SetLinkedObj(nullptr);
    EXPECT_EQ(a->KeyCount(), 0);
    // With no target, no new key can be made.
    EXPECT_EQ(a->AddVirtObj({0, 0}), nullptr);
}

TEST_F(AnimatorTest, RecordWithKeysComesBackByteForByteInBothModes)
{
    TAnimator *a = authorAnimation({{{300, 0}, 1000}, {{0, 200}, 500}});
    a->KeyCopy(1)->Param.FaceColor = 0x0000FF;
    a->ActParam.ExeType = bits({exRotate});
    a->ActParam.Angle = 1.5;
    // A coloured key and a rotation in the action make the comparison cover more than default
    // values.
    const QByteArray stored = recordOf(*a);

    auto back = readBack(stored);
    auto *author = dynamic_cast<TAnimator *>(back.get());
    ASSERT_NE(author, nullptr);
    ASSERT_EQ(author->KeyCount(), 2);
    EXPECT_EQ(author->GetTime(1), 500);
    EXPECT_EQ(author->KeyCopy(1)->Param.FaceColor, 0x0000FF);
    EXPECT_EQ(author->TargetId(), target->Id());
    author->UpdateLink(page); // as a book's reader does once the page is read
    EXPECT_EQ(author->Target(), target);
    // The stored size is printed so that a mismatch offset can be judged against it.
    EXPECT_EQ(firstDifference(recordOf(*author), stored), -1) << stored.size();

    // The lesson-mode counterpart is linked to the lesson page's copy of the target, and its
    // record must still match the author's exactly.
    TAnimatex *lesson = toLesson(false);
    EXPECT_EQ(lesson->Target(), lessonTarget);
    EXPECT_EQ(firstDifference(recordOf(*lesson), stored), -1) << stored.size();
}

// The child list of an animator record with the keys rewritten by aEdit.
QByteArray withKeys(const QByteArray &aRecord, const std::function<QByteArray(const QByteArray &)> &aEdit)
{
    // A record starts with a little-endian int32 giving the length of the animator's own bytes;
    // everything after those 4 + own bytes is the child list that aEdit replaces.
    const std::int32_t own = qFromLittleEndian<std::int32_t>(aRecord.constData());
    const QByteArray head = aRecord.left(4 + own);
    return head + aEdit(aRecord.mid(4 + own));
}

QByteArray keyList(std::int32_t aCount, const QByteArray &aKeys)
{
    // The count goes as 4 little-endian bytes ahead of the keys and need not agree with how many
    // keys follow.
    char n[4];
    qToLittleEndian(aCount, n);
    return QByteArray(n, 4) + aKeys;
}

TEST_F(AnimatorTest, DamagedKeyListsAreReadAsFarAsTheyHold)
{
    TAnimator *a = authorAnimation({{{300, 0}, 1000}});
    const QByteArray stored = recordOf(*a);
    // Skips the length prefix and the animator's own bytes to reach the key list.
    const QByteArray list = stored.mid(4 + qFromLittleEndian<std::int32_t>(stored.constData()));
    const QByteArray key = list.mid(4); // one leaf key record, time last
    // Overwrites the last four bytes, where the key keeps its time.
    const auto setTime = [](QByteArray k, std::int32_t t) {
        qToLittleEndian(t, k.data() + k.size() - 4);
        return k;
    };
    // Drops the time and rewrites the key's leading length so the shortened record still reads as
    // whole.
    QByteArray noTime = key.left(key.size() - 4);
    qToLittleEndian(std::int32_t(noTime.size() - 4), noTime.data());

    struct Case { const char *what; QByteArray list; int keys; std::int32_t time; };
    const Case cases[] = {
        {"as stored", list, 1, 1000},
        {"negative time takes the default", keyList(1, setTime(key, -5)), 1, 1000},
        {"zero time is kept", keyList(1, setTime(key, 0)), 1, 0},
        {"more keys counted than stored", keyList(3, key), 1, 1000},
        {"negative count", keyList(-1, key), 0, 0},
        {"empty list", keyList(0, {}), 0, 0},
        {"no list at all", {}, 0, 0},
        {"key cut short", keyList(1, key.left(key.size() - 6)), 0, 0},
        // The last 4 bytes of the record stand for a missing time.
        {"time missing", keyList(1, noTime), 1, qFromLittleEndian<std::int32_t>(noTime.constData() + noTime.size() - 4)},
    };
    // Each case keeps the animator's own bytes and swaps only the key list; a bad list must not
    // stop the record from reading.
    for (const Case &c : cases) {
        auto back = readBack(withKeys(stored, [&](const QByteArray &) { return c.list; }));
        auto *read = dynamic_cast<TAnimator *>(back.get());
        ASSERT_NE(read, nullptr) << c.what;
        // A count above what is stored stops at the keys present; a negative count or a truncated
        // key gives none.
        EXPECT_EQ(read->KeyCount(), c.keys) << c.what;
        EXPECT_EQ(read->GetTime(0), c.time) << c.what;
    }
}

TEST_F(AnimatorTest, TheOldestRecordNamesItsTargetAndFindsItOnThePage)
{
    target = figure(0, 0);
    target->Name = QStringLiteral("長方形[1a]");
    // The oldest action image is raw bytes: the execution bits at its start and the angle at byte
    // 40, the rest zero.
    char image[TSingleLinkAction::kOldestActImage] = {};
    const std::uint16_t exe = bits({exRotate});
    const double angle = 0.5;
    std::memcpy(image, &exe, sizeof exe);
    std::memcpy(image + 40, &angle, sizeof angle);
    TMetaStream in;
    in.writeInt32(TSingleLinkAction::kOldestActImage);
    in.writeRaw(image, sizeof image);
    // After the image come an empty string and then the target's name, the only way this form
    // names its target.
    in.writeString(QString());
    in.writeString(target->Name);
    in.seek(0);

    auto a = MakeObj<TAnimator>(info());
    a->LoadOption(in);
    // The reader must consume the whole hand-built stream.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(a->ActParam.Angle, 0.5);
    EXPECT_EQ(a->LinkedName, target->Name);
    TAnimator *placed = place(std::move(a));
    // The name is matched against the page's objects only when the link is updated.
    placed->UpdateLink(page);
    EXPECT_EQ(placed->Target(), target);
    // A name nobody has leaves it without a target.
    auto b = MakeObj<TAnimator>(info());
    b->LinkedName = QStringLiteral("無い");
    TAnimator *other = place(std::move(b));
    other->UpdateLink(page);
    EXPECT_EQ(other->Target(), nullptr);
}

} // namespace
} // namespace mirtas::test
