#pragma once
// The format dialog of a text box ("書式"): horizontal alignment, vertical
// placement, the Japanese line-break rule, the border line and the margins.
#include "text/TextBox.h"

class QWidget;

namespace mirtas {

class TTextFormatDlg {
public:
    // Shows the dialog on aSpec; true (aSpec changed) when the teacher chose OK.
    static bool Ask(QWidget *aParent, TBoxSpec &aSpec);
};

} // namespace mirtas
