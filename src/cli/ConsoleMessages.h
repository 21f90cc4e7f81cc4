#pragma once
// Messages of the command line: errors and notes written to standard error,
// one line each; questions answered "はい" without a word, so that a batch
// run reads what it can.
#include "platform/MessageService.h"

#include <QStringList>

namespace mirtas {

class TConsoleMessages final : public IMessageService {
public:
    TMsgAnswer show(TMsgKind kind, const QString &text, TMsgButtons buttons) override;
    // Everything said so far, one entry per message.
    const QStringList &said() const { return FSaid; }

private:
    QStringList FSaid;
};

} // namespace mirtas
