/*
 * Builds the format dialog for a text box's TBoxSpec and writes the choices back only on OK. The
 * dialog lives on the stack and owns every widget made in it, so all of them go when Ask returns.
 * The controls start from aSpec's current alignment, vertical placement, four margins, line-break
 * rule and border flag. exec then blocks until OK or Cancel; after OK, each field is read back
 * from its control.
 */
#include "app/TextFormatDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <cmath>

namespace mirtas {

bool TTextFormatDlg::Ask(QWidget *aParent, TBoxSpec &aSpec)
{
    QDialog dlg(aParent);
    dlg.setObjectName(QStringLiteral("TTextFormatDlg"));
    dlg.setWindowTitle(QStringLiteral("書式"));
    auto *form = new QFormLayout(&dlg);

    auto *align = new QComboBox(&dlg);
    align->addItem(QStringLiteral("左揃え"), int(taLeftJustify));
    align->addItem(QStringLiteral("中央揃え"), int(taCenter));
    align->addItem(QStringLiteral("右揃え"), int(taRightJustify));
    // findData gives -1 when the spec's alignment is not one of the three items; std::max turns
    // that into index 0. The first entry then shows, and OK writes it back.
    align->setCurrentIndex(std::max(0, align->findData(int(aSpec.TextAlign))));
    form->addRow(QStringLiteral("横位置"), align);

    auto *layout = new QComboBox(&dlg);
    layout->addItem(QStringLiteral("上"), int(tlTop));
    layout->addItem(QStringLiteral("中央"), int(tlCenter));
    layout->addItem(QStringLiteral("下"), int(tlBottom));
    // Same clamp as the alignment: an unlisted layout value shows as the first entry.
    layout->setCurrentIndex(std::max(0, layout->findData(int(aSpec.Layout))));
    form->addRow(QStringLiteral("縦位置"), layout);

    // Each margin gets a box from 0 to 200 with one decimal. NaN or infinity shows as 0.
    // QDoubleSpinBox clamps values outside the range, so a margin of 250 shows as 200 and is saved
    // as 200 on OK.
    auto margin = [&](double aValue) {
        auto *box = new QDoubleSpinBox(&dlg);
        box->setRange(0.0, 200.0);
        box->setDecimals(1);
        box->setValue(std::isfinite(aValue) ? aValue : 0.0);
        return box;
    };
    auto *left = margin(aSpec.Margin.rLeft);
    auto *top = margin(aSpec.Margin.rTop);
    auto *right = margin(aSpec.Margin.rRight);
    auto *bottom = margin(aSpec.Margin.rBottom);
    form->addRow(QStringLiteral("左余白"), left);
    form->addRow(QStringLiteral("上余白"), top);
    form->addRow(QStringLiteral("右余白"), right);
    form->addRow(QStringLiteral("下余白"), bottom);

    auto *kinsoku = new QCheckBox(QStringLiteral("禁則処理"), &dlg);
    kinsoku->setChecked(aSpec.Kinsoku);
    form->addRow(kinsoku);
    auto *border = new QCheckBox(QStringLiteral("枠線を表示"), &dlg);
    border->setChecked(aSpec.BorderLine);
    form->addRow(border);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    // Cancel or closing the window returns false and leaves aSpec exactly as it came in.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    aSpec.TextAlign = TTextAlign(align->currentData().toInt());
    aSpec.Layout = TTextLayout(layout->currentData().toInt());
    // The four boxes are read in the order left, top, right, bottom, the same order they were
    // filled from.
    aSpec.Margin = TRealRect{left->value(), top->value(), right->value(), bottom->value()};
    aSpec.Kinsoku = kinsoku->isChecked();
    aSpec.BorderLine = border->isChecked();
    return true;
}

} // namespace mirtas
