#pragma once
// What the authoring commands do: the file commands (new, open, save, save
// as, tablet save, quit, dropped files, open folder), the page commands,
// and the edit and mode commands that hand over to the authoring handler.
// The program makes one and wires it to the command module.
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QPoint;
class QWidget;

namespace mirtas {

class IMessageService;
class TAppContext;
class TAuthorForm;
class TAuthorHandler;
class TCommonObj;
class TLoadSave;
class TObjectPalette;
struct TBookLoadResult;
class TUserAction;

class TAuthorCommands {
public:
    // Where the file dialogs' answers come from (tests replace them).
    enum TFileAsk { faOpen, faSaveAs, faSaveTablet };
    struct TServices {
        TAppContext &ctx;
        TLoadSave &files;
        IMessageService &messages;
        TUserAction &actions;
        TAuthorHandler &handler;
        QString title;           // the application's title
        QStringList bookExts;    // the extensions a book may have (".kvm2", ...)
        QString saveExt;         // the extension of saved books
        QString tabletExt;       // the tablet format's extension
        QString openTitle;       // the open dialog's filter title
        QString saveTitle;       // the save dialog's filter title
        QString dataFolder;      // where new books go
        QSize pageSize;          // the page size of a new book (the settings')
        std::function<void()> clearMedia; // removes the book's temporary media files
    };

    explicit TAuthorCommands(TServices aServices);

    // Installs the handlers of every command that exists.
    void Wire(TAuthorForm *aForm, TObjectPalette *aPalette);

    // ---- file ----
    void NewFile();
    bool Open(const QString &aPath);
    void FileOpen();
    // Saves under the name in use, else asks for one; false when not saved.
    bool FileSave();
    bool FileSaveAs();
    bool SaveAs(const QString &aPath);
    bool SaveTablet(const QString &aPath);
    void Quit();
    // A file dropped on the window at a point of the page.
    void DropFile(const QString &aPath, const QPoint &aAt);
    void OpenHolder();

    // ---- pages ----
    void AddPage();
    void PrePage();
    void NextPage();
    void CommonPage();
    void GotoPage(int aNo);
    bool DeletePage();
    void PageNoDialog();
    void WinSizeDialog();
    // The page size of the book (1..5000 each way); false for a size refused.
    bool SetPageSize(int aWidth, int aHeight);

    // ---- edit ----
    void Undo();

    // The file name the open and save dialogs hold.
    QString OpenFileName;
    // File dialogs; by default the platform's.
    std::function<QString(TFileAsk, const QString &aFilter, const QString &aStart)> AskFileName;
    // The overwrite alert (TFileAlertDlg); true for "OK".
    std::function<bool(const QString &aText)> AskOverwrite;
    // The history (filled by the program).
    std::function<bool()> UndoNotEmpty;
    std::function<void()> ClearUndo;
    std::function<TCommonObj *()> UndoStep;
    // The page shown changed, or the book did: the window follows.
    std::function<void()> PageChanged;
    // Another book was opened or made: the window fits its page.
    std::function<void()> BookChanged;
    // The program ends.
    std::function<void()> QuitProgram;

    // The name a save dialog's answer stands for: the extension added when
    // none was typed.
    static QString WithDefaultExt(const QString &aPath, const QString &aExt);
    // What the teacher is told about a book that loaded with damage.
    static QString DamageText(const QString &aFileName, const TBookLoadResult &aResult);
    // The tablet file that saving to aPath writes.
    QString TabletTarget(const QString &aPath) const;

private:
    // Asks before a file that the save dialog did not ask about is replaced.
    bool ConfirmReplace(const QString &aTyped, const QString &aFinal);

    TServices FS;
    // The file the open book came from when it loaded with damage.
    QString FDamagedFile;
    TAuthorForm *FForm = nullptr;
    TObjectPalette *FPalette = nullptr;
};

} // namespace mirtas
