// The file and page commands of the program as built: nothing a teacher did
// is given up without a question, names typed without an extension still
// make books that open again, and a book that loaded with damage is shown
// as such and not written over unasked.
#include "app/AuthorCommands.h"
#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/FileAlertDlg.h"
#include "app/ObjectPalette.h"
#include "app/Program.h"
#include "app/ProgramFixture.h"
#include "app/UserAction.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "persist/BookSamples.h"
#include "persist/LoadSave.h"
#include "platform/Cp932.h"
#include "stream/MetaStream.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

struct FileCommandsTest : ::testing::Test {
    QTemporaryDir root;
    TScriptedMessages messages;
    std::unique_ptr<TProgram> program;
    QStringList dialogs;  // the file dialogs shown, by kind
    QString answer;       // what the next file dialog answers

    TFolderInputs inputs() const { return test::folderInputs(root); }
    void start(QStringList aArgs = {QStringLiteral("--no-splash")})
    {
        program = std::make_unique<TProgram>(inputs(), aArgs, &messages);
        program->start();
        program->commands().AskFileName = [this](TAuthorCommands::TFileAsk aKind, const QString &, const QString &) {
            dialogs << (aKind == TAuthorCommands::faOpen ? QStringLiteral("open") : QStringLiteral("save"));
            return answer;
        };
    }
    TAuthorBook &book() const { return program->context().AuthorBook(); }
    QString path(const char *aName) const { return root.filePath(QString::fromUtf8(aName)); }
    void trigger(const char *aName) { program->actions().Trigger(QString::fromLatin1(aName)); }
    // A book of aPages pages written by another copy of the program.
    QString writeBook(const char *aName, int aPages)
    {
        test::TSampleWorld world;
        test::fillSampleBook(world.ctx->AuthorBook(), aPages, 0);
        TLoadSave files({world.messages, nullptr, nullptr, &world.ctx->SysInfo()});
        EXPECT_TRUE(files.SaveToFile(world.ctx->AuthorBook(), path(aName)));
        return path(aName);
    }
};

// Answers the modal dialog that comes up next by clicking its button.
void clickInNextDialog(const QString &aButton, QString *aSeenText = nullptr, QString *aSeenTitle = nullptr)
{
    QTimer::singleShot(0, [=] {
        QWidget *dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        if (aSeenTitle)
            *aSeenTitle = dlg->windowTitle();
        if (aSeenText)
            for (QLabel *l : dlg->findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    *aSeenText = l->text();
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            if (b->text() == aButton) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << aButton.toStdString();
    });
}

} // namespace

// Deleting a page is a change of its own: the history that goes with the
// page must not take the modified state with it.
TEST_F(FileCommandsTest, DeletingAPageLeavesTheBookModified)
{
    start();
    answer = path("two.kvm2");
    trigger("AddPage");
    trigger("FileSave");
    ASSERT_TRUE(QFileInfo::exists(answer));
    ASSERT_FALSE(program->actions().CloseDlgRequest());

    QStringList asked;
    program->actions().AskClose = [&](const QString &aText) {
        asked << aText;
        return int(TUserAction::caYes);
    };
    trigger("DeletePage");
    ASSERT_EQ(book().PageCount(), 2);
    EXPECT_TRUE(program->actions().CloseDlgRequest());
    // The next quit asks (and here saves) instead of losing the deletion.
    answer = path("one.kvm2");
    trigger("Quit");
    EXPECT_EQ(asked, (QStringList{QStringLiteral("2頁を削除します。"), QString()}));
    EXPECT_TRUE(QFileInfo::exists(answer));
}

// The open dialog comes only once the changed book is saved or given up.
TEST_F(FileCommandsTest, OpenAsksFirstAndAShownDialogOnlyAfterSavedOrGivenUp)
{
    const QString other = writeBook("other.kvm2", 3);
    struct Case {
        const char *name;
        int answer;
        const char *saveTo; // the save dialog's answer after "はい"
        bool dialogShown;
    };
    const Case cases[] = {
        {"cancel", TUserAction::caCancel, "", false},
        {"yes, save cancelled", TUserAction::caYes, "", false},
        {"yes and saved", TUserAction::caYes, "saved.kvm2", true},
        {"no", TUserAction::caNo, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        start();
        trigger("AddPage");
        program->actions().AskClose = [&](const QString &) { return c.answer; };
        program->commands().AskFileName = [&](TAuthorCommands::TFileAsk aKind, const QString &, const QString &) {
            dialogs << (aKind == TAuthorCommands::faOpen ? QStringLiteral("open") : QStringLiteral("save"));
            if (aKind != TAuthorCommands::faOpen)
                return *c.saveTo ? path(c.saveTo) : QString();
            return other;
        };
        trigger("FileOpen");
        EXPECT_EQ(dialogs.contains(QStringLiteral("open")), c.dialogShown);
        // The unsaved work is there until it was saved or given up.
        EXPECT_EQ(book().PageCount(), c.dialogShown ? 4 : 3);
    }
}

// A name typed without an extension gets the book's; the question about
// replacing a file is asked about the file that is really written.
TEST_F(FileCommandsTest, NamesWithoutAnExtensionGetTheBooksAndAreAskedAbout)
{
    start();
    QStringList alerts;
    bool replace = false;
    program->commands().AskOverwrite = [&](const QString &aText) {
        alerts << aText;
        return replace;
    };
    answer = path("算数");
    trigger("FileSaveAs1");
    const QString saved = path("算数.kvm2");
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(QFileInfo::exists(answer));
    EXPECT_EQ(program->context().SysInfo().FileName, saved);
    EXPECT_TRUE(alerts.isEmpty());

    // The same name again: the file exists under its full name.
    const QByteArray before = [&] {
        QFile f(saved);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    trigger("AddPage");
    trigger("FileSaveAs1");
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("算数.kvm2 は")));
    QFile kept(saved);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    kept.close();

    // The tablet save: "x" writes "x.kvm3", and an existing "x.kvm3" is asked about.
    answer = path("tab");
    trigger("FileSaveAs3");
    EXPECT_TRUE(QFileInfo::exists(path("tab.kvm3")));
    EXPECT_EQ(alerts.size(), 1);
    trigger("FileSaveAs3");
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_TRUE(alerts[1].contains(QStringLiteral("tab.kvm3 は")));

    // The books written open again.
    TProgram again(inputs(), {saved}, &messages);
    again.start();
    EXPECT_EQ(again.context().AuthorBook().PageCount(), 2);
}

// The overwrite question is the file alert ("ファイル保存"), as the program shows it.
TEST_F(FileCommandsTest, TheOverwriteQuestionIsTheFileAlert)
{
    start();
    answer = path("tab.kvm3");
    trigger("FileSaveAs3");
    ASSERT_TRUE(QFileInfo::exists(answer));
    const QDateTime first = QFileInfo(answer).lastModified();
    QString text, title;
    clickInNextDialog(QStringLiteral("キャンセル"), &text, &title);
    trigger("FileSaveAs3");
    EXPECT_EQ(title, QStringLiteral("ファイル保存"));
    EXPECT_TRUE(text.contains(QStringLiteral("既に存在します。上書きしますか？"))) << text.toStdString();
    EXPECT_EQ(QFileInfo(answer).lastModified(), first);
}

// A book that loaded with damage: the teacher is told which pages, and its
// own file is not replaced without a question.
TEST_F(FileCommandsTest, ADamagedBookIsShownAndItsFileNotReplacedUnasked)
{
    const QString file = writeBook("壊れた.kvm2", 3);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Page 2's record claims more bytes than the file has.
    TMetaStream head(bytes);
    head.readString();
    head.readInt32(); // the main index: the page section is its third entry
    head.readInt32();
    const std::int32_t pagesAt = head.readInt32();
    head.seek(pagesAt);
    head.readInt32();
    head.readInt32();
    head.readInt32();
    const std::int32_t page2 = head.readInt32();
    const QByteArray huge("\x00\xff\xff\x7f", 4);
    bytes.replace(page2, 4, huge);
    f.seek(0);
    f.write(bytes);
    f.close();

    start();
    messages.clear();
    ASSERT_TRUE(program->openBook(file));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, TMsgKind::Warning);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("2頁"))) << messages.texts()[0].toStdString();

    // Saving over it is asked; "いいえ" keeps the file as it was.
    messages.clear();
    messages.script(TMsgAnswer::No);
    trigger("FileSave");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, TMsgKind::Question);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    // Saved under another name it is not asked, and the new file is whole.
    messages.clear();
    answer = path("直した.kvm2");
    trigger("FileSaveAs1");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(QFileInfo::exists(answer));
}

// A new book: the settings' page size, the palette's figures, no media of
// the book before; a larger book fits the window again.
TEST_F(FileCommandsTest, NewBookAndOpenFollowTheSettingsAndThePage)
{
    QDir().mkpath(root.filePath(QStringLiteral("bin")));
    QFile ini(root.filePath(QStringLiteral("bin/mirtas.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(cp932::encode(QStringLiteral("[スタイル]\r\nウィンド幅=960\r\nウィンド高=720\r\n")));
    ini.close();
    start();
    program->window()->show();
    EXPECT_EQ(QSize(book().WinWidth, book().WinHeight), QSize(960, 720));
    program->palette()->ObjectClass(QStringLiteral("教具"));
    trigger("NewFile");
    EXPECT_EQ(QSize(book().WinWidth, book().WinHeight), QSize(960, 720));
    EXPECT_EQ(program->palette()->CurrentCategory(), QStringLiteral("図形"));

    // A new page size reaches the pages there are; a cancelled page-size
    // dialog leaves the book as it was.
    ASSERT_TRUE(program->commands().SetPageSize(1000, 700));
    EXPECT_EQ(book().Pages(1)->BoundsRect(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(book().Pages(0)->BoundsRect(), QRect(0, 0, 1000, 700));
    program->commands().ClearUndo();
    QTimer::singleShot(0, [] {
        QWidget *dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        // 800 x 600, applied, then the dialog cancelled.
        dlg->findChildren<QRadioButton *>().value(0)->click();
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("適用"))
                b->click();
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("キャンセル"))
                b->click();
    });
    trigger("WinSize");
    EXPECT_FALSE(program->actions().CloseDlgRequest());
    EXPECT_EQ(QSize(book().WinWidth, book().WinHeight), QSize(1000, 700));

    // A book with a larger page: the window grows to show it (within the screen).
    program->window()->resize(TAuthorForm::kMinWidth, TAuthorForm::kMinHeight);
    const QSize small = program->window()->size();
    const QString big = [&] {
        test::TSampleWorld world;
        test::fillSampleBook(world.ctx->AuthorBook(), 1, 0);
        world.ctx->AuthorBook().WinWidth = 1100;
        world.ctx->AuthorBook().WinHeight = 800;
        TLoadSave files({world.messages, nullptr, nullptr, &world.ctx->SysInfo()});
        EXPECT_TRUE(files.SaveToFile(world.ctx->AuthorBook(), path("big.kvm2")));
        return path("big.kvm2");
    }();
    ASSERT_TRUE(program->openBook(big));
    const QSize grown = program->window()->size();
    EXPECT_TRUE(grown.width() > small.width() || grown.height() > small.height());
}
