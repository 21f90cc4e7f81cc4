/*
 * Reads ini text into an ordered list of sections, each holding an ordered list of entries, with
 * hashes from case-folded names to list positions so that lookups ignore case. load caps and reads
 * the file, parse decodes the bytes, and parseText splits the text into lines and fills the lists
 * and hashes. Every reader goes through the two find overloads. The pointers that find returns
 * point into the lists, so they stay valid only while the object is unchanged.
 */
#include "platform/Ini.h"

#include "platform/Cp932.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace mirtas {
namespace {

QString decodeText(QByteArrayView bytes)
{
    // The UTF-16 test comes before the NUL test because UTF-16 text is full of zero bytes.
    // Unmarked text counts as UTF-8 only when the strict decoder reports no error; bytes invalid
    // as UTF-8 fall through to code page 932.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.sliced(2));
    if (bytes.contains('\0'))
        return QString();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return cp932::decode(bytes);
}

QString unquote(const QString &v)
{
    // Only a matching pair is removed: "'a'" gives a, while "\"a'" and a lone quote stay as they
    // are.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

TIniFile TIniFile::load(const QString &path)
{
    // Only regular files: a folder, a device or a pipe is no settings text.
    QFile f(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return TIniFile();
    // One byte past the limit is read only to learn whether the file is longer. If it is, the text
    // is cut back to its last '\n', which is dropped as well. A text at the limit with no line
    // break becomes empty.
    QByteArray bytes = f.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes) {
        bytes.truncate(kMaxBytes);
        bytes.truncate(qMax<qsizetype>(bytes.lastIndexOf('\n'), 0)); // no half line
    }
    return parse(bytes);
}

TIniFile TIniFile::parse(QByteArrayView bytes)
{
    TIniFile ini;
    ini.parseText(decodeText(bytes));
    return ini;
}

void TIniFile::parseText(QStringView text)
{
    TSection *current = nullptr;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        // A line ends at '\n' or '\r', so "\r\n" leaves an empty line in between, which the
        // blank-line test skips.
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView line = text.sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // Without a closing ']' the rest of the line is the name, so "[abc" names section abc.
            qsizetype close = line.indexOf(u']');
            if (close < 0)
                close = line.size();
            const QString name = line.sliced(1, close - 1).trimmed().toString();
            const QString folded = name.toCaseFolded();
            if (FIndex.contains(folded)) {
                // Clearing current also drops every key line under the repeated section until the
                // next section header.
                current = nullptr; // a repeated section: the first one wins
                continue;
            }
            FIndex.insert(folded, FSections.size());
            FSections.append(TSection{name, {}, {}});
            // This pointer is taken again after every append, because appending may move earlier
            // sections in memory.
            current = &FSections.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Key lines before the first section are dropped, and so are lines with no '=' or with '='
        // in the first position.
        if (!current || eq <= 0)
            continue;
        const QString key = line.first(eq).trimmed().toString();
        const QString folded = key.toCaseFolded();
        if (key.isEmpty() || current->index.contains(folded))
            continue;
        current->index.insert(folded, current->entries.size());
        current->entries.append(TIniEntry{key, unquote(line.sliced(eq + 1).trimmed().toString())});
    }
}

const TIniFile::TSection *TIniFile::find(const QString &section) const
{
    const auto it = FIndex.constFind(section.toCaseFolded());
    return it == FIndex.constEnd() ? nullptr : &FSections[*it];
}

const TIniEntry *TIniFile::find(const QString &section, const QString &key) const
{
    const TSection *s = find(section);
    if (!s)
        return nullptr;
    const auto it = s->index.constFind(key.toCaseFolded());
    return it == s->index.constEnd() ? nullptr : &s->entries[*it];
}

QStringList TIniFile::sections() const
{
    QStringList names;
    for (const TSection &s : FSections)
        names << s.name;
    return names;
}

bool TIniFile::sectionExists(const QString &section) const { return find(section) != nullptr; }

bool TIniFile::valueExists(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

QString TIniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const TIniEntry *e = find(section, key);
    return e ? e->value : def;
}

std::int32_t TIniFile::readInteger(const QString &section, const QString &key, std::int32_t def) const
{
    const TIniEntry *e = find(section, key);
    if (!e)
        return def;
    return parseInteger(e->value).value_or(def);
}

QStringList TIniFile::readSection(const QString &section) const
{
    QStringList keys;
    if (const TSection *s = find(section)) {
        for (const TIniEntry &e : s->entries)
            keys << e.key;
    }
    return keys;
}

QList<TIniEntry> TIniFile::readSectionValues(const QString &section) const
{
    const TSection *s = find(section);
    return s ? s->entries : QList<TIniEntry>();
}

} // namespace mirtas
