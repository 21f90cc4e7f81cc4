// Fraction markup in labels: both forms, a ")" inside the second form,
// markup that is broken, nested or huge staying plain text, and the bound
// on a part's length.
#include "text/FractionMarkup.h"

#include <gtest/gtest.h>

namespace mirtas {
namespace {

TFracPiece plain(const QString &aText) { return {false, aText, {}, {}}; }
TFracPiece frac(const QString &aText, const QString &aNum, const QString &aDen) { return {true, aText, aNum, aDen}; }

TEST(FractionMarkupTest, TextSplitsIntoPlainRunsAndFractions)
{
    const QString huge = QString(kMaxFractionPart + 1, QLatin1Char('9'));
    struct TCase {
        QString text;
        std::vector<TFracPiece> pieces;
        int first;
    } cases[] = {
        {QStringLiteral("1@frac(2,3)cm"),
         {plain(QStringLiteral("1")), frac(QStringLiteral("@frac(2,3)"), QStringLiteral("2"), QStringLiteral("3")),
          plain(QStringLiteral("cm"))},
         2},
        {QStringLiteral("@frac_(1),4__と@frac(5,6)"),
         {frac(QStringLiteral("@frac_(1),4__"), QStringLiteral("(1)"), QStringLiteral("4")), plain(QStringLiteral("と")),
          frac(QStringLiteral("@frac(5,6)"), QStringLiteral("5"), QStringLiteral("6"))},
         1},
        {QStringLiteral("@frac(1 2)"), {plain(QStringLiteral("@frac(1 2)"))}, 0},        // no comma
        {QStringLiteral("@frac(1,2"), {plain(QStringLiteral("@frac(1,2"))}, 0},          // not closed
        {QStringLiteral("@frac(@frac(1,2),3)"),                                         // nested: the inner one only
         {plain(QStringLiteral("@frac(")), frac(QStringLiteral("@frac(1,2)"), QStringLiteral("1"), QStringLiteral("2")),
          plain(QStringLiteral(",3)"))},
         7},
        {QStringLiteral("@frac(") + huge + QStringLiteral(",2)"), {plain(QStringLiteral("@frac(") + huge + QStringLiteral(",2)"))}, 0},
        {QStringLiteral("x@frac_1,2"), {plain(QStringLiteral("x@frac_1,2"))}, 0},          // no "__"
        {QString(), {}, 0},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(SplitFractions(c.text), c.pieces) << c.text.toStdString();
        EXPECT_EQ(HasFraction(c.text), c.first) << c.text.toStdString();
        QString joined;
        for (const TFracPiece &p : SplitFractions(c.text))
            joined += p.Text;
        EXPECT_EQ(joined, c.text);
    }
}

TEST(FractionMarkupTest, PartsAreBoundedAndBrokenMarkersAreReadInOnePass)
{
    const QString longest(kMaxFractionPart, QLatin1Char('7'));
    for (const QString &text : {QStringLiteral("@frac(") + longest + u',' + longest + u')',
                                QStringLiteral("@frac_") + longest + u',' + longest + QStringLiteral("__")})
        EXPECT_EQ(SplitFractions(text), (std::vector<TFracPiece>{frac(text, longest, longest)}));
    // A long text of markers that never close, then a fraction: every
    // marker is given up within the reach of the longest parts.
    QString broken;
    for (int i = 0; i < 20000; ++i)
        broken += QStringLiteral("@frac(1@frac_2 ");
    EXPECT_EQ(SplitFractions(broken + QStringLiteral("@frac(3,4)")),
              (std::vector<TFracPiece>{plain(broken), frac(QStringLiteral("@frac(3,4)"), QStringLiteral("3"), QStringLiteral("4"))}));
}

} // namespace
} // namespace mirtas
