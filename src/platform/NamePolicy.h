#pragma once
// Names read from books and settings (media, stamps, pictures, documents) are
// names, never paths. A stored name may carry a Windows or POSIX folder part;
// only its last component is kept, and it is resolved only inside one of our
// own folders, matching case-insensitively as Windows does.
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirtas {

// The last component after '\' or '/'. Refused (nullopt): an empty result,
// "." and "..", a drive or stream colon ("C:", "a.wav:x"), control characters
// (NUL included), characters Windows never allows in a name (< > " | ? *),
// and names longer than 255 characters.
std::optional<QString> bareFileName(const QString &name);

// The part after the last '.' matches one of exts ("wav" or ".wav"), any case.
bool hasAllowedExtension(const QString &name, const QStringList &exts);

// The absolute path of the file in dir whose name equals bareName without
// regard to case (an exact match is preferred, then the first by name), or an
// empty string. bareName must already be bare; the result never lies outside
// dir, even through a symbolic link.
QString findCaseInsensitive(const QDir &dir, const QString &bareName);

} // namespace mirtas
