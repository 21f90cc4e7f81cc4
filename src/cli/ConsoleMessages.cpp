/*
 * Command-line message service: every message is recorded, errors and notes go to standard error,
 * and questions get an automatic answer.
 */
#include "cli/ConsoleMessages.h"

#include <cstdio>

namespace mirtas {

TMsgAnswer TConsoleMessages::show(TMsgKind kind, const QString &text, TMsgButtons buttons)
{
    FSaid << text;
    // Questions are recorded but not printed.
    if (kind != TMsgKind::Question) {
        const char *prefix = kind == TMsgKind::Error ? "エラー" : "注意";
        std::fprintf(stderr, "mirtas: %s: %s\n", prefix, text.simplified().toUtf8().constData());
    }
    // Yes/no questions are answered Yes; any other button set gets Ok.
    switch (buttons) {
    case TMsgButtons::YesNo:
    case TMsgButtons::YesNoCancel: return TMsgAnswer::Yes;
    default: return TMsgAnswer::Ok;
    }
}

} // namespace mirtas
