/*
 * Asks for a page number in a small tool dialog whose spin box is limited to 1..last page. An
 * emptied box reads as 1 when it is committed, and OK interprets the typed text before closing.
 * Ask returns the chosen page on OK and 0 otherwise.
 */
#include "app/PageNoDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirtas {

namespace {
// A page number box that reads an emptied text as 1 when it is left.
class TPageNoEdit : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    void fixup(QString &input) const override
    {
        // Without this an empty box would be left invalid; here it becomes page 1.
        if (input.trimmed().isEmpty())
            input = QStringLiteral("1");
        else
            QSpinBox::fixup(input);
    }
};
} // namespace

TPageNoDlg::TPageNoDlg(int aCurrentPage, int aLastPage, QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("ページ指定"));
    setBackgroundRole(QPalette::Window);

    FNoEdit = new TPageNoEdit(this);
    FNoEdit->setObjectName(QStringLiteral("NoEdit"));
    // A last page below 1 still gives the range 1..1, so the box always holds a valid number.
    FNoEdit->setRange(1, std::max(1, aLastPage));
    // QSpinBox clamps a current page outside the range to its nearest end.
    FNoEdit->setValue(aCurrentPage);
    auto *caption = new QLabel(QStringLiteral("ページ"), this);
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    FOk->setDefault(true);
    connect(FOk, &QPushButton::clicked, this, [this] {
        // interpretText commits text still being typed, so the value read after OK is the one
        // shown.
        FNoEdit->interpretText();
        done(rOk);
    });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(rCancel); });

    auto *number = new QHBoxLayout;
    number->addWidget(FNoEdit);
    number->addWidget(caption);
    number->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    auto *column = new QVBoxLayout(this);
    column->addLayout(number);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

int TPageNoDlg::Ask(int aCurrentPage, int aLastPage, QWidget *parent)
{
    TPageNoDlg dlg(aCurrentPage, aLastPage, parent);
    // Cancelling gives 0, a number the spin box cannot hold, so callers can tell it apart from a
    // chosen page.
    return dlg.exec() == rOk ? dlg.Page() : 0;
}

} // namespace mirtas
