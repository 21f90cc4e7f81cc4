/*
 * A tool window that edits the properties of a list of objects through a TPropertyEdit. Open
 * builds one tab per property page and one widget per field. Each widget's signal sends its edit
 * to Commit (typed text), to Choose (checks and choices) or to a grid cell handler; each of these
 * applies the value through the edit object and then calls Finish. Finish either shows the refusal
 * and restores the field, or calls OnChanged, and then Refresh rereads every widget. FBusy is
 * raised while widgets are filled from code, while an edit is applied, and on Escape or close, so
 * signals fired at those times store nothing.
 */
#include "app/PropertyForm.h"

#include "model/CommonObj.h"
#include "model/ModelHooks.h"
#include "platform/Color.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirtas {

namespace {

// The kinds edited as typed text. Commit ignores every other kind.
bool typed(TPropKind aKind)
{
    return aKind == TPropKind::Integer || aKind == TPropKind::Real || aKind == TPropKind::Text
        || aKind == TPropKind::FileName || aKind == TPropKind::Colour;
}

} // namespace

TPropertyForm::TPropertyForm(IMessageService &aMessages, QWidget *aParent)
    : QWidget(aParent, Qt::Tool | Qt::WindowStaysOnTopHint), FMessages(aMessages)
{
    setObjectName(QStringLiteral("PropertyForm"));
    setWindowTitle(QStringLiteral("プロパティ"));
    auto *layout = new QVBoxLayout(this);
    FTabs = new QTabWidget(this);
    layout->addWidget(FTabs);
    resize(400, 420);
}

TPropertyForm::~TPropertyForm() = default;

// Each call replaces the previous edit with a fresh one over aObjs, recorded through FRecord when
// it is set and otherwise through a static TNoRecord. The tabs are always rebuilt, even when the
// window is already showing.
void TPropertyForm::Open(const TObjList &aObjs)
{
    static TNoRecord none;
    FEdit = std::make_unique<TPropertyEdit>(FRecord ? *FRecord : none, aObjs);
    Build();
    if (!isVisible()) {
        // The position last recorded by moveEvent is reused. Otherwise the window goes width+40 px
        // left of the parent's right edge and 80 px below its top; for example, parent top-right
        // (1000,100) and width 400 give (560,180).
        if (FPlace.x() >= 0)
            move(FPlace);
        else if (parentWidget())
            move(parentWidget()->geometry().topRight() - QPoint(width() + 40, -80));
        show();
    }
    raise();
}

// Hides the window and drops the edit and its editors. FClosing keeps closeEvent, if it runs
// during the hide, from calling OnClosed.
void TPropertyForm::Close()
{
    if (!isVisible())
        return;
    FClosing = true;
    hide();
    FClosing = false;
    FEdit.reset();
    FEditors.clear();
}

void TPropertyForm::Build()
{
    FBusy = true;
    // FEditors holds pointers to the widgets and fields about to be deleted, so it is emptied
    // before the tabs go.
    FEditors.clear();
    while (FTabs->count() > 0) {
        QWidget *w = FTabs->widget(0);
        FTabs->removeTab(0);
        delete w;
    }
    const TPropPages &pages = FEdit->Pages();
    for (int p = 0; p < int(pages.size()); ++p) {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        auto *loose = new QFormLayout;
        column->addLayout(loose);
        // Fields with the same Group share one group box, created at that group's first field and
        // stacked below the ungrouped fields' form.
        QMap<QString, QFormLayout *> groups;
        for (const TPropField &field : pages[size_t(p)].Fields) {
            QFormLayout *form = loose;
            if (!field.Group.isEmpty()) {
                form = groups.value(field.Group);
                if (!form) {
                    auto *box = new QGroupBox(field.Group, page);
                    form = new QFormLayout(box);
                    column->addWidget(box);
                    groups.insert(field.Group, form);
                }
            }
            QWidget *editor = nullptr;
            QWidget *row = nullptr;
            const TEditor *self = nullptr;
            switch (field.Kind) {
            case TPropKind::Check:
                editor = new QCheckBox(field.Caption, page);
                break;
            case TPropKind::Choice: {
                auto *combo = new QComboBox(page);
                combo->addItems(field.Choices);
                editor = combo;
                break;
            }
            case TPropKind::Label:
                editor = new QLabel(page);
                break;
            case TPropKind::Grid: {
                auto *table = new QTableWidget(0, int(field.Columns.size()), page);
                table->setHorizontalHeaderLabels(field.Columns);
                table->verticalHeader()->setVisible(true);
                table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
                editor = table;
                break;
            }
            // Integer, Real, Text, FileName and Colour fields, and any other kind not listed
            // above, get a line edit.
            default:
                editor = new QLineEdit(page);
                break;
            }
            // For a field with no group and the caption X, the object name is "/X".
            editor->setObjectName(field.Group + QLatin1Char('/') + field.Caption);
            FEditors.push_back({p, &field, editor});
            self = &FEditors.back();
            (void)self;
            row = editor;
            if (!field.Unit.isEmpty() || field.Kind == TPropKind::Colour) {
                row = new QWidget(page);
                auto *line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(editor);
                if (!field.Unit.isEmpty())
                    line->addWidget(new QLabel(field.Unit, row));
                if (field.Kind == TPropKind::Colour) {
                    auto *pick = new QToolButton(row);
                    pick->setText(QStringLiteral("…"));
                    pick->setToolTip(QStringLiteral("色を選ぶ"));
                    line->addWidget(pick);
                    // An index is captured instead of a reference, because FEditors keeps growing
                    // during Build and may move its elements. The bounds check covers a click
                    // after the list has been cleared.
                    const size_t index = FEditors.size() - 1;
                    connect(pick, &QToolButton::clicked, this, [this, index] {
                        if (index >= FEditors.size())
                            return;
                        const TEditor e = FEditors[index];
                        // The stored colour is read as an integer. An invalid start colour falls
                        // back to white. The choice is committed as uppercase "#RRGGBB" text, just
                        // as if it had been typed.
                        const QColor start = toQColor(TColor(FEdit->Current(*e.Field).toLongLong()));
                        const QColor chosen = QColorDialog::getColor(start.isValid() ? start : Qt::white, this,
                                                                     e.Field->Caption);
                        if (chosen.isValid())
                            Commit(e, chosen.name().toUpper());
                    });
                }
            }
            // Check boxes show their own caption, and grids take the full row width, so neither
            // gets a caption column.
            if (field.Kind == TPropKind::Check || field.Kind == TPropKind::Grid)
                form->addRow(row);
            else
                form->addRow(field.Caption, row);
        }
        column->addStretch(1);
        FTabs->addTab(page, pages[size_t(p)].Caption);
    }
    // Signals once every editor is in place (the list no longer moves).
    for (size_t i = 0; i < FEditors.size(); ++i) {
        const TEditor &e = FEditors[i];
        if (auto *check = qobject_cast<QCheckBox *>(e.Widget))
            connect(check, &QCheckBox::clicked, this, [this, i](bool on) { Choose(FEditors[i], on); });
        else if (auto *combo = qobject_cast<QComboBox *>(e.Widget))
            connect(combo, &QComboBox::activated, this, [this, i](int index) { Choose(FEditors[i], index); });
        else if (auto *edit = qobject_cast<QLineEdit *>(e.Widget))
            connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] { Commit(FEditors[i], edit->text()); });
        else if (auto *table = qobject_cast<QTableWidget *>(e.Widget))
            connect(table, &QTableWidget::itemChanged, this, [this, i](QTableWidgetItem *item) {
                if (FBusy || !FEdit)
                    return;
                // With CheckColumn set, column 0 sends its checked state as a bool; every other
                // cell sends its text. FBusy is raised before applying, as in Commit and Choose,
                // and Finish clears it.
                const bool check = item->column() == 0 && FEditors[i].Field->CheckColumn;
                const QVariant value = check ? QVariant(item->checkState() == Qt::Checked) : QVariant(item->text());
                FBusy = true;
                Finish(FEditors[i], FEdit->ApplyCell(*FEditors[i].Field, item->row(), item->column(), value));
            });
        // A field with neither Set nor SetCell is read-only: its widget is disabled, except a
        // label, which stays enabled.
        if (!e.Field->Set && !e.Field->SetCell)
            e.Widget->setEnabled(e.Field->Kind == TPropKind::Label);
    }
    // FBusy is dropped first because Refresh saves and restores it itself.
    FBusy = false;
    Refresh();
}

// Writes the edit's current value into the widget. Callers hold FBusy, so the signals this raises
// store nothing.
void TPropertyForm::Show(const TEditor &aEditor)
{
    const QVariant value = FEdit->Current(*aEditor.Field);
    if (auto *check = qobject_cast<QCheckBox *>(aEditor.Widget))
        check->setChecked(value.toBool());
    else if (auto *combo = qobject_cast<QComboBox *>(aEditor.Widget))
        combo->setCurrentIndex(value.toInt());
    else if (auto *edit = qobject_cast<QLineEdit *>(aEditor.Widget))
        edit->setText(EntryText(*aEditor.Field, value));
    else if (auto *label = qobject_cast<QLabel *>(aEditor.Widget))
        label->setText(EntryText(*aEditor.Field, value));
    else if (auto *table = qobject_cast<QTableWidget *>(aEditor.Widget)) {
        // A grid value is a list of rows, each a list of cells. Numbers are shown in the C locale
        // with Decimals places; for example, 2.5 with Decimals 2 shows as "2.50".
        const QVariantList rows = value.toList();
        table->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const QVariantList cells = rows[r].toList();
            int first = 0;
            if (aEditor.Field->CheckColumn) {
                auto *shown = new QTableWidgetItem;
                // The check cell can only be ticked, not typed into.
                shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
                shown->setCheckState(cells.value(0).toBool() ? Qt::Checked : Qt::Unchecked);
                table->setItem(r, 0, shown);
                first = 1;
            }
            for (int c = first; c < table->columnCount(); ++c) {
                // A row shorter than the columns leaves its last cells empty and fixed.
                auto *cell = new QTableWidgetItem(
                    c < cells.size() ? QLocale::c().toString(cells[c].toDouble(), 'f', aEditor.Field->Decimals) : QString());
                if (c >= cells.size())
                    cell->setFlags(Qt::ItemIsEnabled);
                table->setItem(r, c, cell);
            }
        }
    }
}

void TPropertyForm::Refresh()
{
    if (!FEdit)
        return;
    // The previous FBusy is restored, not cleared, so Refresh can run in the middle of an edit.
    const bool busy = FBusy;
    FBusy = true;
    for (const TEditor &e : FEditors)
        Show(e);
    FBusy = busy;
}

void TPropertyForm::Commit(const TEditor &aEditor, const QString &aText)
{
    if (FBusy || !FEdit || !typed(aEditor.Field->Kind))
        return;
    // Nothing typed since it was shown: nothing to store.
    if (aText == EntryText(*aEditor.Field, FEdit->Current(*aEditor.Field)))
        return;
    FBusy = true;
    // An empty result means the value was applied; otherwise it is the message to show.
    const QString refusal = FEdit->ApplyText(*aEditor.Field, aText);
    Finish(aEditor, refusal);
}

void TPropertyForm::Choose(const TEditor &aEditor, const QVariant &aValue)
{
    if (FBusy || !FEdit)
        return;
    FBusy = true;
    const QString refusal = FEdit->Apply(*aEditor.Field, aValue);
    Finish(aEditor, refusal);
}

// On a refusal the message is shown, the field's stored value is restored and the field is
// focused; otherwise OnChanged runs. In either case every editor is reread, not just this one.
void TPropertyForm::Finish(const TEditor &aEditor, const QString &aRefusal)
{
    if (!aRefusal.isEmpty()) {
        FMessages.show(TMsgKind::Information, aRefusal, TMsgButtons::Ok);
        Show(aEditor);
        if (aEditor.Widget->isVisible())
            aEditor.Widget->setFocus();
    } else if (OnChanged) {
        OnChanged();
    }
    FBusy = false;
    Refresh();
}

// Finds the first widget whose page caption and field caption match, and whose group matches when
// aGroup is given. Returns nullptr while no edit is open.
QWidget *TPropertyForm::Editor(const QString &aPage, const QString &aCaption, const QString &aGroup) const
{
    if (!FEdit)
        return nullptr;
    for (const TEditor &e : FEditors)
        if (FEdit->Pages()[size_t(e.Page)].Caption == aPage && e.Field->Caption == aCaption
            && (aGroup.isEmpty() || e.Field->Group == aGroup))
            return e.Widget;
    return nullptr;
}

void TPropertyForm::keyPressEvent(QKeyEvent *e)
{
    // Refresh overwrites every line edit with its stored value before the close, so the focus
    // leaving them commits nothing.
    if (e->key() == Qt::Key_Escape) {
        // What is being typed is not stored.
        FBusy = true;
        Refresh();
        FBusy = false;
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TPropertyForm::closeEvent(QCloseEvent *e)
{
    // Leaving an entry by closing does not store it.
    FBusy = true;
    // FBusy is raised while the base handler runs, so an editingFinished fired by the focused line
    // edit is ignored. OnClosed runs only for closes not started by Close().
    QWidget::closeEvent(e);
    FBusy = false;
    if (!FClosing && OnClosed)
        OnClosed();
    FEdit.reset();
    FEditors.clear();
}

void TPropertyForm::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    // Only moves of the visible window are remembered, so Open reuses the place the user left it.
    if (isVisible())
        FPlace = pos();
}

} // namespace mirtas
