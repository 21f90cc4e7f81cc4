#include "stream/MetaStream.h"

namespace mirtas {

QString fileKindOfExtension(const QString &fileName)
{
    // The extension is what follows the last dot of the last path element;
    // book files come from Windows, so both separators count.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0 || fileName.indexOf(u'\\', dot) >= 0)
        return {};
    const QStringView ext = QStringView(fileName).mid(dot + 1);
    struct Entry {
        const char16_t *ext;
        const char *kind;
    };
    static constexpr Entry kKinds[] = {
        {u"BMP", "BMP"},   {u"ICN", "ICON"},  {u"JPG", "JPEG"},  {u"JPEG", "JPEG"},
        {u"EMF", "EMF"},   {u"SVG", "SVG"},   {u"PNG", "PNG"},   {u"AVI", "MOVI"},
        {u"MPG", "MPEG"},  {u"WMV", "MOVI"},  {u"WAV", "SOUND"}, {u"MP3", "SOUND"},
        {u"WMA", "SOUND"}, {u"SND", "SOUND"}, {u"TXT", "TEXT"},
    };
    for (const Entry &e : kKinds) {
        if (ext.compare(QStringView(e.ext), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.kind);
    }
    return {};
}

} // namespace mirtas
