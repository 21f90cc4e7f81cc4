#include "platform/FontFaces.h"

#include <QFont>
#include <utility>

namespace mirtas {

namespace {

// The Gothic faces draw with IPA Gothic, the Mincho faces with IPA Mincho;
// the arithmetic fonts draw their digits and signs with IPA Gothic (their
// private letters are drawn by the text engine's own symbols).
const std::pair<const char16_t *, QStringList> kFaces[] = {
    {u"ＭＳ ゴシック", {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic")}},
    {u"ＭＳ Ｐゴシック", {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}},
    {u"ＭＳ ＵＩ Gothic", {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}},
    {u"MS Gothic", {QStringLiteral("IPAGothic")}},
    {u"MS PGothic", {QStringLiteral("IPAPGothic")}},
    {u"ＭＳ 明朝", {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho")}},
    {u"ＭＳ Ｐ明朝", {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")}},
    {u"MS Mincho", {QStringLiteral("IPAMincho")}},
    {u"CP算数用KT", {QStringLiteral("IPAGothic")}},
    {u"ms mirtas2.0", {QStringLiteral("IPAGothic")}},
};

} // namespace

QStringList FontsFor(const QString &aStoredFace)
{
    for (const auto &[face, fonts] : kFaces)
        if (aStoredFace.compare(QString::fromUtf16(face), Qt::CaseInsensitive) == 0)
            return fonts;
    return {};
}

void InstallFontSubstitutions()
{
    static const bool installed = [] {
        for (const auto &[face, fonts] : kFaces)
            QFont::insertSubstitutions(QString::fromUtf16(face), fonts);
        return true;
    }();
    (void)installed;
}

} // namespace mirtas
