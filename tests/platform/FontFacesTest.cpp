// The faces books name draw with the fonts installed for them; the name a
// font is made with stays what the book stored.
#include "platform/FontFaces.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace mirtas {
namespace {

TEST(FontFacesTest, StoredFacesDrawWithTheInstalledFonts)
{
    InstallFontSubstitutions();
    struct TCase {
        const char16_t *stored;
        const char *drawnWith;
    } cases[] = {
        {u"ＭＳ ゴシック", "IPAGothic"}, {u"ＭＳ 明朝", "IPAMincho"}, {u"ms mirtas2.0", "IPAGothic"},
        {u"CP算数用KT", "IPAGothic"},
    };
    for (const TCase &c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        EXPECT_EQ(FontsFor(stored).value(0), QString::fromLatin1(c.drawnWith));
        const QFont font(stored);
        EXPECT_EQ(font.family(), stored); // the stored name is kept
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.drawnWith)) << stored.toStdString();
    }
    EXPECT_TRUE(FontsFor(QStringLiteral("Arial")).isEmpty());
}

} // namespace
} // namespace mirtas
