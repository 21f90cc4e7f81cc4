#pragma once
#include <QStringList>
#include <optional>

namespace mirtas {

// The command-line face: `mirtas info BOOK [--json]`, `mirtas convert IN OUT
// [--force]`, `mirtas render BOOK --page N --out FILE.png [--zoom Z]`. Works without a display. Returns the exit status, or nothing
// when the words are not a command of ours (the desktop program starts then).
std::optional<int> runCommandLine(const QStringList &args);

bool isCommandLineWord(const QString &word);

} // namespace mirtas
