// The lesson book fitted to its window: pages laid out at the panel's zoom,
// pages turned to and pages read again following it, partial repaints.
#include "ModelFixture.h"

#include "model/OpenBook.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>

namespace mirtas::test {
namespace {

// Builds one authoring book per test, saves it to a file image and reads that image back as the
// lesson book. The helpers below compare outlines taken from those pages.
class LessonBookTest : public ModelTest {
protected:
    // The authoring book: an object on the common page and on pages 1 and 2.
    void fillBook()
    {
        TAuthorBook &book = ctx->AuthorBook();
        book.NewPageCreate();
        book.AddPage();
        // Page 0 is the common page. The loop relies on NewPageCreate and AddPage having left
        // pages 1 and 2 in place, each getting the same 200 x 80 rectangle at (100, 40).
        for (int p = 0; p <= 2; ++p)
            book.Pages(p)->AddObj(rect(100, 40, 200, 80));
    }
    QByteArray fileImage() const { return ModelTest::fileImage(ctx->AuthorBook()); }
    // Returns the book owned by ctx rather than a copy, so it lives as long as the fixture and a
    // later Resize acts on it.
    TExecBook &lesson(const QByteArray &aImage) { return lessonBook(aImage); }
    // Scales about the origin, not the centre: (100, 40) at 1.25 becomes (125, 50), matching the
    // item's top-left checked after resizing.
    static TGrabRect scaled(const TGrabRect &aPoints, double aRate)
    {
        TGrabRect out = aPoints;
        for (TRealPoint &p : out)
            p = {p.rx * aRate, p.ry * aRate};
        return out;
    }
    static void expectNear(const TGrabRect &a, const TGrabRect &b)
    {
        // ASSERT_EQ only leaves this helper, not the calling test. The 1e-9 tolerance absorbs
        // rounding from scaling by fractional rates.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].rx, b[i].rx, 1e-9);
            EXPECT_NEAR(a[i].ry, b[i].ry, 1e-9);
        }
    }
    // Each page in fillBook holds exactly one item, so item 0 is that rectangle.
    static const TGrabRect &outline(const TMetaPage &aPage) { return aPage.GetItems(0)->Points(); }
};

TEST_F(LessonBookTest, TheZoomFitsThePanel)
{
    struct Case {
        QSize page, panel;
        double zoom;
    };
    // Each row is page size, panel size and expected zoom. For example, 1200 x 600 gives 1.5 by
    // width against 1.0 by height, and 4002 x 3001 gives at most 4002 / 4000 = 1.0005.
    const Case cases[] = {
        {{800, 600}, {800, 600}, 1.0},
        {{800, 600}, {801, 599}, 1.0},     // a pixel either way
        {{800, 600}, {1000, 750}, 1.25},
        {{800, 600}, {1200, 600}, 1.5},    // the larger ratio
        {{800, 600}, {400, 300}, 0.5},
        {{4000, 3000}, {4002, 3001}, 1.0}, // within 0.0005 of 1
        {{800, 600}, {0, 0}, 1.0},         // no panel: the zoom stays
    };
    // WinWidth and WinHeight are the page size FitZoom measures the panel against, so they are
    // reset before every case.
    TExecBook &book = ctx->ExecBook();
    for (const Case &c : cases) {
        book.WinWidth = c.page.width();
        book.WinHeight = c.page.height();
        EXPECT_DOUBLE_EQ(book.FitZoom(c.panel), c.zoom) << c.panel.width() << "x" << c.panel.height();
    }
}

TEST_F(LessonBookTest, ShownPagesAndPagesTurnedToAreLaidOutAtThePanelsZoom)
{
    fillBook();
    TExecBook &book = lesson(fileImage());
    // Taken before any resize, as the zoom-1 reference every later outline is compared with.
    const TGrabRect atOne = outline(*book.Pages(1));

    // 1000 / 800 and 750 / 600 are both 1.25, and Resize returns the zoom it chose.
    EXPECT_DOUBLE_EQ(book.Resize(QSize(1000, 750)), 1.25);
    for (int p : {0, 1}) {
        expectNear(outline(*book.Pages(p)), scaled(atOne, 1.25));
        EXPECT_DOUBLE_EQ(book.Pages(p)->Zoom(), 1.25);
    }
    // The page bounds become the panel size, and 100 * 1.25, 40 * 1.25 give the item's corner
    // (125, 50).
    EXPECT_EQ(book.Pages(1)->BoundsRect(), QRect(0, 0, 1000, 750));
    EXPECT_EQ(book.Pages(1)->GetItems(0)->BoundsRect().topLeft(), QPoint(125, 50));
    EXPECT_DOUBLE_EQ(ctx->SysInfo().Zoom(), 1.25);
    expectNear(outline(*book.Pages(2)), atOne); // not shown yet

    book.SetPage(2);
    expectNear(outline(*book.Pages(2)), scaled(atOne, 1.25));
    EXPECT_EQ(book.Pages(2)->BoundsRect(), QRect(0, 0, 1000, 750));

    // Back to the page's own size: everything as it was read.
    EXPECT_DOUBLE_EQ(book.Resize(QSize(800, 600)), 1.0);
    // Going back to 1.0 reproduces the zoom-1 points within 1e-9.
    expectNear(outline(*book.Pages(2)), atOne);
    expectNear(outline(*book.Pages(0)), atOne);
    EXPECT_EQ(book.Pages(2)->BoundsRect(), QRect(0, 0, 800, 600));
}

TEST_F(LessonBookTest, APageReadAgainTakesTheWindowsZoom)
{
    fillBook();
    const QByteArray image = fileImage();
    TExecBook &book = lesson(image);
    const TGrabRect atOne = outline(*book.Pages(1));
    // 1200 / 800 = 1.5.
    book.Resize(QSize(1200, 900));
    // The move lets the check below show that the reread page drops lesson-time changes: 100 * 1.5
    // = 150, not 180.
    book.Pages(1)->GetItems(0)->Move({30, 0}); // moved during the lesson

    // A fresh stream over the same image the book was opened from.
    TMetaStream stream(image);
    ASSERT_TRUE(book.ResetPage(stream));
    expectNear(outline(*book.Pages(1)), scaled(atOne, 1.5));
    EXPECT_DOUBLE_EQ(book.Pages(1)->Zoom(), 1.5);
    expectNear(outline(*book.Pages(0)), scaled(atOne, 1.5));
    EXPECT_DOUBLE_EQ(book.Pages(0)->Zoom(), 1.5);
    EXPECT_DOUBLE_EQ(ctx->SysInfo().Zoom(), 1.5);
}

TEST_F(LessonBookTest, UpdatePaintsOnlyItsRectangle)
{
    fillBook();
    TExecBook &book = lesson(fileImage());
    TMetaPage *page = book.Pages(1);
    // Without Coating the red face colour would not be painted, and the blue fill would show no
    // change.
    page->Param.Coating = true; // paints its own background
    page->Param.FaceColor = rgbToColor(0xFF, 0, 0);
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::blue);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        // Only the 50 x 50 corner may turn red: (10, 10) lies inside it, while (60, 10) and (10,
        // 60) lie just outside.
        static_cast<TExecPage *>(page)->Update(canvas, QRect(0, 0, 50, 50));
        static_cast<TExecPage *>(page)->Update(canvas, QRect()); // nothing
    }
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(60, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10, 60), QColor(Qt::blue));
}

TEST_F(LessonBookTest, ThumbnailsShowThePageAsLaidOut)
{
    fillBook();
    TExecBook &book = lesson(fileImage());
    auto *shape = static_cast<TDrawObj *>(book.Pages(1)->GetItems(0));
    shape->Param.Coating = true;
    shape->Param.FaceColor = rgbToColor(0, 0, 0xFF);
    // An 800 x 600 page fitted into 160 x 160 keeps its 4 : 3 shape as 160 x 120, a scale of 0.2.
    const QImage atOne = book.MakeThumbnail(1, QSize(160, 160));
    ASSERT_EQ(atOne.size(), QSize(160, 120)); // the page's proportions
    // The rectangle spans 100..300 by 40..120, which at 0.2 is 20..60 by 8..24.
    EXPECT_EQ(atOne.pixelColor(40, 16), QColor(Qt::blue)); // inside the shape (200, 80) at 0.2
    EXPECT_EQ(atOne.pixelColor(100, 100), QColor(Qt::white));

    book.Resize(QSize(1000, 750)); // the same picture at any zoom
    // Comparing whole images shows the window zoom does not reach the thumbnail.
    EXPECT_EQ(book.MakeThumbnail(1, QSize(160, 160)), atOne);
    // A page number beyond the book, or an empty size, yields a null image.
    EXPECT_TRUE(book.MakeThumbnail(7, QSize(160, 120)).isNull());
    EXPECT_TRUE(book.MakeThumbnail(1, QSize()).isNull());
}

} // namespace
} // namespace mirtas::test
