/*
 * Checks names taken from stored data and resolves them inside one folder. bareFileName strips
 * folder parts and refuses unsafe names, and hasAllowedExtension compares the suffix.
 * findCaseInsensitive relies on bareFileName and checks each candidate through links before
 * returning it.
 */
#include "platform/NamePolicy.h"

#include <QFileInfo>

#include <algorithm>

namespace mirtas {
namespace {

constexpr qsizetype kMaxNameLength = 255;

bool isForbidden(QChar c)
{
    // The colon is refused along with the other characters, which rules out drive and stream
    // forms.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u":<>\"|?*").contains(c);
}

// The file lies directly inside dir once links are resolved.
bool staysInside(const QDir &dir, const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, and such a file counts as
    // outside.
    return !canonical.isEmpty() && QFileInfo(canonical).absolutePath() == dir.canonicalPath();
}

} // namespace

std::optional<QString> bareFileName(const QString &name)
{
    const qsizetype cut = qMax(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    const QString bare = name.mid(cut + 1);
    if (bare.isEmpty() || bare == u"." || bare == u".." || bare.size() > kMaxNameLength)
        return std::nullopt;
    if (std::any_of(bare.begin(), bare.end(), isForbidden))
        return std::nullopt;
    return bare;
}

bool hasAllowedExtension(const QString &name, const QStringList &exts)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView ext = QStringView(name).sliced(dot + 1);
    for (const QString &e : exts) {
        const QStringView want = e.startsWith(u'.') ? QStringView(e).sliced(1) : QStringView(e);
        if (!want.isEmpty() && ext.compare(want, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString findCaseInsensitive(const QDir &dir, const QString &bareName)
{
    // A name that bareFileName would change or refuse, such as "a/b.wav", is not looked up at all.
    if (bareFileName(bareName) != bareName)
        return QString();
    const QString exact = dir.absoluteFilePath(bareName);
    if (QFileInfo(exact).isFile() && staysInside(dir, exact))
        return exact;
    // Hidden files are listed too, and the list is sorted by name, so the first case-insensitive
    // match by name wins.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &n : names) {
        if (n.compare(bareName, Qt::CaseInsensitive) == 0) {
            const QString path = dir.absoluteFilePath(n);
            if (staysInside(dir, path))
                return path;
        }
    }
    return QString();
}

} // namespace mirtas
