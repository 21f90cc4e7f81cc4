#pragma once
// The faces books name (Windows faces) and the fonts that draw them here:
// one table, installed as Qt's font substitutions, so that any font made
// with a stored face name draws with the font installed for it. The stored
// name itself is never changed, so books keep it byte for byte.
#include <QString>
#include <QStringList>

namespace mirtas {

// The installed fonts that stand for a stored face, best first; empty for a
// face that needs none.
QStringList FontsFor(const QString &aStoredFace);
// Installs the table (once per process; later calls change nothing).
void InstallFontSubstitutions();

} // namespace mirtas
