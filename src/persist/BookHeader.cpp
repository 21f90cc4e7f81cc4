/*
 * Builds the header text at the start of a book file and takes it apart again: the save option
 * after the line break, and the version as the current or the older-layout reader sees it, each
 * turned into a float by toVersion.
 */
#include "persist/BookHeader.h"

#include <cmath>

namespace mirtas::bookfile {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");

float toVersion(const QString &aText)
{
    bool ok = false;
    const double v = aText.toDouble(&ok);
    // Text that is not a number, or is not finite, gives 0.
    return ok && std::isfinite(v) ? float(v) : 0.0f;
}

} // namespace

QString headerText(const QString &aOption)
{
    return kMagic + QLatin1Char(' ') + kProductName + QStringLiteral(" V ") + kFormatVersion + QLatin1Char(' ')
        + kLineBreak + aOption;
}

QString headerOption(const QString &aHeader)
{
    const qsizetype at = aHeader.indexOf(kLineBreak);
    return at < 0 ? QString() : aHeader.mid(at + kLineBreak.size());
}

float headerVersion(const QString &aHeader)
{
    if (!aHeader.contains(kMagic))
        return 0.0f;
    const qsizetype at = aHeader.indexOf(QStringLiteral(" V "));
    if (at < 0)
        return 2.0f;
    // The five characters after " V 2.01 \r\n" are "2.01 ", which trimming turns into "2.01".
    QString text = aHeader.mid(at + 3, 5).trimmed();
    if (const qsizetype blank = text.indexOf(QLatin1Char(' ')); blank >= 0)
        text = text.mid(blank + 1);
    return toVersion(text);
}

float oldHeaderVersion(const QString &aHeader)
{
    const qsizetype at = aHeader.indexOf(QLatin1Char('V'));
    if (at < 0)
        return 0.0f;
    QString text = aHeader.mid(at + 1, 9).trimmed();
    if (const qsizetype blank = text.indexOf(QLatin1Char(' ')); blank >= 0)
        text.truncate(blank);
    return toVersion(text);
}

} // namespace mirtas::bookfile
