// Layout of a box's text: line heights, alignment and placement, character
// spacing, the caret rectangle and hit testing, the selection's rectangles.
#include "text/TextDraw.h"
#include "text/TextFixture.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

namespace mirtas::test {
namespace {

// Every character 10 pixels wide.
class TenMeasure final : public ITextMeasure {
public:
    double CharWidth(const TMetaFont &, QChar) const override { return 10.0; }
};

TTextLine entry(const QString &aText, TEOLAttr aEnd, int aHeight = -32, float aRate = 1.0f, float aExtra = 0.0f)
{
    TStrAttr attr{0, aEnd, aRate, aExtra, TMetaFont()};
    attr.Font.SetHeight(aHeight);
    return {aText, attr};
}

TEST(TextDraw, LineHeightsFromRunsAndRates)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const TTextLines lines{
        entry("ab", eaCrlf, -20, 1.5f),           // 30 high, cell 20
        entry("c", eaUnKnown, -10, 1.0f),         // two runs on one line:
        entry("d", eaCrlf, -24, 1.0f),            //   the taller decides
        entry("e", eaCrlf, -16, nan),             // a rate not usable counts as 1
        entry("f", eaEof, -16, -2.0f),
    };
    TenMeasure measure;
    TTextDrawer drawer(lines, measure);
    drawer.SetGeometry({QRectF(5, 7, 300, 300), taLeftJustify, tlTop});
    ASSERT_EQ(drawer.Lines().size(), 4u);
    const double tops[] = {7, 37, 61, 77}, heights[] = {30, 24, 16, 16}, cells[] = {20, 24, 16, 16};
    for (size_t d = 0; d < 4; ++d) {
        EXPECT_DOUBLE_EQ(drawer.Lines()[d].Top, tops[d]) << d;
        EXPECT_DOUBLE_EQ(drawer.Lines()[d].Height, heights[d]) << d;
        EXPECT_DOUBLE_EQ(drawer.Lines()[d].Cell, cells[d]) << d;
    }
    EXPECT_DOUBLE_EQ(drawer.TextHeight(), 86);
    // The caret is as high as the cell of its line, not the line.
    EXPECT_EQ(drawer.CaretRect({0, 1}), QRectF(15, 7, 2, 20));
    EXPECT_EQ(drawer.CaretRect({2, 1}), QRectF(25, 37, 2, 24));
}

TEST(TextDraw, AlignmentAndLayoutTable)
{
    // "abc" is 30 wide and 32 high in a 200 × 100 rectangle at (10, 20).
    struct Case {
        TTextAlign align;
        TTextLayout layout;
        double left;
        double top;
    };
    const Case cases[] = {
        {taNone, tlNone, 10, 20},       {taLeftJustify, tlTop, 10, 20},  {taIndent, tlSys, 10, 20},
        {taRightJustify, tlCenter, 180, 54}, {taCenter, tlBottom, 95, 88}, {taCenter, tlLabel, 95, 54},
    };
    const TTextLines lines{entry("abc", eaEof)};
    TenMeasure measure;
    TTextDrawer drawer(lines, measure);
    for (const Case &c : cases) {
        drawer.SetGeometry({QRectF(10, 20, 200, 100), c.align, c.layout});
        EXPECT_DOUBLE_EQ(drawer.Lines()[0].Left, c.left) << c.align << " " << c.layout;
        EXPECT_DOUBLE_EQ(drawer.Lines()[0].Top, c.top) << c.align << " " << c.layout;
    }
    // A block taller than the rectangle starts at its top.
    drawer.SetGeometry({QRectF(10, 20, 200, 10), taLeftJustify, tlBottom});
    EXPECT_DOUBLE_EQ(drawer.Lines()[0].Top, 20);
}

TEST(TextDraw, CharacterSpacingWidensEveryCharacter)
{
    const TTextLines lines{entry("ab", eaUnKnown, -32, 1.0f, 5.0f), entry("cd", eaEof)};
    TenMeasure measure;
    TTextDrawer drawer(lines, measure);
    drawer.SetGeometry({QRectF(0, 0, 200, 100), taRightJustify, tlTop});
    EXPECT_DOUBLE_EQ(drawer.Lines()[0].Width, 50);
    EXPECT_DOUBLE_EQ(drawer.XOf({0, 1}), 165);
    EXPECT_DOUBLE_EQ(drawer.XOf({1, 0}), 180);
    EXPECT_EQ(drawer.PosToIdx({178, 5}), (TCaretPos{0, 2}));
    EXPECT_EQ(drawer.PosToIdx({171, 5}), (TCaretPos{0, 1}));
}

TEST(TextDraw, CaretAndHitTestRoundTrip)
{
    // Two paragraphs, the first wrapped after "abc" and made of two runs.
    const TTextLines lines{entry("abc", eaWrapped), entry("de", eaUnKnown, -20), entry("fg", eaCrlf),
                           entry("", eaCrlf), entry("hij", eaEof, -32, 2.0f)};
    TenMeasure measure;
    TTextDrawer drawer(lines, measure);
    drawer.SetGeometry({QRectF(3, 4, 100, 200), taCenter, tlCenter});
    for (int k = 0; k < int(lines.size()); ++k) {
        for (int c = 0; c <= lines[size_t(k)].Text.size(); ++c) {
            const TCaretPos pos{k, c};
            const QRectF caret = drawer.CaretRect(pos);
            const TCaretPos hit = drawer.PosToIdx(caret.center());
            // The start of a run after another on its line is the end of that run.
            const bool runStart = c == 0 && k > 0 && lines[size_t(k - 1)].Attr.EOLAttr == eaUnKnown;
            EXPECT_EQ(hit, (runStart ? TCaretPos{k - 1, int(lines[size_t(k - 1)].Text.size())} : pos)) << k << "," << c;
            EXPECT_EQ(drawer.CaretRect(hit), caret) << k << "," << c;
            // A point a little off the boundary still finds it.
            EXPECT_EQ(drawer.PosToIdx(caret.center() + QPointF(3, 0)), hit) << k << "," << c;
        }
    }
    const TLaidLine &top = drawer.Lines().front();
    EXPECT_EQ(drawer.PosToIdx({-50, -50}), (TCaretPos{0, 0}));           // above and left
    EXPECT_EQ(drawer.PosToIdx({500, top.Top + 1}), (TCaretPos{0, 3}));    // right of a wrapped line
    EXPECT_EQ(drawer.PosToIdx({500, 900}), (TCaretPos{4, 3}));            // below the text
    EXPECT_EQ(drawer.PosToIdx({0, drawer.Lines()[2].Top + 1}), (TCaretPos{3, 0})); // an empty line
}

TEST(TextDraw, SelectionRectsPerDisplayLine)
{
    const TTextLines lines{entry("abc", eaWrapped), entry("de", eaCrlf), entry("fgh", eaEof)};
    TenMeasure measure;
    TTextDrawer drawer(lines, measure);
    drawer.SetGeometry({QRectF(0, 0, 100, 200), taLeftJustify, tlTop});
    EXPECT_TRUE(drawer.SelectionRects({{1, 1}, {1, 1}}).empty());
    // Backwards from the middle of the last line to the middle of the first.
    const std::vector<QRectF> rects = drawer.SelectionRects({{2, 2}, {0, 1}});
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], QRectF(10, 0, 20, 32));
    EXPECT_EQ(rects[1], QRectF(0, 32, 20, 32));
    EXPECT_EQ(rects[2], QRectF(0, 64, 20, 32));
}

TEST(TextDraw, EmptyTextHasACaretAtTheTop)
{
    const TTextLines lines;
    TenMeasure measure;
    TTextDrawer drawer(lines, measure);
    drawer.SetGeometry({QRectF(3, 4, 100, 200), taCenter, tlCenter});
    EXPECT_EQ(drawer.PosToIdx({50, 50}), (TCaretPos{0, 0}));
    EXPECT_EQ(drawer.CaretRect({0, 0}).topLeft(), QPointF(3, 4));
    EXPECT_TRUE(drawer.SelectionRects({{0, 0}, {0, 1}}).empty());
}

} // namespace
} // namespace mirtas::test

namespace mirtas::test {
namespace {

// The arithmetic font's letters show (and measure) as the unit signs they
// stand for; the same letter in another font stays a letter.
TEST(TextDraw, ArithmeticFontLettersShowAsUnitSigns)
{
    auto picture = [](const QString &aText, const QString &aFace) {
        TTextLines lines{entry(aText, eaEof)};
        lines[0].Attr.Font.SetName(aFace);
        TQtTextMeasure measure;
        TTextDrawer drawer(lines, measure);
        drawer.SetGeometry({QRectF(0, 0, 200, 60), taLeftJustify, tlTop});
        QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        drawer.Paint(p);
        p.end();
        return std::pair{image, drawer.Lines().empty() ? 0.0 : drawer.Lines()[0].Width};
    };
    const QString math = QStringLiteral("ms mirtas2.0");
    for (const auto &[letter, sign] : {std::pair{QStringLiteral("p"), QStringLiteral("\u3396")},
                                       std::pair{QStringLiteral("w"), QStringLiteral("m")},
                                       std::pair{QStringLiteral("n"), QStringLiteral("\u3314")}}) {
        const auto [asLetter, letterWidth] = picture(letter, math);
        const auto [asSign, signWidth] = picture(sign, math);
        EXPECT_EQ(asLetter, asSign) << letter.toStdString();
        EXPECT_DOUBLE_EQ(letterWidth, signWidth) << letter.toStdString();
    }
    EXPECT_NE(picture(QStringLiteral("p"), QStringLiteral("ＭＳ ゴシック")).first,
              picture(QStringLiteral("\u3396"), QStringLiteral("ＭＳ ゴシック")).first);
}

} // namespace
} // namespace mirtas::test
