/*
 * Builds the modal overwrite alert: a warning sign at the style's message-box icon size beside the
 * caller's text, with the two buttons centred beneath. Ask runs the dialog and returns rOk or
 * rCancel, and the header's reject override makes Escape or closing the window count as rCancel.
 */
#include "app/FileAlertDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace mirtas {

TFileAlertDlg::TFileAlertDlg(const QString &aText, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ファイル保存"));

    auto *icon = new QLabel(this);
    // The side comes from the current style, so the sign matches the size of the platform's own
    // message boxes.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    FLabel = new QLabel(aText, this);
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    FOk->setDefault(true);
    // Each button ends the dialog with its own code, so exec returns 1 or 2 rather than QDialog's
    // Accepted or Rejected.
    connect(FOk, &QPushButton::clicked, this, [this] { done(rOk); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(rCancel); });

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(FLabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    buttons->addStretch();
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addSpacing(8);
    column->addLayout(buttons);
    // A fixed size constraint makes the dialog take its layout's size hint and keep it, so the
    // length of the text sets the width.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

int TFileAlertDlg::Ask(const QString &aText, QWidget *parent)
{
    TFileAlertDlg dlg(aText, parent);
    return dlg.exec();
}

} // namespace mirtas
