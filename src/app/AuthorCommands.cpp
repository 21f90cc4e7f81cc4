/*
 * Carries out the author window's commands on the open book: new, open, save, save-as and tablet
 * save, quit, dropped files, page moves and edits, page size and undo. Each command works through
 * the services bundle FS and then calls whichever of the PageChanged, BookChanged and ClearUndo
 * callbacks are set. Open records a file that loaded with damage, so that saving over it later
 * asks first, and SaveAs drops that record once the file has been written. Wire stores the form
 * and palette and binds the command names to these methods and to handler calls.
 */
#include "app/AuthorCommands.h"

#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/ButtonMediator.h"
#include "app/CommandNames.h"
#include "app/FileAlertDlg.h"
#include "app/ObjectPalette.h"
#include "app/PageNoDlg.h"
#include "app/WinSizeForm.h"
#include "app/UserAction.h"
#include "interact/AuthorHandler.h"
#include "interact/AuthorStates.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/PaletteCategories.h"
#include "model/SysInfo.h"
#include "persist/LoadSave.h"
#include "persist/OpenFile.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPoint>
#include <QUrl>

#include <algorithm>

namespace mirtas {

namespace {

// The kinds of dropped files that become objects, by extension.
QString DroppedClass(const QString &aSuffix)
{
    // Compared upper-cased, so "png" and "PNG" give the same class. An unknown or empty suffix
    // returns an empty string, which DropFile takes to mean that no object is made.
    const QString s = aSuffix.toUpper();
    if (s == u"BMP" || s == u"ICN" || s == u"JPG" || s == u"JPEG" || s == u"EMF" || s == u"PNG")
        return names::Still.toString();
    if (s == u"SVG")
        return QStringLiteral("SVG");
    if (s == u"TXT")
        return names::TextEdit.toString();
    if (s == u"WAV" || s == u"MP3" || s == u"WMA" || s == u"SND")
        return names::Sound.toString();
    return {};
}

QString WithSuffix(const QString &aPath, const QString &aExt)
{
    const QFileInfo fi(aPath);
    // Only the last extension is replaced, because completeBaseName keeps everything before the
    // final dot: "a/b.v1.old" with ".x" gives "a/b.v1.x".
    return QDir(fi.path()).filePath(fi.completeBaseName() + aExt);
}

// Whether two names are one file (links and other spellings included).
bool SameFile(const QString &aA, const QString &aB)
{
    // An empty name never matches, so a cleared damaged-file record never adds a question to a
    // save.
    if (aA.isEmpty() || aB.isEmpty())
        return false;
    const QFileInfo a(aA), b(aB);
    // Canonical paths resolve links and relative parts but are empty for missing files, so
    // absolute paths are compared when either file is absent.
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

} // namespace

QString TAuthorCommands::DamageText(const QString &aFileName, const TBookLoadResult &aResult)
{
    QStringList where;
    // Page 0 is listed as the common page and the others by number. For damaged pages 0 and 3 this
    // gives two entries, and a lost warning with a negative page adds one more for the parts
    // outside pages.
    for (int page : aResult.damagedPages())
        where << (page == 0 ? QStringLiteral("共通ページ") : QString::number(page) + QStringLiteral("頁"));
    const auto outside = std::any_of(aResult.warnings.begin(), aResult.warnings.end(),
                                     [](const TLoadWarning &w) { return w.lost && w.page < 0; });
    if (outside)
        where << QStringLiteral("頁以外の部分");
    return aFileName + QStringLiteral(" には読めない部分がありました。\n読めなかったところは省いて開きました。\n\n")
           + QStringLiteral("読めなかったところ： ") + where.join(QStringLiteral("、"));
}

TAuthorCommands::TAuthorCommands(TServices aServices) : FS(aServices)
{
    // The default file chooser. The commands ask for names only through AskFileName and
    // AskOverwrite, which can be replaced.
    AskFileName = [this](TFileAsk aKind, const QString &aFilter, const QString &aStart) {
        QFileDialog dlg(FForm, QString(), aStart, aFilter);
        if (aKind == faOpen) {
            dlg.setFileMode(QFileDialog::ExistingFile);
        } else {
            // A name typed without an extension gets the book's, and the
            // dialog's overwrite question is about that final name.
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            const QString ext = aKind == faSaveAs ? FS.saveExt : FS.tabletExt;
            // The dialog wants the suffix without its dot, so ".abc" becomes "abc".
            dlg.setDefaultSuffix(ext.startsWith(u'.') ? ext.mid(1) : ext);
            // The tablet save asks with its own alert.
            if (aKind == faSaveTablet)
                dlg.setOption(QFileDialog::DontConfirmOverwrite);
        }
        // A cancelled dialog yields an empty string, and each caller treats that as cancel.
        return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
    };
    AskOverwrite = [this](const QString &aText) { return TFileAlertDlg::Ask(aText, FForm) == TFileAlertDlg::rOk; };
}

QString TAuthorCommands::WithDefaultExt(const QString &aPath, const QString &aExt)
{
    // Only a name with no suffix gets aExt: "lesson" gets aExt appended, while "lesson.txt" stays
    // as typed.
    return QFileInfo(aPath).suffix().isEmpty() ? aPath + aExt : aPath;
}

QString TAuthorCommands::TabletTarget(const QString &aPath) const
{
    // As the tablet writer names its file.
    return aPath.endsWith(FS.tabletExt, Qt::CaseInsensitive) ? aPath : aPath + FS.tabletExt;
}

bool TAuthorCommands::ConfirmReplace(const QString &aTyped, const QString &aFinal)
{
    // The question is needed only when an extension was added after the dialog, which had already
    // asked about the typed name. When nothing was added, or no file exists there, the save goes
    // ahead.
    if (aFinal == aTyped || !QFileInfo::exists(aFinal))
        return true;
    return AskOverwrite(QFileInfo(aFinal).fileName() + QStringLiteral(" は\n\r既に存在します。上書きしますか？"));
}

// ---- file ----

void TAuthorCommands::NewFile()
{
    // A false result leaves the current book and every field here untouched.
    if (!FS.actions.CloseDlg(true))
        return;
    TAuthorBook &book = FS.ctx.AuthorBook();
    FS.handler.ClearActive();
    FS.handler.CreateNormalEvent();
    if (ClearUndo)
        ClearUndo();
    FS.actions.SetCloseDlgRequest(false);
    // Read before CloseBook, so stored media are cleared only when a book that had pages was
    // closed.
    const bool hadPages = book.PageCount() > 0;
    book.CloseBook();
    if (hadPages && FS.clearMedia)
        FS.clearMedia();
    // An invalid configured size falls back to 800 by 600.
    const QSize size = FS.pageSize.isValid() ? FS.pageSize : QSize(800, 600);
    book.WinWidth = size.width();
    book.WinHeight = size.height();
    const QString name = QStringLiteral("New File");
    const QString path = QDir(FS.dataFolder).filePath(name + FS.saveExt);
    book.NewPageCreate(path);
    book.DocName = name;
    FS.ctx.SysInfo().FileName = path;
    // The new book has a path in the data folder, but OpenFileName is cleared, so FileSave goes to
    // Save As instead of writing there.
    OpenFileName.clear();
    FDamagedFile.clear();
    if (PageChanged)
        PageChanged();
    if (BookChanged)
        BookChanged();
    // A window already up shows the figures again.
    if (FForm && FForm->isVisible() && FPalette)
        FS.actions.Trigger(cmd::FigureObjs);
}

bool TAuthorCommands::Open(const QString &aPath)
{
    TOpenFile open(FS.files, FS.messages, FS.bookExts, FS.tabletExt);
    TAuthorBook &book = FS.ctx.AuthorBook();
    FS.handler.ClearActive();
    FS.handler.CreateNormalEvent();
    const TBookLoadResult result = open.Open(book, aPath);
    if (!result.ok)
        return false; // the book that was open stays, nothing lost
    FDamagedFile.clear();
    if (result.damaged()) {
        // The teacher learns what was lost before working on, and the
        // file it came from is not replaced without a question.
        FDamagedFile = QFileInfo(aPath).absoluteFilePath();
        FS.messages.show(TMsgKind::Warning, DamageText(QFileInfo(aPath).fileName(), result), TMsgButtons::Ok);
    }
    // Page 0 is the common page, so a book with content pages opens on page 1, and a book with one
    // page stays on page 0.
    book.SetPage(book.PageCount() > 1 ? 1 : 0);
    FS.ctx.SysInfo().FileName = aPath;
    OpenFileName = aPath;
    if (ClearUndo)
        ClearUndo();
    // The book just loaded needs no question on close until it is changed.
    FS.actions.SetCloseDlgRequest(false);
    if (PageChanged)
        PageChanged();
    if (BookChanged)
        BookChanged();
    return true;
}

void TAuthorCommands::FileOpen()
{
    // A changed book is saved or given up first; a cancelled question or a
    // cancelled save keeps it and shows no dialog.
    if (!FS.actions.CloseDlg(true))
        return;
    QStringList patterns;
    for (const QString &ext : FS.bookExts)
        patterns << QStringLiteral("*") + ext;
    // With title T and book extensions ".a" and ".b", the filter reads "T (*.a *.b)".
    const QString filter = FS.openTitle + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
    const QString path = AskFileName(faOpen, filter, FS.dataFolder);
    if (!path.isEmpty())
        Open(path);
}

bool TAuthorCommands::FileSave()
{
    bool saved;
    // A name that was loaded or saved and still exists is saved in place; otherwise the user picks
    // a name.
    if (!OpenFileName.isEmpty() && QFileInfo::exists(OpenFileName))
        saved = SaveAs(OpenFileName);
    else
        saved = FileSaveAs();
    // The mediator's state is cleared whether or not the save succeeded.
    if (FForm)
        FForm->Mediator().ClearState(false);
    return saved;
}

bool TAuthorCommands::FileSaveAs()
{
    const QString filter = FS.saveTitle + QStringLiteral("(*") + FS.saveExt + QStringLiteral(")");
    // Starts from the open file's name with the save extension, or from the data folder for a book
    // that was never saved.
    const QString start = OpenFileName.isEmpty() ? FS.dataFolder : WithSuffix(OpenFileName, FS.saveExt);
    const QString typed = AskFileName(faSaveAs, filter, start);
    if (typed.isEmpty())
        return false;
    const QString path = WithDefaultExt(typed, FS.saveExt);
    // A refused overwrite returns false before anything is written.
    return ConfirmReplace(typed, path) && SaveAs(path);
}

bool TAuthorCommands::SaveAs(const QString &aPath)
{
    FS.handler.ClearActive();
    FS.handler.CreateNormalEvent();
    const QFileInfo fi(aPath);
    // The suffix is compared with its dot and with letter case, so "x.ABC" counts as another
    // extension when saveExt is ".abc".
    const bool otherExt = QStringLiteral(".") + fi.suffix() != FS.saveExt;
    const bool existed = fi.exists();
    // Only an existing file of another format is asked about here. A name with the save extension
    // was confirmed by the dialog or is the open file being saved in place.
    if (otherExt && existed) {
        const QString text = QStringLiteral("新しいファイル形式の \n\r") + fi.fileName()
                             + QStringLiteral(" は\n\r既に存在します。上書きしますか？");
        if (!AskOverwrite(text))
            return false;
    }
    // Writing over the file that opened with damage needs an explicit Yes, because the parts left
    // out on load would be lost.
    if (!FDamagedFile.isEmpty() && SameFile(FDamagedFile, aPath)
        && FS.messages.show(TMsgKind::Question,
                            fi.fileName() + QStringLiteral(" は読めない部分を省いて開いた教材です。\n"
                                                           "元のファイルを置き換えると、省いた部分はもどりません。\n"
                                                           "置き換えますか？"),
                            TMsgButtons::YesNo)
               != TMsgAnswer::Yes)
        return false;
    TAuthorBook &book = FS.ctx.AuthorBook();
    const QString oldDoc = book.DocName;
    // The document name becomes the target's base name before writing, and it is put back if the
    // write fails.
    book.DocName = fi.completeBaseName();
    if (!FS.files.SaveToFile(book, aPath)) {
        // Nothing changes: the book stays modified under its old name.
        book.DocName = oldDoc;
        return false;
    }
    // The new-format notice appears only when a file with a non-save extension was newly created.
    if (otherExt && !existed)
        FS.messages.inform(QStringLiteral("新しいファイル形式で保存しました。\r\n") + fi.fileName()
                           + QStringLiteral("\r\nファイルメニューでは青色で表示されます。"));
    // The damaged original has now been replaced, so its record goes and later saves ask nothing
    // more.
    if (SameFile(FDamagedFile, aPath))
        FDamagedFile.clear();
    FS.ctx.SysInfo().FileName = aPath;
    OpenFileName = aPath;
    // A successful save leaves no question pending on close.
    FS.actions.SetCloseDlgRequest(false);
    if (ClearUndo)
        ClearUndo();
    if (PageChanged)
        PageChanged();
    return true;
}

bool TAuthorCommands::SaveTablet(const QString &aPath)
{
    FS.handler.ClearActive();
    FS.handler.CreateNormalEvent();
    // The question is about the file that will be written.
    const QFileInfo fi(TabletTarget(aPath));
    // Always asked before an existing file is replaced: the tablet dialog
    // has no overwrite question of its own.
    if (fi.exists()) {
        const QString text = QStringLiteral("タブレット用ファイル形式の \n\r") + fi.fileName()
                             + QStringLiteral(" は\n\r既に存在します。上書きしますか？");
        if (!AskOverwrite(text))
            return false;
    }
    // Written to the resolved target, the same path the overwrite question named.
    if (!FS.files.SaveTablet(FS.ctx.AuthorBook(), fi.filePath(), FS.tabletExt))
        return false;
    if (!fi.exists() || !OpenFileName.endsWith(FS.tabletExt))
        FS.messages.inform(QStringLiteral("タブレット用ファイル形式で保存しました。\r\n") + fi.fileName());
    // Unlike SaveAs, OpenFileName, the document name and the damaged-file record are kept, so a
    // later FileSave still writes the book's own file.
    FS.actions.SetCloseDlgRequest(false);
    if (ClearUndo)
        ClearUndo();
    if (PageChanged)
        PageChanged();
    return true;
}

void TAuthorCommands::Quit()
{
    // The interaction mode is reset even when the close is then cancelled.
    FS.handler.CreateNormalEvent();
    if (!FS.actions.CloseDlg(true))
        return;
    if (QuitProgram)
        QuitProgram();
}

void TAuthorCommands::DropFile(const QString &aPath, const QPoint &aAt)
{
    if (aPath.isEmpty())
        return;
    const QFileInfo fi(aPath);
    const QString cls = DroppedClass(fi.suffix());
    // A suffix that makes objects, with its class registered, becomes a new object; anything else
    // is tried as a book file.
    if (!cls.isEmpty() && !FS.ctx.MakeInfo().GetInfo(cls).IsEmpty()) {
        TSysInfo &sys = FS.ctx.SysInfo();
        sys.SelectObj = cls;
        sys.SelectedFile = aPath;
        // The selection pair in SysInfo is filled before the object is requested, the same pair
        // the palette's OnChoose sets before it creates an object.
        if (TCommonObj *obj = FS.handler.RequestNewObj ? FS.handler.RequestNewObj() : nullptr) {
            const TRealPoint c = obj->BCenter();
            obj->Move(TRealPoint(aAt.x() - c.rx, aAt.y() - c.ry));
            if (obj->Maker())
                obj->Maker()->ReMake(nullptr);
            FS.handler.SetActiveObj(obj);
        }
        // An object file never goes on to the book checks, even when no object was created.
        return;
    }
    if (!fi.exists()) {
        FS.messages.error(QStringLiteral("ファイルがありません：") + aPath);
        return;
    }
    const QString suffix = QStringLiteral(".") + fi.suffix();
    // The tablet extension and each book extension are compared with the dot and without regard to
    // letter case.
    bool book = suffix.compare(FS.tabletExt, Qt::CaseInsensitive) == 0;
    for (const QString &ext : FS.bookExts)
        book = book || suffix.compare(ext, Qt::CaseInsensitive) == 0;
    if (!book) {
        FS.messages.error(fi.fileName() + QStringLiteral(" は開けません。"));
        return;
    }
    // As with the menu's open, a cancelled close leaves the dropped file unopened.
    if (FS.actions.CloseDlg(true))
        Open(aPath);
}

void TAuthorCommands::OpenHolder()
{
    // Prefers the opened file, then SysInfo's file name, then the data folder.
    const QString name = OpenFileName.isEmpty() ? FS.ctx.SysInfo().FileName : OpenFileName;
    const QString folder = name.isEmpty() ? FS.dataFolder : QFileInfo(name).absolutePath();
    // The folder only, handed to the desktop: never a shell command line.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// ---- pages ----

void TAuthorCommands::GotoPage(int aNo)
{
    TAuthorBook &book = FS.ctx.AuthorBook();
    // An out-of-range number or the current page returns early, so the selection is not cleared
    // for nothing.
    if (aNo < 0 || aNo >= book.PageCount() || aNo == book.GetPage())
        return;
    FS.handler.ClearActive();
    book.SetPage(aNo);
    if (FForm)
        FForm->Mediator().ClearState(false);
    if (PageChanged)
        PageChanged();
}

void TAuthorCommands::AddPage()
{
    FS.handler.ClearActive();
    FS.ctx.AuthorBook().AddPage();
    // Adding a page marks the book as changed for the close question.
    FS.actions.SetCloseDlgRequest(true);
    if (FForm)
        FForm->Mediator().ClearState(false);
    if (PageChanged)
        PageChanged();
}

void TAuthorCommands::PrePage()
{
    const int page = FS.ctx.AuthorBook().GetPage();
    // Stops at page 1, so Previous never steps onto the common page 0.
    if (page >= 2)
        GotoPage(page - 1);
}

// GotoPage ignores a number past the last page, so Next on the last page does nothing.
void TAuthorCommands::NextPage() { GotoPage(FS.ctx.AuthorBook().GetPage() + 1); }

void TAuthorCommands::CommonPage()
{
    if (FS.ctx.AuthorBook().GetPage() > 0)
        GotoPage(0);
}

bool TAuthorCommands::DeletePage()
{
    TAuthorBook &book = FS.ctx.AuthorBook();
    const int page = book.GetPage();
    // The common page 0 is never deleted.
    if (page <= 0)
        return false;
    const QString question = QString::number(page) + QStringLiteral("頁を削除します。");
    // Without an AskClose callback, the deletion is refused.
    if (!FS.actions.AskClose || FS.actions.AskClose(question) != TUserAction::caYes)
        return false;
    FS.handler.ClearActive();
    // The page is closed in SysInfo before the book removes it.
    FS.ctx.SysInfo().ClosePage();
    book.RemovePage(page);
    // The history goes (its records may name the page's objects); the book
    // stays modified.
    if (ClearUndo)
        ClearUndo();
    FS.actions.SetCloseDlgRequest(true);
    if (FForm)
        FForm->Mediator().ClearState(false);
    if (PageChanged)
        PageChanged();
    return true;
}

bool TAuthorCommands::SetPageSize(int aWidth, int aHeight)
{
    // Each side must lie within 1 to 5000; for example, 0 by 600 returns false.
    if (aWidth < 1 || aWidth > 5000 || aHeight < 1 || aHeight > 5000)
        return false;
    TAuthorBook &book = FS.ctx.AuthorBook();
    // An unchanged size returns true without marking the book modified.
    if (book.WinWidth == aWidth && book.WinHeight == aHeight)
        return true;
    book.WinWidth = aWidth;
    book.WinHeight = aHeight;
    // Every page takes the new size, as new pages do.
    const QRect bounds(0, 0, aWidth, aHeight);
    book.SetBoundsRect(bounds);
    for (int i = 0; i < book.PageCount(); ++i)
        book.Pages(i)->SetBoundsRect(bounds);
    FS.actions.SetCloseDlgRequest(true);
    if (PageChanged)
        PageChanged();
    return true;
}

void TAuthorCommands::PageNoDialog()
{
    TAuthorBook &book = FS.ctx.AuthorBook();
    const int last = book.PageCount() - 1;
    // With only the common page there is nothing to choose.
    if (last < 1)
        return;
    // Starts at the current page, or at 1 when the common page is shown; only a result of 1 or
    // more moves.
    const int chosen = TPageNoDlg::Ask(std::max(1, book.GetPage()), last, FForm);
    if (chosen >= 1)
        GotoPage(chosen);
}

void TAuthorCommands::WinSizeDialog()
{
    TWinSizeForm::THooks hooks;
    hooks.PageSize = [this] {
        const TAuthorBook &book = FS.ctx.AuthorBook();
        return QSize(book.WinWidth, book.WinHeight);
    };
    hooks.WindowBounds = [this] { return FForm ? FForm->geometry() : QRect(); };
    // An out-of-range size is refused here without any message.
    hooks.SetPageSize = [this](const QSize &aSize) { SetPageSize(aSize.width(), aSize.height()); };
    hooks.RestoreBounds = [this](const QRect &aRect) {
        if (FForm && aRect.isValid())
            FForm->setGeometry(aRect);
    };
    // A cancelled dialog leaves the book as modified as it was before.
    const bool modified = FS.actions.CloseDlgFlag();
    // The flag was read before the dialog because its SetPageSize hook marks the book modified
    // while the dialog is open.
    if (TWinSizeForm::Ask(std::move(hooks), FForm) == TWinSizeForm::rCancel)
        FS.actions.SetCloseDlgRequest(modified);
}

// ---- edit ----

void TAuthorCommands::Undo()
{
    if (!UndoStep)
        return;
    FS.handler.ClearActive();
    FS.handler.CreateNormalEvent();
    // Returns the object the step brought back, or null.
    TCommonObj *result = UndoStep();
    // The window follows first (a page refresh drops the selection), then
    // what the step brought back is selected.
    if (PageChanged)
        PageChanged();
    // Only an object that has a parent is selected again.
    if (result && result->Parent())
        FS.handler.CreateEvent(&TAuthorObjEvent::ClassInfo(), result);
}

} // namespace mirtas

namespace mirtas {

void TAuthorCommands::Wire(TAuthorForm *aForm, TObjectPalette *aPalette)
{
    // FForm is checked before each use, and the palette handlers are registered only when a
    // palette is given.
    FForm = aForm;
    FPalette = aPalette;
    TUserAction &a = FS.actions;
    TAuthorHandler &h = FS.handler;
    // Whether a tool command is on: its button decides when it was pressed,
    // else the check mark, and the button goes down or up to match, so a
    // tool chosen from the menu lasts as one chosen by its button.
    auto checked = [&a](const char *aName) {
        QAction *act = a.Action(QString::fromLatin1(aName));
        return act && a.ToolCommandOn(act);
    };

    // File
    a.SetHandler(cmd::NewFile, [this] { NewFile(); });
    a.SetHandler(cmd::FileOpen, [this] { FileOpen(); });
    a.SetHandler(cmd::FileSave, [this] { FileSave(); });
    a.SetHandler(cmd::FileSaveAs1, [this] { FileSaveAs(); });
    a.SetHandler(cmd::FileSaveAs3, [this] {
        // The save dialog's own overwrite question is turned off for this kind, so SaveTablet asks
        // instead.
        const QString filter = FS.saveTitle + QStringLiteral("iPad(*") + FS.tabletExt + QStringLiteral(")");
        const QString path = AskFileName(faSaveTablet, filter, FS.dataFolder);
        if (!path.isEmpty())
            SaveTablet(path);
    });
    a.SetHandler(cmd::Quit, [this] { Quit(); });
    a.SetHandler(cmd::OpenHolder, [this] { OpenHolder(); });

    // Pages
    a.SetHandler(cmd::AddPage, [this] { AddPage(); });
    a.SetHandler(cmd::PrePage, [this] { PrePage(); });
    a.SetHandler(cmd::NextPage, [this] { NextPage(); });
    a.SetHandler(cmd::CommonPage, [this] { CommonPage(); });
    a.SetHandler(cmd::DeletePage, [this] { DeletePage(); });
    a.SetHandler(cmd::PageNo, [this] { PageNoDialog(); });
    a.SetHandler(cmd::WinSize, [this] { WinSizeDialog(); });

    // Edit
    a.SetHandler(cmd::EditUndo, [this] { Undo(); });
    a.SetHandler(cmd::ClearSelect, [&h] { h.ClearSelection(); });
    a.SetHandler(cmd::SelectAll, [&h] { h.SelectAll(); });
    a.SetHandler(cmd::ObjDelete, [&h] { h.DeleteSelection(); });
    // Refused during a multiple selection: the command and its button go back up.
    auto refused = [this, &a](const char *aName) {
        if (QAction *act = a.Action(QString::fromLatin1(aName))) {
            if (FForm)
                FForm->Mediator().SetState(act, false);
            act->setChecked(false);
        }
    };
    a.SetHandler(cmd::Spoit, [&h, checked, refused] {
        if (!h.SetSpoit(nullptr, checked(cmd::Spoit)))
            refused(cmd::Spoit);
    });
    a.SetHandler(cmd::Coating, [&h, checked, refused] {
        if (!h.SetCoating(nullptr, checked(cmd::Coating)))
            refused(cmd::Coating);
    });

    // Modes
    a.SetHandler(cmd::ObjLink, [&h, &a, checked] {
        h.SetLink(nullptr, checked(cmd::ObjLink));
        // The link check mark goes off when the handler did not end in link mode, keeping the menu
        // and the mode in step.
        if (QAction *link = a.Action(cmd::ObjLink); link && h.ObjMode() != omLink)
            link->setChecked(false);
    });
    a.SetHandler(cmd::Revesing, [&h] { h.Mirror(false); });
    a.SetHandler(cmd::TurnUpside, [&h] { h.Mirror(true); });
    a.SetHandler(cmd::GrabRotate, [&h, checked, refused] {
        if (!h.SetRotate(checked(cmd::GrabRotate)))
            refused(cmd::GrabRotate);
    });
    a.SetHandler(cmd::AdsorbMode, [&h, checked] { h.SetAdsorbMode(checked(cmd::AdsorbMode)); });

    // The palette
    if (aPalette) {
        // Selects the category, shows the palette and places it at the form's home rectangle.
        auto show = [this](const QString &aCategory) {
            FPalette->ObjectClass(aCategory);
            FPalette->show();
            if (FForm)
                FPalette->GoHomePosition(FForm->HomeRect());
        };
        a.SetHandler(cmd::FigureObjs, [show] { show(categories::Figures.toString()); });
        a.SetHandler(cmd::MathTools, [show] { show(categories::Tools.toString()); });
        a.SetHandler(cmd::TextObjs, [show] { show(categories::Text.toString()); });
        a.SetHandler(cmd::FunctionObjs, [show] { show(categories::Functions.toString()); });
        a.SetHandler(cmd::ObjectWindow, [this] {
            FPalette->show();
            if (FForm)
                FPalette->GoHomePosition(FForm->HomeRect());
        });
        aPalette->OnChoose = [this](const QString &aName, const QString &aFile) {
            TSysInfo &sys = FS.ctx.SysInfo();
            sys.SelectObj = aName;
            sys.SelectedFile = aFile;
            // The create event starts after the selection is stored, and then focus returns to the
            // form's surface.
            FS.handler.CreateEvent(nullptr, omCreate);
            if (FForm)
                FForm->Surface()->setFocus();
        };
    }
}

} // namespace mirtas
