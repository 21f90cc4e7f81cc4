/*
 * Builds a centred two-line question with three buttons, and each click ends the dialog with a
 * fixed code. Both constructors share Build and then fill or hide the labels. Ask and AskChanged
 * construct the dialog on the stack, run it modally and return exec's result. Closing by Escape or
 * the window frame goes through reject, which the header maps to the cancel code.
 */
#include "app/CloseOKDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirtas {

namespace {
// The name of a book file without its folder (either kind of separator).
QString BareName(const QString &aPath)
{
    // lastIndexOf returns -1 when neither separator occurs, so cut + 1 is 0 and the whole path is
    // kept. For "C:\books/lesson", cut is the slash at index 8, which gives "lesson".
    const qsizetype cut = std::max(aPath.lastIndexOf(QLatin1Char('/')), aPath.lastIndexOf(QLatin1Char('\\')));
    return aPath.mid(cut + 1);
}
} // namespace

TCloseOKDlg::TCloseOKDlg(const QString &aMessage, QWidget *parent)
    : QDialog(parent)
{
    Build();
    // The cancel button is disabled and the second label hidden, so only the message remains.
    FCancel->setEnabled(false);
    FLabel1->setText(aMessage);
    FLabel2->hide();
}

TCloseOKDlg::TCloseOKDlg(bool aInLesson, const QString &aFilePath, QWidget *parent)
    : QDialog(parent)
{
    Build();
    if (aInLesson) {
        FLabel1->setText(QStringLiteral("終わる前に編集へ戻りますか。"));
        FLabel2->hide();
    } else {
        // Only the bare file name is shown, with the path stripped.
        FLabel1->setText(BareName(aFilePath) + QStringLiteral(" は変更されています。"));
        FLabel2->setText(QStringLiteral("保存しますか。"));
    }
}

void TCloseOKDlg::Build()
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setMinimumWidth(293);
    setBackgroundRole(QPalette::Window);

    FLabel1 = new QLabel(this);
    FLabel2 = new QLabel(this);
    for (QLabel *l : {FLabel1, FLabel2})
        l->setAlignment(Qt::AlignHCenter);
    FYes = new QPushButton(QStringLiteral("はい"), this);
    FNo = new QPushButton(QStringLiteral("いいえ"), this);
    FCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    FYes->setDefault(true);
    // Each button closes the dialog with its own code, so exec returns 1, 7 or 2 rather than
    // Accepted or Rejected.
    connect(FYes, &QPushButton::clicked, this, [this] { done(rYes); });
    connect(FNo, &QPushButton::clicked, this, [this] { done(rNo); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(rCancel); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {FYes, FNo, FCancel})
        buttons->addWidget(b);
    buttons->addStretch();

    // The first line 14 pixels from the top, the second 7 below it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 14, 12, 12);
    column->setSpacing(7);
    column->addWidget(FLabel1);
    column->addWidget(FLabel2);
    column->addSpacing(10);
    column->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint. It grows to fit a long file name,
    // and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void TCloseOKDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Focus is set after the base show handling, so Space as well as Enter answers yes.
    FYes->setFocus();
}

int TCloseOKDlg::Ask(const QString &aMessage, QWidget *parent)
{
    TCloseOKDlg dlg(aMessage, parent);
    return dlg.exec();
}

int TCloseOKDlg::AskChanged(bool aInLesson, const QString &aFilePath, QWidget *parent)
{
    TCloseOKDlg dlg(aInLesson, aFilePath, parent);
    return dlg.exec();
}

} // namespace mirtas
