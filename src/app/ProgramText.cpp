// The text side of the program: text objects edited in their windows over
// the page, the page's notes edited over the memo panels.
#include "app/Program.h"

#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/CommandNames.h"
#include "app/TextEditHost.h"
#include "app/TextEditWindow.h"
#include "app/UserAction.h"
#include "interact/AuthorHandler.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "text/TextObjects.h"
#include "undo/AbUndo.h"

#include <QPainter>

namespace mirtas {

void TProgram::wireTextEditing()
{
    TTextEditHost::TWiring wiring;
    wiring.Surface = FSurface;
    wiring.Window = FForm.get();
    wiring.Began = [this](TCommonObj &aObj) {
        FActions->Trigger(cmd::MainMenuDisable);
        // The object as it was: one step of the history takes the edit back.
        FUndo->Add(uoEdit, &aObj);
    };
    wiring.Ended = [this](TCommonObj *aObj, bool aChanged) {
        FActions->Trigger(cmd::MainMenuEnable);
        if (aObj) {
            if (aChanged)
                FActions->SetCloseDlgRequest(true);
            else
                FUndo->RemoveTop(uoEdit, aObj);
            if (FHandler->GrabState() == gsKeyin)
                FHandler->SetGrabState(gsOpen);
        }
        FSurface->update();
        FForm->update();
        FForm->UpdateMemoPanels();
        if (aChanged)
            refreshPageList({FContext->AuthorBook().GetPage()});
    };
    FTextEdit = std::make_unique<TTextEditHost>(std::move(wiring));
    FContext->MakeInfo().TextEdit = FTextEdit.get();
}

void TProgram::paintMemoPanel(int aPanel, QPainter &aPainter)
{
    auto *note = dynamic_cast<TCustomEditor *>(FContext->AuthorBook().GetSysObj(aPanel));
    if (!note || !aPainter.device())
        return;
    // Laid out in the panel as its edit window lays it out.
    TTextBox &box = note->Box();
    const QSizeF size(aPainter.device()->width(), aPainter.device()->height());
    if (box.CanvasRect().size() != size)
        box.SetBoundsRect(QRectF(box.CanvasRect().topLeft(), size));
    aPainter.save();
    aPainter.translate(-box.CanvasRect().topLeft());
    box.Draw(aPainter, false);
    aPainter.restore();
}

} // namespace mirtas
