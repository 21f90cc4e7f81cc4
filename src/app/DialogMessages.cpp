/*
 * Shows a modal QMessageBox with the service's title, an icon for the kind and captioned buttons
 * for the button set, then maps the clicked button back to a TMsgAnswer.
 */
#include "app/DialogMessages.h"

#include <QMessageBox>
#include <QPushButton>

namespace mirtas {

TMsgAnswer TDialogMessages::show(TMsgKind kind, const QString &text, TMsgButtons buttons)
{
    QMessageBox box(FParent);
    box.setWindowTitle(FTitle);
    box.setText(text);
    switch (kind) {
    case TMsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case TMsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgKind::Question: box.setIcon(QMessageBox::Question); break;
    }
    // Each button gets a role, so the platform orders them and Escape can find the reject button.
    auto add = [&box](const char16_t *caption, QMessageBox::ButtonRole role) {
        return box.addButton(QString::fromUtf16(caption), role);
    };
    QAbstractButton *yes = nullptr, *no = nullptr, *ok = nullptr, *cancel = nullptr;
    switch (buttons) {
    case TMsgButtons::Ok: ok = add(u"OK", QMessageBox::AcceptRole); break;
    case TMsgButtons::OkCancel:
        ok = add(u"OK", QMessageBox::AcceptRole);
        cancel = add(u"キャンセル", QMessageBox::RejectRole);
        break;
    case TMsgButtons::YesNo:
        yes = add(u"はい", QMessageBox::YesRole);
        no = add(u"いいえ", QMessageBox::NoRole);
        break;
    case TMsgButtons::YesNoCancel:
        yes = add(u"はい", QMessageBox::YesRole);
        no = add(u"いいえ", QMessageBox::NoRole);
        cancel = add(u"キャンセル", QMessageBox::RejectRole);
        break;
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == yes)
        return TMsgAnswer::Yes;
    if (clicked && clicked == no)
        return TMsgAnswer::No;
    if (clicked && clicked == ok)
        return TMsgAnswer::Ok;
    // When the box closes without a matching click, as with Escape or the close box: OkCancel and
    // YesNoCancel give Cancel, YesNo gives No, and Ok alone falls through to Ok.
    if (cancel || !ok)
        return buttons == TMsgButtons::YesNo ? TMsgAnswer::No : TMsgAnswer::Cancel;
    return TMsgAnswer::Ok;
}

} // namespace mirtas
