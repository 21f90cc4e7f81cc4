#pragma once
#include <QString>
#include <stdexcept>

namespace mirtas {

// An error of the object model whose text is shown to the teacher as it is
// (Japanese), for example a link loop found while searching by id.
class EModelError : public std::runtime_error {
public:
    explicit EModelError(const QString &text) : std::runtime_error(text.toStdString()), FText(text) {}
    const QString &text() const { return FText; }
private:
    QString FText;
};

} // namespace mirtas
