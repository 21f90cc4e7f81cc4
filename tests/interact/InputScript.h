#pragma once
// Runs a little input script against a mouse handler, as the page
// widget would deliver it. Lines (or parts separated by " / "):
//   [shift] [ctrl] [alt] press [left|right|middle] X,Y
//   [...] move X,Y [xN]        N moves in equal steps ending at X,Y
//   [...] release [left|right|middle] [X,Y]
//   [...] click X,Y            press and release
//   [...] drag X,Y -> X,Y xN   press, N moves, release
//   [...] dblclick X,Y         double click, press (double), release
//   hold shift|ctrl|alt / let shift|ctrl|alt   modifiers kept down
//   key [Shift+|Ctrl+]Left|Up|Right|Down|Tab|Delete|A|Escape   (authoring handler only)
#include "interact/AuthorHandler.h"

#include <QString>

namespace mirtas::test {

class TInputScript {
public:
    explicit TInputScript(TMouseEventHandler &aHandler) : FHandler(aHandler) {}
    // Fails the test (ADD_FAILURE) on a line it cannot read.
    void Run(const QString &aScript);
    QPoint Position() const { return FPos; }

private:
    void Line(const QString &aLine);
    void Key(const QString &aKey);

    TMouseEventHandler &FHandler;
    QPoint FPos;
    TShiftState FHeld = 0;    // buttons down
    TShiftState FKept = 0;    // modifiers kept by "hold"
};

} // namespace mirtas::test
