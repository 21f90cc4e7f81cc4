#pragma once
// The property box "プロパティ": a floating tool window over the authoring
// window with one tab per page of the objects it is opened on (see
// model/PropertyPages.h). An entry is stored when it is finished (Enter or
// leaving the entry; check boxes and choices at once), as one undo step;
// a refused entry is explained and put back. Esc puts back the entry being
// typed and closes the box.
#include "interact/ToolStates.h"
#include "model/PropertyEdit.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QTabWidget;

namespace mirtas {

class IAuthorRecord;
class IMessageService;

class TPropertyForm : public QWidget, public IPropertyBox {
public:
    TPropertyForm(IMessageService &aMessages, QWidget *aParent);
    ~TPropertyForm() override;

    // Where changes are recorded.
    void SetRecord(IAuthorRecord *aRecord) { FRecord = aRecord; }

    void Open(const TObjList &aObjs) override;
    void Close() override;
    bool Showing() const override { return isVisible(); }

    // A change was stored (the page is repainted, the handles follow).
    std::function<void()> OnChanged;
    // The teacher closed the box (close box or Esc).
    std::function<void()> OnClosed;

    const TPropertyEdit *Edit() const { return FEdit.get(); }
    // The editor of a field, by page and caption (and group when captions repeat).
    QWidget *Editor(const QString &aPage, const QString &aCaption, const QString &aGroup = {}) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void moveEvent(QMoveEvent *e) override;

private:
    struct TEditor {
        int Page;
        const TPropField *Field;
        QWidget *Widget;
    };
    void Build();
    // Every editor shows its object's value again.
    void Refresh();
    void Show(const TEditor &aEditor);
    void Commit(const TEditor &aEditor, const QString &aText);
    void Choose(const TEditor &aEditor, const QVariant &aValue);
    void Finish(const TEditor &aEditor, const QString &aRefusal);

    IMessageService &FMessages;
    IAuthorRecord *FRecord = nullptr;
    std::unique_ptr<TPropertyEdit> FEdit;
    QTabWidget *FTabs = nullptr;
    std::vector<TEditor> FEditors;
    bool FBusy = false;    // storing or refreshing: editors' signals are ignored
    bool FClosing = false; // closed by the program
    QPoint FPlace{-1, -1}; // where the teacher left it
};

} // namespace mirtas
