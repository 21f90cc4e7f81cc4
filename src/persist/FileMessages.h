#pragma once
// Messages about one file: the fixed text, then the file on a line of its
// own and, when the system gave one, the reason in brackets.
#include <QString>
#include <stdexcept>

namespace mirtas {

inline QString fileMessage(const QString &aText, const QString &aPath, const QString &aReason = QString())
{
    QString text = aText;
    if (!aPath.isEmpty())
        text += QLatin1Char('\n') + aPath;
    if (!aReason.isEmpty())
        text += QStringLiteral("（") + aReason + QStringLiteral("）");
    return text;
}

// A book that cannot be written, with the reason as the teacher reads it.
class EBookSaveError : public std::runtime_error {
public:
    explicit EBookSaveError(const QString &aText) : std::runtime_error(aText.toStdString()), FText(aText) {}
    const QString &text() const { return FText; }

private:
    QString FText;
};

} // namespace mirtas
