/*
 * Shows a modal dialog that picks the page (canvas) size, either one of four presets or a typed
 * width and height, with a second read-only tab showing the monitor, window and page sizes. The
 * constructor saves the current page size and window bounds from the hooks. Apply pushes the
 * chosen size through SetPageSize, and Cancel puts the saved size and bounds back. FApplysw
 * records whether the current choice has already been applied: choosing a preset or typing clears
 * it, so Ok applies first when needed and stays open if the size is refused.
 */
#include "app/WinSizeForm.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mirtas {

namespace {
const char16_t *const kPresetLabels[4] = {
    u"標準　　　　　 ８００×６００",
    u"標準（大）　　 ９６０×７２０",
    u"ワイド　　　　　９６０×６００",
    u"ワイド（大）　１１５２×７２０",
};

QString SizeText(const QSize &aSize)
{
    // A missing hook gives a default QSize, which is -1 × -1, so that row reads "-1 × -1".
    return QStringLiteral("%1 × %2").arg(aSize.width()).arg(aSize.height());
}
} // namespace

TWinSizeForm::TWinSizeForm(THooks aHooks, QWidget *parent)
    : QDialog(parent)
    , FHooks(std::move(aHooks))
{
    setWindowTitle(QStringLiteral("画面プロパティ"));
    // Without the hook the saved size is -1×-1, which fails ValidSize, so Cancel then leaves the
    // page size alone.
    const QSize page = FHooks.PageSize ? FHooks.PageSize() : QSize();
    FSaveWidth = page.width();
    FSaveHeight = page.height();
    // Without the hook this is an invalid QRect, and Cancel then skips RestoreBounds.
    FSaveRect = FHooks.WindowBounds ? FHooks.WindowBounds() : QRect();

    FTabs = new QTabWidget(this);
    FTabs->addTab(BuildSettingsTab(), QStringLiteral("設　定"));
    FTabs->addTab(BuildResolutionTab(), QStringLiteral("解像度"));
    // The resolution tab is filled each time it is shown (index 1 is the second tab added), so it
    // reflects any size applied since.
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            RefreshResolution();
    });

    FApply = new QPushButton(QStringLiteral("適用"), this);
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    FOk->setDefault(true);
    connect(FApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(FOk, &QPushButton::clicked, this, &TWinSizeForm::Ok);
    connect(FCancel, &QPushButton::clicked, this, &TWinSizeForm::Cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FApply);
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    auto *column = new QVBoxLayout(this);
    column->addWidget(FTabs);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize); // a fixed size

    // Start from the page as it is: its canvas size, else "その他" with it.
    FWidth->setText(QString::number(FSaveWidth));
    FHeight->setText(QString::number(FSaveHeight));
    // An exact match checks that preset and greys the edits; any other size, for example 1000×700,
    // falls to "その他" with the edits enabled.
    const auto found = std::find(kPresets.begin(), kPresets.end(), page);
    if (found != kPresets.end()) {
        FPresets[std::size_t(found - kPresets.begin())]->setChecked(true);
        EditsEnabled(false);
    } else {
        FOther->setChecked(true);
        EditsEnabled(true);
    }
    // The setChecked calls above emit no click signals, so the starting state counts as applied,
    // and Ok without changes closes without calling SetPageSize.
    FApplysw = true;
}

QWidget *TWinSizeForm::BuildSettingsTab()
{
    auto *tab = new QWidget;
    auto *canvas = new QGroupBox(QStringLiteral("キャンバス"), tab);
    auto *presets = new QVBoxLayout(canvas);
    FPresetGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        FPresets[i] = new QRadioButton(QString::fromUtf16(kPresetLabels[i]), canvas);
        FPresetGroup->addButton(FPresets[i], i);
        presets->addWidget(FPresets[i]);
    }
    connect(FPresetGroup, &QButtonGroup::buttonClicked, this, &TWinSizeForm::ChoosePreset);

    FOther = new QRadioButton(QStringLiteral("その他"), tab);
    // "その他" is outside the button group and not auto-exclusive, so ChoosePreset and ChooseOther
    // uncheck the other side by hand.
    FOther->setAutoExclusive(false);
    connect(FOther, &QRadioButton::clicked, this, &TWinSizeForm::ChooseOther);
    FWidth = new QLineEdit(tab);
    FHeight = new QLineEdit(tab);
    for (QLineEdit *e : {FWidth, FHeight}) {
        // The validator still accepts an empty or partial entry, which is why Apply parses and
        // checks the text again.
        e->setValidator(new QIntValidator(1, kMaxSide, e));
        e->setMaxLength(4);
        // textEdited fires only on typing, not on the setText calls in Apply or the constructor,
        // so only a user edit marks the size as unapplied.
        connect(e, &QLineEdit::textEdited, this, [this] {
            ClearPreset();
            FApplysw = false;
        });
    }
    auto *other = new QHBoxLayout;
    other->addWidget(FOther);
    other->addWidget(FWidth);
    other->addWidget(new QLabel(QStringLiteral("×"), tab));
    other->addWidget(FHeight);

    auto *column = new QVBoxLayout(tab);
    column->addWidget(canvas);
    column->addLayout(other);
    column->addStretch();
    return tab;
}

QWidget *TWinSizeForm::BuildResolutionTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    const char16_t *const rows[3] = {u"モニター", u"ウィンドウ", u"ページ"};
    for (int i = 0; i < 3; ++i) {
        FResolution[i] = new QLineEdit(tab);
        FResolution[i]->setReadOnly(true);
        form->addRow(QString::fromUtf16(rows[i]), FResolution[i]);
    }
    return tab;
}

void TWinSizeForm::RefreshResolution()
{
    const QScreen *monitor = screen();
    FResolution[0]->setText(SizeText(monitor ? monitor->size() : QSize()));
    FResolution[1]->setText(SizeText(FHooks.WindowBounds ? FHooks.WindowBounds().size() : QSize()));
    FResolution[2]->setText(SizeText(FHooks.PageSize ? FHooks.PageSize() : QSize()));
}

QString TWinSizeForm::ResolutionText(int aRow) const
{
    return FResolution[aRow]->text();
}

bool TWinSizeForm::ValidSize(int aWidth, int aHeight)
{
    return aWidth >= 1 && aWidth <= kMaxSide && aHeight >= 1 && aHeight <= kMaxSide;
}

void TWinSizeForm::ChoosePreset()
{
    EditsEnabled(false);
    FOther->setChecked(false);
    FApplysw = false;
}

void TWinSizeForm::ChooseOther()
{
    FOther->setChecked(true);
    EditsEnabled(true);
    ClearPreset();
}

void TWinSizeForm::ClearPreset()
{
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted while all
    // are cleared; checkedId then returns -1.
    FPresetGroup->setExclusive(false);
    for (QRadioButton *b : FPresets)
        b->setChecked(false);
    FPresetGroup->setExclusive(true);
}

// Disabled edits are greyed by the style; enabled ones are white.
void TWinSizeForm::EditsEnabled(bool aValue)
{
    for (QLineEdit *e : {FWidth, FHeight})
        e->setEnabled(aValue);
}

int TWinSizeForm::CheckedPreset() const
{
    // Returns -1 when no preset is checked, that is, while "その他" is chosen.
    return FPresetGroup->checkedId();
}

bool TWinSizeForm::Apply()
{
    const int preset = CheckedPreset();
    // Writing the preset into the edits lets the single parse below handle both cases.
    if (preset >= 0) {
        FWidth->setText(QString::number(kPresets[preset].width()));
        FHeight->setText(QString::number(kPresets[preset].height()));
    }
    bool okW = false, okH = false;
    const int w = FWidth->text().trimmed().toInt(&okW);
    const int h = FHeight->text().trimmed().toInt(&okH);
    if (!okW || !okH || !ValidSize(w, h)) {
        // Refused: a page of no size (or beyond the limit) is never applied.
        QLineEdit *bad = (okW && w >= 1 && w <= kMaxSide) ? FHeight : FWidth;
        bad->setFocus();
        bad->selectAll();
        FApplysw = false;
        return false;
    }
    FApplysw = true;
    if (FHooks.SetPageSize)
        FHooks.SetPageSize(QSize(w, h));
    return true;
}

void TWinSizeForm::Ok()
{
    // A refused size returns here, so the dialog stays open with the bad field selected.
    if (!FApplysw && !Apply())
        return;
    done(rOk);
}

void TWinSizeForm::Cancel()
{
    // The saved size is put back even when nothing was applied, which leaves the page unchanged in
    // that case.
    if (FHooks.SetPageSize && ValidSize(FSaveWidth, FSaveHeight))
        FHooks.SetPageSize(QSize(FSaveWidth, FSaveHeight));
    if (FHooks.RestoreBounds && FSaveRect.isValid())
        FHooks.RestoreBounds(FSaveRect);
    FApplysw = true;
    done(rCancel);
}

int TWinSizeForm::Ask(THooks aHooks, QWidget *parent)
{
    // The dialog lives on the stack for the modal loop, and exec returns the code passed to done.
    TWinSizeForm dlg(std::move(aHooks), parent);
    return dlg.exec();
}

} // namespace mirtas
