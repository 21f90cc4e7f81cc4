// Fraction markup in labels: both forms, a ")" inside the second form, and
// markup that is broken, nested or huge staying plain text.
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

} // namespace
} // namespace mirtas
