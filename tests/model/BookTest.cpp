// Books and pages: numbering, the common page, adding and removing pages,
// the page section, the save book.
#include "ModelFixture.h"

#include "model/KvIterator.h"
#include "model/OpenBook.h"
#include "stream/ByteImage.h"

#include "platform/Canvas.h"
#include "platform/Cp932.h"

#include <QImage>
#include <QPainter>

namespace mirtas::test {
namespace {

// Fixture for book tests. Each helper works on the context's author book, so a test sees whatever
// earlier calls in that same test left in it.
class BookTest : public ModelTest {
protected:
    TAuthorBook &book() { return ctx->AuthorBook(); }
    // A new book with objects on the common page and on page 1, plus a page 2.
    void fillBook()
    {
        // NewPageCreate gives page 0 (the common page) and page 1. Page 1 ends with two top-level
        // objects, a group holding one leaf plus a second leaf. That is why later tests expect a
        // count of 2 there, and why AddPage leaves an empty page 2.
        book().NewPageCreate(QStringLiteral("/tmp/算数.kvm2"));
        book().Pages(0)->AddObj(leaf(0, 0));
        TCommonObj *g = book().Pages(1)->AddObj(group());
        g->AsCompo()->AddObj(leaf(50, 60, 2));
        book().Pages(1)->AddObj(leaf(100, 100, 1, 3));
        book().AddPage();
    }
    // SaveToStream writes into a fresh stream, and the whole image comes back as bytes, so tests
    // can compare saves byte for byte.
    static QByteArray save(const TMetaBook &aBook)
    {
        TMetaStream s;
        aBook.SaveToStream(s);
        return s.data();
    }
};

TEST_F(BookTest, NewBookHasTheCommonPageAndPageOne)
{
    int changes = 0;
    // Counts page-change notifications. Creating the book raises exactly one; rejected SetPage
    // calls raise none.
    book().OnPage = [&] { ++changes; };
    book().NewPageCreate(QStringLiteral("/tmp/かけ算.kvm2"));
    ASSERT_EQ(book().PageCount(), 2);
    EXPECT_EQ(book().GetPage(), 1);
    EXPECT_EQ(book().DocName, QStringLiteral("かけ算"));
    EXPECT_EQ(book().Pages(1)->Page0(), book().Pages(0));
    EXPECT_EQ(book().Pages(0)->Page0(), nullptr);
    EXPECT_EQ(book().Pages(1)->PageNo(), 1);
    // 800 by 600 is the same default size that ApplyDescription falls back to.
    EXPECT_EQ(book().Pages(1)->BoundsRect(), QRect(0, 0, 800, 600));
    EXPECT_EQ(changes, 1);

    // With pages 0 and 1 only, 2 is past the end. Neither call moves the current page or notifies.
    book().SetPage(2);   // out of range: nothing
    book().SetPage(-1);
    EXPECT_EQ(book().GetPage(), 1);
    EXPECT_EQ(changes, 1);

    // AddPage appends after the last page, makes it current and gives it page 0 as its common
    // page.
    TMetaPage *added = book().AddPage();
    EXPECT_EQ(book().GetPage(), 2);
    EXPECT_EQ(added->PageNo(), 2);
    EXPECT_EQ(added->Page0(), book().Pages(0));
}

TEST_F(BookTest, SaveLoadSaveIsByteIdentical)
{
    fillBook();
    const QByteArray first = save(book());

    // Closing first means LoadFromStream rebuilds everything from the bytes alone.
    book().CloseBook();
    TMetaStream in(first);
    ASSERT_TRUE(book().LoadFromStream(in));
    // Nothing may be left unread: the reader consumes the page table and every page record.
    EXPECT_EQ(in.remaining(), 0);
    ASSERT_EQ(book().PageCount(), 3);
    EXPECT_EQ(book().Pages(1)->Count(), 2);
    EXPECT_EQ(book().WorkPage(), book().Pages(0));
    EXPECT_EQ(save(book()), first);

    // The lesson book reads the same bytes with its own classes and writes them back.
    ctx->SysInfo().SetSysMode(smExec);
    TMetaStream again(first);
    ASSERT_TRUE(ctx->ExecBook().LoadFromStream(again));
    EXPECT_TRUE(dynamic_cast<TExecPage *>(ctx->ExecBook().Pages(1)));
    EXPECT_EQ(save(ctx->ExecBook()), first);

    // The page offset table points at each page's record.
    TMetaStream table(first);
    // The image opens with the page count, 3 here, and then one offset per page. skip(4) passes
    // page 0's entry, so the next int32 is page 1's offset. Seeking there must land on a page
    // record name.
    EXPECT_EQ(table.readInt32(), 3);
    table.skip(4);
    const std::int32_t page1 = table.readInt32();
    table.seek(page1);
    EXPECT_EQ(peekRecordName(table), TMetaPage::kDisplayName);
}

TEST_F(BookTest, EmptyBookWritesCountRecordAndCount)
{
    const QByteArray bytes = save(book());
    TMetaStream s(bytes);
    EXPECT_EQ(s.readInt32(), 0);
    // The int32 read first is the record's length, so the skip passes the whole record and lands
    // on the trailing count.
    s.skip(s.readInt32());
    EXPECT_EQ(s.readInt32(), 0);
    EXPECT_EQ(s.remaining(), 0);
}

TEST_F(BookTest, DamagedPageIsConfinedByTheOffsetTable)
{
    fillBook();
    // Page 1 gets a chain of groups nested past the reader's limit.
    TCustomCompo *at = book().Pages(1)->AddObj(group())->AsCompo();
    // Together with the first group, 81 nested groups. The load fails on page 1, but pages 0 and 2
    // still come back whole because each page is reached through its table offset.
    for (int i = 0; i < 80; ++i)
        at = at->AddObj(group())->AsCompo();
    // This one leaf on page 2 is what must survive the damaged page 1.
    book().Pages(2)->AddObj(leaf(7, 7));
    const QByteArray bytes = save(book());

    TMetaStream in(bytes);
    EXPECT_FALSE(book().LoadFromStream(in));
    ASSERT_EQ(book().PageCount(), 3);
    EXPECT_EQ(book().Pages(2)->Count(), 1);
    EXPECT_EQ(book().Pages(0)->Count(), 1);
}

TEST_F(BookTest, DeepestBookTheReaderTakesIsSearchedToTheBottom)
{
    fillBook();
    // Page 1's own list is the first level; the groups fill the others.
    TCustomCompo *at = book().Pages(1)->AddObj(group())->AsCompo();
    // The loop runs from 2 to kMaxNesting - 1. If kMaxNesting were 5, it would add three groups to
    // the first: four group lists plus the page list, five levels, with the leaf at the last.
    for (int i = 2; i < kMaxNesting; ++i)
        at = at->AddObj(group())->AsCompo();
    const std::int64_t bottom = at->AddObj(leaf(3, 3))->Id();
    const QByteArray bytes = save(book());

    TMetaStream in(bytes);
    ASSERT_TRUE(book().LoadFromStream(in));
    // GetObjs searches by id down through every nested group list, so it must reach the leaf at
    // the deepest allowed level.
    TCommonObj *found = book().GetObjs(bottom);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id(), bottom);
    EXPECT_EQ(save(book()), bytes);
}

TEST_F(BookTest, PagesAreReadFromTheirTableOffsetsAndDamageIsReported)
{
    fillBook();
    // Page 1's group becomes a class nobody knows: its child list is left
    // behind in the stream, where page 2 used to follow.
    TCommonObj *g = book().Pages(1)->AddObj(group());
    g->AsCompo()->AddObj(leaf(1, 1));
    book().Pages(2)->AddObj(leaf(7, 7));
    const std::int64_t keep = book().Pages(2)->GetItems(0)->Id();
    QByteArray bytes = save(book());
    // The two names differ in one character and encode to the same byte length. Replacing them in
    // place keeps every length field and table offset valid, and both groups on page 1 become
    // unknown classes.
    const QByteArray name = cp932::encode(u"テストグループ"), unknown = cp932::encode(u"テストグルーポ");
    const qint64 first = bytes.indexOf(name), second = bytes.indexOf(name, first + 1);
    ASSERT_GT(second, 0);
    bytes.replace(first, unknown.size(), unknown);
    bytes.replace(second, unknown.size(), unknown);

    struct TReport { int page; qint64 offset; QString what; bool lost; };
    std::vector<TReport> reports;
    // Each damage report is stored with the page that LoadingPage names at that moment. This shows
    // that every report comes from page 1.
    info().OnDamage = [&](qint64 aOffset, const QString &aWhat, bool aLost) {
        reports.push_back({book().LoadingPage(), aOffset, aWhat, aLost});
    };
    TMetaStream in(bytes);
    EXPECT_TRUE(book().LoadFromStream(in)); // the pages themselves are whole
    ASSERT_EQ(book().PageCount(), 3);
    ASSERT_EQ(book().Pages(2)->Count(), 1);
    // Page 2 is read from its own table offset. The child list the placeholder leaves unread does
    // not shift it, and its leaf keeps its id.
    EXPECT_EQ(book().Pages(2)->GetItems(0)->Id(), keep);
    ASSERT_FALSE(reports.empty());
    const QString text = QStringLiteral("「テストグルーポ」は知らないオブジェクトです（仮オブジェクトとして残しました）");
    EXPECT_EQ(reports[0].page, 1);
    EXPECT_EQ(reports[0].offset, first - 12); // the record: length, version, name length
    EXPECT_EQ(reports[0].what, text);
    EXPECT_FALSE(reports[0].lost); // the placeholder keeps the record itself
    for (const TReport &r : reports)
        EXPECT_EQ(r.page, 1) << r.what.toStdString();
    // Once loading ends, LoadingPage goes back to -1.
    EXPECT_EQ(book().LoadingPage(), -1);
}

TEST_F(BookTest, TakeContentsSwapsBooksAndTheWorkPageFollows)
{
    fillBook();
    TExecBook other(info());
    // The other book gets two adopted author pages, each named through CreateName and holding one
    // leaf. Its page 1 then uses its page 0 as common page.
    for (int i = 0; i < 2; ++i) {
        auto page = MakeObj<TAuthorPage>(info());
        info().CreateName(*page);
        other.AdoptPage(std::move(page))->AddObj(leaf(3, 3));
    }
    other.Pages(1)->SetPage0(other.Pages(0));
    other.WinWidth = 1024;
    other.DocName = QStringLiteral("他の本");
    other.SetPage(1);
    TMetaPage *theirs = other.Pages(1);
    TMetaPage *ours = book().Pages(2);

    // The two books swap page lists. This book takes the other's pages, size, name and work page;
    // the other keeps this book's three pages, its work page becomes null, and each page's Parent
    // follows its new owner.
    book().TakeContents(other);
    EXPECT_EQ(book().PageCount(), 2);
    EXPECT_EQ(book().WorkPage(), theirs);
    EXPECT_EQ(theirs->Parent(), &book());
    // The common-page link moves with the pages: book().Pages(0) is now the other book's former
    // page 0.
    EXPECT_EQ(theirs->Page0(), book().Pages(0));
    EXPECT_EQ(book().WinWidth, 1024);
    EXPECT_EQ(book().DocName, QStringLiteral("他の本"));
    EXPECT_EQ(other.PageCount(), 3);
    EXPECT_EQ(other.WorkPage(), nullptr);
    EXPECT_EQ(ours->Parent(), &other);
}

TEST_F(BookTest, ZoomPaintDrawsThePageOverItsCommonPage)
{
    book().NewPageCreate();
    // Builds a 100 by 100 square with no outline and a filled face, optionally hidden.
    auto filled = [&](double x, double y, TColor aColor, bool aVisible = true) {
        auto obj = MakeObj<TTestRect>(info());
        obj->SetPoints({{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}});
        obj->Param.LineColor = clNone;
        obj->Param.FaceColor = aColor;
        obj->Param.Coating = true;
        obj->SetVisible(aVisible);
        return obj;
    };
    book().Pages(0)->AddObj(filled(0, 0, clRed));
    book().Pages(1)->AddObj(filled(200, 100, clBlue));
    book().Pages(1)->AddObj(filled(400, 0, clLime, false));
    book().Pages(1)->SetPage0(book().Pages(0));
    auto paint = [&] {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        TCanvas canvas(painter);
        // Painting at zoom 0.5 into a 400 by 300 image, the 800 by 600 page fills it. Red (0,0)
        // becomes 0..50, blue (200,100) becomes 100..150 by 50..100, and the hidden lime at
        // (400,0) would cover 200..250.
        book().ZoomPaintPage(1, canvas, 0.5);
        return image;
    };
    const QImage image = paint();
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(125, 75), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(225, 25), QColor(Qt::white)); // hidden: not drawn
    EXPECT_EQ(image.pixelColor(399, 299), QColor(Qt::white)); // the page, at half size
    // A second paint must give the same image, so painting leaves no state behind.
    EXPECT_EQ(paint(), image);

    // A page that paints its own background shows no common page.
    book().Pages(1)->Param.Coating = true;
    EXPECT_EQ(paint().pixelColor(25, 25), QColor(Qt::white));
}

TEST_F(BookTest, RemovingPages)
{
    book().NewPageCreate();
    // Index 0 is refused because the common page can't be removed; 5 is past the end. Both calls
    // leave two pages.
    book().RemovePage(0);        // the common page stays
    book().RemovePage(5);        // out of range
    EXPECT_EQ(book().PageCount(), 2);

    const std::int64_t only = book().Pages(1)->Id();
    // Removing the only user page puts a new page 1 in its place, with a different id, and keeps
    // it current.
    book().RemovePage(1);        // the only user page: a fresh page 1
    ASSERT_EQ(book().PageCount(), 2);
    EXPECT_NE(book().Pages(1)->Id(), only);
    EXPECT_EQ(book().GetPage(), 1);

    // Page 2 shows page 1 beneath it; removing page 1 leaves page 2 painted.
    book().AddPage();
    book().Pages(2)->SetPage0(book().Pages(1));
    // Page 2 moves down to become page 1. It loses its common page, and Coating is set so that it
    // paints its own background.
    book().RemovePage(1);
    ASSERT_EQ(book().PageCount(), 2);
    EXPECT_EQ(book().Pages(1)->Page0(), nullptr);
    EXPECT_TRUE(book().Pages(1)->Param.Coating);
    EXPECT_EQ(book().Pages(1)->PageNo(), 1);
    EXPECT_EQ(book().GetPage(), 1);
}

TEST_F(BookTest, PageDeletionIsRefusedWhileAnActionNeedsThePage)
{
    book().NewPageCreate();
    book().AddPage();
    book().AddPage();                      // pages 0..3
    auto control = MakeObj<TTestPageControl>(info());
    control->Param.setValue1(3);           // turns to the last page
    TCommonObj *action = book().Pages(1)->AddObj(std::move(control));

    // Pages are 0..3, and the control on page 1 targets page 3. Deleting page 2 is refused, and
    // the check names page 1 and the action. Once the target is 2, the same deletion is allowed.
    TAuthorBook::TDeleteCheck check = book().IsCanPageDelete(2);
    EXPECT_FALSE(check.allowed);
    EXPECT_EQ(check.pageNo, 1);
    EXPECT_EQ(check.action, action);

    action->Param.setValue1(2);
    EXPECT_TRUE(book().IsCanPageDelete(2).allowed);
}

TEST_F(BookTest, StoredCommonPagesAreKeptUnlessUnknownOrAChain)
{
    fillBook();
    book().AddPage();
    book().AddPage();
    book().AddPage();
    ASSERT_EQ(book().PageCount(), 6);
    auto id = [&](int aPage) { return QString::number(book().Pages(aPage)->Id()); };
    struct Case { int page; QString stored; int shown; };
    // Each page stores its common page's id in Param.Text. After loading and Open, a stored id is
    // kept only when it names another page that has no common page of its own other than page 0.
    // Otherwise page 0 is used, and Text is rewritten to the id actually shown.
    const Case cases[] = {
        {1, id(0), 0},                      // page 0, as every new page
        {2, id(1), 1},                      // another page: kept
        {3, id(2), 0},                      // a page that shows page 1 itself: a chain
        {4, QStringLiteral("999"), 0},      // no such page
        {5, id(5), 0},                      // itself
    };
    for (const Case &c : cases)
        book().Pages(c.page)->Param.Text = c.stored;
    const QByteArray bytes = save(book());
    book().CloseBook();
    TMetaStream in(bytes);
    ASSERT_TRUE(book().LoadFromStream(in));
    TOpenAuthorBook(book()).Open();
    for (const Case &c : cases) {
        EXPECT_EQ(book().Pages(c.page)->Page0(), book().Pages(c.shown)) << c.page;
        EXPECT_EQ(book().Pages(c.page)->Param.Text, id(c.shown)) << c.page;
    }
    EXPECT_EQ(book().Pages(0)->Page0(), nullptr);

    // Painting a page whose common page names another still terminates.
    book().Pages(0)->SetPage0(book().Pages(2));
    QImage image(800, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    TCanvas canvas(painter);
    book().MemoPaint(2, canvas);
}

TEST_F(BookTest, PageSizeFromTheDescriptionIsBounded)
{
    struct Case {
        const char *width, *height;
        int w, h;
    } cases[] = {
        {"1024", "768", 1024, 768}, {"0", "600", 800, 600},     {"5001", "600", 800, 600},
        {"-5", "-5", 800, 600},     {"abc", "768", 800, 600},   {"5000", "1", 5000, 1},
    };
    for (const Case &c : cases) {
        book().ApplyDescription(QStringLiteral("名前\r\n作者\r\n\r\n") + QString::fromLatin1(c.width)
                                + QStringLiteral("\r\n") + QString::fromLatin1(c.height));
        EXPECT_EQ(book().WinWidth, c.w) << c.width << "x" << c.height;
        EXPECT_EQ(book().WinHeight, c.h) << c.width << "x" << c.height;
    }
    book().ApplyDescription(QString());
    EXPECT_EQ(book().WinWidth, 800);

    book().WinWidth = 640;
    book().WinHeight = 480;
    book().DocName = QStringLiteral("時計");
    // Description and ApplyDescription round-trip the name and size, and the text ends with a
    // fixed reserved-area line.
    const QString text = book().Description();
    book().ApplyDescription(text);
    EXPECT_EQ(book().DocName, QStringLiteral("時計"));
    EXPECT_EQ(book().WinWidth, 640);
    EXPECT_TRUE(text.endsWith(QStringLiteral("－－－－－予備エリア－－－－－５０バイト－－－－－")));
}

TEST_F(BookTest, BookIteratorFindsObjectsOnEveryPage)
{
    fillBook();
    auto it = book().CreateIterator(QStringLiteral("テスト図形"));
    std::vector<int> pages;
    // HasNext moves to the next match, and GetPage reads it. The name matches page 0's leaf, the
    // leaf inside page 1's group and page 1's loose leaf.
    while (it->HasNext())
        pages.push_back(it->GetPage());
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 1})); // the one inside the group too

    // Searching by object type finds the single group and nothing after it.
    auto groups = book().CreateIterator(otLink);
    ASSERT_TRUE(groups->HasNext());
    EXPECT_EQ(groups->GetObject()->GetObjInfo().Name, QStringLiteral("テストグループ"));
    EXPECT_FALSE(groups->HasNext());

    // The 10 by 10 rectangle around (50,60) hits the leaf placed inside the group, not the group's
    // other contents.
    auto inRect = TRectIterator(*book().Pages(1), QRect(45, 55, 10, 10));
    ASSERT_TRUE(inRect->HasNext());
    EXPECT_EQ(inRect->GetObject()->GetObjInfo().Name, QStringLiteral("テスト図形")); // inside the group
}

TEST_F(BookTest, ResetPageRereadsThePageFromTheHandedOverBook)
{
    fillBook();
    const QByteArray handedOver = fileImage(book());
    TExecBook &lesson = lessonBook(handedOver);
    ASSERT_EQ(lesson.PageCount(), book().PageCount());
    lesson.Pages(1)->AddObj(leaf(1, 1));          // drawn during the lesson
    ASSERT_EQ(lesson.Pages(1)->Count(), 3);

    // ResetPage rereads the current page, page 1, from the handed-over image. The leaf drawn in
    // the lesson goes, and the common page is linked again.
    TMetaStream stream(handedOver);
    EXPECT_TRUE(lesson.ResetPage(stream));
    EXPECT_EQ(lesson.GetPage(), 1);
    EXPECT_EQ(lesson.Pages(1)->Count(), 2);
    EXPECT_EQ(lesson.Pages(1)->Page0(), lesson.Pages(0));

    // A handed-over book without the page: the page is only opened again.
    book().RemovePage(2);
    TMetaStream shorter(fileImage(book()));
    lesson.SetPage(2);
    lesson.Pages(2)->AddObj(leaf(1, 1));
    // The shorter image has no page 2, so ResetPage returns false. Page 2 stays current and keeps
    // the leaf drawn on it.
    EXPECT_FALSE(lesson.ResetPage(shorter));
    EXPECT_EQ(lesson.GetPage(), 2);
    EXPECT_EQ(lesson.Pages(2)->Count(), 1);
}

TEST_F(BookTest, SaveBookHoldsALimitedNumberOfPages)
{
    fillBook();
    book().SetPage(1);
    TSaveBook &saved = ctx->SaveBook();
    // The limit of two saved pages makes the third SavePage fail. The saved book holds a copy of
    // page 0 with the same id, then two copies of page 1 with distinct ids. Each copy has page 1's
    // two objects and uses the saved page 0 as its common page.
    saved.Param.setObjValue(2);
    EXPECT_TRUE(saved.SavePage(book()));
    EXPECT_TRUE(saved.SavePage(book()));
    EXPECT_FALSE(saved.SavePage(book()));   // full
    ASSERT_EQ(saved.PageCount(), 3);        // the common page and two saved pages
    EXPECT_EQ(saved.Pages(0)->Id(), book().Pages(0)->Id());
    EXPECT_NE(saved.Pages(1)->Id(), saved.Pages(2)->Id());
    EXPECT_EQ(saved.Pages(2)->Page0(), saved.Pages(0));
    EXPECT_EQ(saved.Pages(1)->Count(), 2);

    saved.ClearFlag = true;
    // Clear with ClearFlag set empties the saved book and resets the flag.
    saved.Clear();
    EXPECT_EQ(saved.PageCount(), 0);
    EXPECT_FALSE(saved.ClearFlag);
}

TEST_F(BookTest, SaveFileNameComesFromTheBookFileOnly)
{
    book().DocName = QStringLiteral("../../etc/passwd");
    // The name is built from the book file's directory and base name, with a bracketed suffix
    // before the extension. DocName is not used, so none of its path parts appear.
    const QString name = ctx->SaveBook().SaveFileName(QStringLiteral("/data/教材/たし算.kvm2"));
    EXPECT_TRUE(name.startsWith(QStringLiteral("/data/教材/たし算[保存"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral("].kvm2")));
    EXPECT_FALSE(name.contains(QStringLiteral("passwd")));
}

} // namespace
} // namespace mirtas::test
