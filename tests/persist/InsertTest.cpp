// Inserting the pages of another book file into the open book.
#include "BookFixture.h"

#include "model/KvIterator.h"
#include "persist/OpenFile.h"

#include <set>

namespace mirtas::test {
namespace {

class InsertTest : public BookFileTest {
protected:
    InsertTest() : open(files, world.messages, {QStringLiteral(".kvm"), QStringLiteral(".kvm2")}) {}

    // Every id of the book: pages, their objects and their system objects.
    std::multiset<std::int64_t> ids()
    {
        std::multiset<std::int64_t> all;
        for (int p = 0; p < book().PageCount(); ++p) {
            TMetaPage *page = book().Pages(p);
            all.insert(page->Id());
            for (const TCustomCompo *compo : std::initializer_list<const TCustomCompo *>{page, &page->SysObjs()}) {
                auto it = TCompoIterator(*compo);
                while (it->HasNext())
                    all.insert(it->GetObject()->Id());
            }
        }
        return all;
    }

    TOpenFile open;
};

TEST_F(InsertTest, PagesOfAnotherBookFollowTheCurrentPageRenamed)
{
    // The other book: a wider page size, two pages (the second with a group).
    fillSampleBook(book(), 2, 10);
    book().WinWidth = 1000;
    book().WinHeight = 500;
    const TListedPicture star{QStringLiteral("star.emf"), 0, 0, QByteArray("star")};
    const TListedPicture photo{QStringLiteral("photo.png"), 40, 30, QByteArray("photo")};
    book().StoredPictures = {{star}, std::nullopt, {photo}};
    const QString other = path(QStringLiteral("other.kvm2"));
    ASSERT_TRUE(files.SaveToFile(book(), other));
    const std::int64_t otherPage = book().Pages(1)->Id();

    book().NewPageCreate();
    book().WinWidth = 800;
    book().WinHeight = 600;
    book().AddPage(); // pages 0, 1, 2; page 2 is current
    book().SetPage(1);
    // The open book has a star of its own already.
    const TListedPicture ownStar{QStringLiteral("STAR.emf"), 0, 0, QByteArray("own star")};
    book().StoredPictures = {{ownStar}, std::nullopt, {}};
    world.ctx->SysInfo().FileName = QStringLiteral("open.kvm2");
    world.messages.clear();

    const TBookLoadResult r = open.Insert(book(), other, &temp);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pageCount, 2);
    ASSERT_EQ(book().PageCount(), 5);
    EXPECT_EQ(book().GetPage(), 2); // the first inserted page
    for (int p : {2, 3}) {
        TMetaPage *page = book().Pages(p);
        EXPECT_EQ(page->Count(), 10);
        EXPECT_EQ(page->PageNo(), p);
        EXPECT_EQ(page->Page0(), book().Pages(0));
        EXPECT_EQ(page->BoundsRect(), QRect(0, 0, 800, 600));
        EXPECT_NE(page->Id(), otherPage);
    }
    // The pictures of the pages come along; a name the book has is kept as it is.
    EXPECT_EQ(book().StoredPictures.stamps, std::vector<TListedPicture>{ownStar});
    EXPECT_EQ(book().StoredPictures.stills, std::vector<TListedPicture>{photo});
    ASSERT_TRUE(open.Insert(book(), other, &temp).ok); // the same pages once more
    const std::multiset<std::int64_t> all = ids();
    EXPECT_EQ(std::set<std::int64_t>(all.begin(), all.end()).size(), all.size()) << "ids are unique";
    EXPECT_EQ(world.ctx->SysInfo().FileName, QStringLiteral("open.kvm2"));
    EXPECT_TRUE(world.messages.texts().isEmpty());
}

TEST_F(InsertTest, FilesThatCannotBeInsertedLeaveTheBookAsItWas)
{
    book().NewPageCreate();
    TMetaStream old;
    old.writeString(QStringLiteral("Mirtas ミルタス V 1.50 \r\n"));
    for (int i = 0; i < 7; ++i)
        old.writeInt32(0);
    writeAll(path(QStringLiteral("old.kvm2")), old.data());
    writeAll(path(QStringLiteral("junk.kvm2")), QByteArray(64, 'x'));

    struct Case {
        const char *name;
        QString message;
    };
    const Case cases[] = {
        {"old.kvm2", TOpenFile::kOldInsert},  // refused without the older-version question
        {"junk.kvm2", TOpenFile::kOldInsert}, // no header at all: an older layout
        {"none.kvm2", QStringLiteral("ファイルがありません：") + path(QStringLiteral("none.kvm2"))},
    };
    for (const Case &c : cases) {
        world.messages.clear();
        const TBookLoadResult r = open.Insert(book(), path(QString::fromUtf8(c.name)), &temp);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(world.messages.texts(), QStringList{c.message}) << c.name;
        EXPECT_EQ(book().PageCount(), 2) << c.name;
    }
}

} // namespace
} // namespace mirtas::test
