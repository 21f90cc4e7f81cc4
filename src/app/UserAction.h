#pragma once
// The command module: every command of the windows (menu bar, tool
// buttons, context menu, keys) as one QAction each, made once and shared;
// the rule that decides whether a command runs; and the modified state of
// the book with the question asked before it is given up.
#include "model/ObjKinds.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace mirtas {

class TButtonMediator;

class TUserAction : public QObject {
    Q_OBJECT
public:
    // Answers of the close question (the dialog's results).
    enum TCloseAnswer { caYes = 1, caNo = 7, caCancel = 2 };

    // What the dispatch rule and the modified state need of the program.
    struct TContext {
        std::function<TObjMode()> ToolMode;            // the authoring handler's tool mode
        std::function<bool()> PropertyShowing;         // the property box is open
        std::function<void()> ReturnToNormal;          // the handler's normal state
        std::function<void()> RepaintSurface;          // the page surface repaints
        std::function<bool()> UndoNotEmpty;            // the authoring history holds a step
        std::function<void()> ClearUndoStack;          // empty the authoring history
        std::function<QString()> FileName;             // the book file in use (for the question)
        std::function<bool()> SaveAsDialog;            // save-as asked for; true when saved
        std::function<bool()> InLesson;                // a lesson is running
        std::function<void()> ToAuthoring;             // leave the lesson for authoring
        std::function<void(const QString &)> ReportError; // a command failed (the error's text)
    };

    // What the context menu was opened on (for its entries, see PopupMenuSet).
    enum TPopupKind { pkNone, pkOne, pkMulti };

    explicit TUserAction(QObject *parent = nullptr);
    ~TUserAction() override;

    void SetContext(TContext aContext) { FContext = std::move(aContext); }

    // The command of that name (see the command table in the source); none
    // for an unknown name.
    QAction *Action(const QString &aName) const;
    // Every command, in table order.
    const std::vector<QAction *> &Actions() const { return FActions; }
    QString Category(const QString &aName) const;
    // What a command does once the dispatch rule lets it run (the program
    // wires these; a command without one is present but disabled). A name
    // that is not in the command table throws std::invalid_argument.
    void SetHandler(const QString &aName, std::function<void()> aHandler);
    // Runs a command as a menu or shortcut would (through the dispatch rule;
    // the hidden helpers of the context menu and the key commands are not
    // subject to it).
    void Trigger(const QString &aName);

    // The handler installed for a command; empty when none.
    std::function<void()> Handler(const QString &aName) const { return FHandlers.value(aName); }
    // Whether the command has a handler (only those are ever enabled).
    bool HasHandler(const QString &aName) const { return FHandlers.contains(aName); }

    // The authoring window's menu bar and the page's context menu. Entries
    // whose caption differs from the command's are entries of their own that
    // follow the command's enabled and checked state and fire it; the
    // context menu's entries are all of that kind, since it hides entries
    // without hiding the commands. PopupMenu also attaches the nine key
    // commands (arrows, Shift+arrows, Tab) to aParent, where they are active
    // while it or a child has the focus.
    void BuildMenuBar(QMenuBar *aBar);
    QMenu *PopupMenu(QWidget *aParent);
    // Makes the shortcuts of every command (but the arrow keys) work in
    // aWindow, also of those that no menu of the window shows.
    void AddShortcutsTo(QWidget *aWindow);
    // Run when a menu of the menu bar or the context menu is about to open
    // (the program prepares the entries there).
    std::function<void()> OnMenuOpening;
    // The context menu's entries for what it was opened on: every entry
    // shown, then some hidden; the cut, copy, delete and lock commands
    // enabled and the lock checked as the object's lock says (for a multiple
    // selection aLocked: more than one object, all of them locked).
    void PopupMenuSet(TPopupKind aKind, bool aLocked, bool aInUserEditor);
    // The entry of the last context menu with that caption.
    QAction *PopupEntry(const QString &aCaption) const { return FPopupEntries.value(aCaption); }
    // The context menu opens by itself only while this is on.
    void SetAutoPopup(bool aValue) { FAutoPopup = aValue; }
    bool AutoPopup() const { return FAutoPopup; }
    // The arrow and Tab commands run only while enabled (the text editor
    // switches them off while it is open).
    void SetArrowKeyEnabled(bool aValue);
    // Puts the page into PageSelect's data and runs PageSelect.
    void GotoPage(int aPage);

    // ---- the modified state ----
    // True when the history holds a step or a change it does not record was made.
    bool CloseDlgRequest() const;
    void SetCloseDlgRequest(bool aValue) { FCloseDlgRequest = aValue; }
    // The flag alone (changes the history does not record).
    bool CloseDlgFlag() const { return FCloseDlgRequest; }
    // Empties the history and clears the flag.
    void ClearUndo();
    // The question before the book is given up; true: go on.
    bool CloseDlg(bool aDlg);
    // "  終わりますか": true for "はい".
    bool CloseQuery();
    // Shows the close question (no message: the file question); the answer.
    // Tests replace it.
    std::function<int(const QString &aMessage)> AskClose;

    // The mediator of the window in front (the empty one before any).
    void SetBtnMediator(TButtonMediator *aMediator);
    TButtonMediator *BtnMediator() const { return FBtnMediator; }
    // The button the command is being fired from (none for menus and keys).
    // A tool button marks its command while firing it, so this is needed
    // only for buttons of another kind.
    void SetFiringButton(QObject *aButton) { FFiringButton = aButton; }
    // While a command runs: the tool button it was fired from, or none.
    QObject *FiringButton() const { return FRunningButton; }
    // Whether a tool command (rotate, link, paint, dropper, snapping) is on:
    // fired from its button, when that button is down; else its check mark,
    // and its button is put down or up to match.
    bool ToolCommandOn(QAction *aAction);
    // A window's mediator goes away: it is no longer current nor saved.
    void ForgetMediator(TButtonMediator *aMediator);

private:
    // The dispatch rule: whether the command's own handler may run.
    bool Dispatch(QAction *aAction);
    void Run(QAction *aAction);
    void OnTriggered(QAction *aAction);
    void Make();
    bool Allowed(const QAction *aAction) const;
    void Enable(const QString &aName, bool aValue);
    QAction *MenuEntry(QAction *aCommand, const QString &aCaption, QObject *aParent);
    QAction *AddEntry(QMenu *aMenu, const char *aName, const char16_t *aCaption = nullptr);
    void SetMenuBarsEnabled(bool aValue);

    TContext FContext;
    std::vector<QAction *> FActions;
    QHash<QString, QAction *> FByName;
    QHash<QString, QString> FCategory;
    QHash<QString, std::function<void()>> FHandlers;
    bool FCloseDlgRequest = false;
    TButtonMediator *FBtnMediator = nullptr;
    TButtonMediator *FSaveMediator = nullptr;
    std::unique_ptr<TButtonMediator> FDummyMediator;
    QObject *FFiringButton = nullptr;
    QPointer<QObject> FRunningButton;
    QHash<const QAction *, unsigned> FFlags;
    QHash<QString, QPointer<QAction>> FPopupEntries;
    std::vector<QPointer<QMenuBar>> FMenuBars;
    bool FAutoPopup = true;
    bool FArrowKeyEnabled = true;
};

} // namespace mirtas
