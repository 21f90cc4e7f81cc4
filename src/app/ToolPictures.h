#pragma once
// The pictures of the tool buttons: our own small pictograms, drawn with
// QPainter at the sizes the buttons ask for.
#include <QIcon>
#include <QString>

namespace mirtas {

// The picture of the tool button of that name (the names of the windows'
// button tables); a plain icon for an unknown name.
QIcon ToolPicture(const QString &aButtonName);

} // namespace mirtas
