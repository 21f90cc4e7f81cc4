#pragma once
// The description of a lesson pen: its kind, colour, width and transparency,
// the palette cell it was chosen from, and the objects the palette made for
// it. One lives in the pen palette; the program keeps a default and the one
// used last.
#include "platform/Color.h"

#include <QRect>
#include <QString>

namespace mirtas {

class TCommonObj;

struct TPenSpec {
    // The kinds of pen (the captions of the pen commands).
    static inline const QString kFree = QStringLiteral("曲線");
    static inline const QString kStraight = QStringLiteral("直線");
    static inline const QString kMultiLine = QStringLiteral("折れ線");

    QString ObjNmae;        // the kind of pen
    TColor Color = 0x0000FF; // red
    int Width = 10;
    int Transparent = 0;    // 0: opaque
    TCommonObj *FSelf = nullptr; // what the palette made last for this pen (not owned)
    TCommonObj *Pen = nullptr;   // the stroke being prepared (not owned)
    QRect Parette;          // the palette cell of the chosen pen; empty: none
};

} // namespace mirtas
