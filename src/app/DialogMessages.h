#pragma once
// The message service of the desktop program: modal message boxes with
// Japanese buttons, titled with the application title.
#include "platform/MessageService.h"

class QWidget;

namespace mirtas {

class TDialogMessages final : public IMessageService {
public:
    explicit TDialogMessages(QString title) : FTitle(std::move(title)) {}
    void setParent(QWidget *parent) { FParent = parent; }
    TMsgAnswer show(TMsgKind kind, const QString &text, TMsgButtons buttons) override;

private:
    QString FTitle;
    QWidget *FParent = nullptr;
};

} // namespace mirtas
