#pragma once
// The desktop program from start to end: what start-up builds, in order,
// and what lives for the whole run.
#include "app/DialogMessages.h"
#include "interact/ClassBehaviours.h"
#include "platform/BuiltInDefaults.h"
#include "platform/Folders.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Clock.h"
#include "persist/LoadSave.h"
#include "persist/PictureLists.h"
#include "persist/TempFiles.h"
#include "lesson/PenSpec.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class QMenu;
class QTranslator;

namespace mirtas {

class TAbUndo;
class TColorPicker;
class TExecForm;
class TExecHandler;
class TExUndo;
class TGxPicButton;
class TLessonPaletteRequest;
class TMetaBook;
class TModeSwitch;
class TMediaServices;
class TMediaFiles;
class ISoundDevice;
class TPictureStores;
class TPenSelctor;
class TSpriteList;
class IScheduler;
class TPageControl;
class TTextEditHost;
class TCommonObj;
class TAppContext;
class TAuthorCommands;
class TAuthorForm;
class TAuthorHandler;
class TBaseForm;
class TObjectPalette;
class TOpening;
class TPaletteRequest;
class TPropertyForm;
class TUserAction;

class TProgram {
public:
    // messages: where the teacher's messages go (tests pass a scripted
    // service); by default, message boxes.
    TProgram(const TFolderInputs &inputs, QStringList arguments, IMessageService *messages = nullptr);
    ~TProgram();

    // The device sounds play on (before start; by default Qt Multimedia's).
    void setSoundDevice(std::unique_ptr<ISoundDevice> aDevice);
    // Runs the start-up order; the caller then runs the event loop.
    // "--no-splash" among the arguments leaves the opening picture out;
    // "--exit-when-shown" quits once the window is up (for measuring start-up).
    void start();

    const TFolders &folders() const { return FFolders; }
    const TSettings &settings() const { return FSettings; }
    TAuthorForm *window() const { return FForm.get(); }
    TAppContext &context() const { return *FContext; }
    TAuthorHandler *handler() const { return FHandler.get(); }
    TUserAction &actions() const { return *FActions; }
    TAuthorCommands &commands() const { return *FCommands; }
    TObjectPalette *palette() const { return FPalette.get(); }
    TPropertyForm *propertyBox() const { return FPropertyForm; }
    TAbUndo &undo() const { return *FUndo; }
    TMediaServices &media() const { return *FMedia; }
    // The text edit windows.
    TTextEditHost &textEdit() const { return *FTextEdit; }
    // What the classes offer the handler and the context menu.
    TClassBehaviours &behaviours() { return FBehaviours; }
    // Whether the program asked to end (quit, or the window closed).
    bool quitting() const { return FQuitting; }

    // Opens a book file into the authoring book; false (after a message) when
    // it was refused or could not be read, the book that was open kept.
    bool openBook(const QString &path);

    // ---- the lesson ----
    // The switch to a lesson (the 実行 command) and back (編集); false when
    // the switch failed (a message said why; the program stays in authoring).
    bool enterLesson();
    void leaveLesson();
    bool inLesson() const;
    TExecForm *lessonWindow() const { return FExecForm.get(); }
    TExecHandler *lessonHandler() const { return FExecHandler.get(); }
    TExUndo *lessonUndo() const { return FExUndo.get(); }
    TPenSelctor *penSelector() const;
    TColorPicker *colorPicker() const;
    // The book shown in the lesson window (the lesson book, or the save book
    // while a saved page is shown).
    TMetaBook *lessonBook() const;
    // The page of the lesson window as a picture, at the window's size.
    QImage lessonPagePicture() const;
    // Asks where the page picture goes (the suggested path given); empty:
    // not saved. By default the platform's save dialog; tests replace it.
    std::function<QString(const QString &aStart)> AskJpegFile;

private:
    void showMainWindow();
    // The window follows the book: page size, texts, snapping, history.
    void showCurrentPage();
    // The window's size for the page, within the screen.
    void fitWindow();
    // (ProgramCommands.cpp) What the commands and the window's panels do.
    void wireCommandModule();
    void wireWindowCommands();
    // (ProgramContextMenu.cpp) The context menu of the page: opened at a
    // page point, prepared for what it is opened on, with the entries of
    // that object's class.
    void popupContextMenu(int x, int y);
    void prepareContextMenu();
    void addClassEntries(QMenu &aMenu);
    TCommonObj *popupObject() const;
    // The palette's page list follows the book (when it is showing); the
    // pages in aRedraw get new thumbnails.
    void refreshPageList(const QList<int> &aRedraw);
    QImage pageThumb(int aPage);
    // (ProgramMedia.cpp) The stamp categories; a library stamp's picture.
    void wireMediaCommands();
    // (ProgramText.cpp) Editing text objects in their windows.
    void wireTextEditing();
    // The page's note aPanel (0 left, 1 bottom) in its memo panel.
    void paintMemoPanel(int aPanel, QPainter &aPainter);
    QImage stampIcon(const QString &aFile);
    // (ProgramLesson.cpp)
    void wireLessonCommands();
    void wireLessonWindowCommands();
    void buildLessonWindow();
    void placeLessonWindow();
    void closeLessonPalettes();
    void fitLessonPage(QSize aPanel);
    void showLessonPage();
    // Out of range: nothing. The current page is shown again only with aAgain.
    void gotoLessonPage(int aPage, bool aAgain = false);
    void moveLessonObject(int aDx, int aDy);
    void refreshLessonPageList();
    void showLessonPageList(bool aSaved);
    void showSavedPage(int aTag);
    void saveSavedPages();
    void resetLessonPage();
    QString lessonJpegName() const;
    bool savePageToJpeg();
    bool lessonToolButton(TGxPicButton *aButton);
    void lessonButtonReleased(TGxPicButton *aButton);
    void penCommand(const QString &aName);
    void toggleColorPicker();

    QStringList FArguments;
    TBuiltInDefaults FBuiltIn;
    TFolders FFolders;
    TSettings FSettings;
    TScreenScale FScreen;
    TDialogMessages FDialogs;
    IMessageService &FMessages;
    TSystemClock FClock;
    // What the lesson's timers tick on; it outlives the books.
    std::unique_ptr<IScheduler> FScheduler;
    // Qt's own dialogs (files, colours, printing) speak Japanese.
    std::unique_ptr<QTranslator> FQtTranslator;
    std::unique_ptr<TAppContext> FContext;
    TClassBehaviours FBehaviours;
    std::unique_ptr<TTempFileList> FTemp;
    std::unique_ptr<ISoundDevice> FSoundDevice; // given before start
    std::unique_ptr<TMediaFiles> FMediaFiles;
    std::unique_ptr<TMediaServices> FMedia;
    std::unique_ptr<TPictureStores> FPictureStores;
    std::unique_ptr<TTextEditHost> FTextEdit;
    std::unique_ptr<TLoadSave> FFiles;
    QPointer<TOpening> FSplash;
    std::unique_ptr<TUserAction> FActions;
    TBaseForm *FSurface = nullptr; // owned by the window
    TPropertyForm *FPropertyForm = nullptr; // owned by the window
    std::unique_ptr<TAuthorForm> FForm;
    std::unique_ptr<TObjectPalette> FPalette;
    std::unique_ptr<TAbUndo> FUndo;
    std::unique_ptr<TAuthorHandler> FHandler;
    std::unique_ptr<TPaletteRequest> FPaletteRequest;
    std::unique_ptr<TAuthorCommands> FCommands;
    std::unique_ptr<TModeSwitch> FModeSwitch;
    std::unique_ptr<TExecForm> FExecForm;
    TBaseForm *FExecSurface = nullptr; // owned by the lesson window
    std::unique_ptr<TSpriteList> FSprites;
    std::unique_ptr<TExecHandler> FExecHandler;
    std::unique_ptr<TLessonPaletteRequest> FLessonRequest;
    std::unique_ptr<TExUndo> FExUndo;
    // Page actions, page buttons and page-open events of the lesson running.
    std::unique_ptr<TPageControl> FPageControl;
    TPenSpec FDefaultPen; // red, 10 pixels, opaque
    QPointer<TPenSelctor> FPenSelector;
    QPointer<TColorPicker> FColorPicker;
    QRect FLessonRect;          // where the lesson window was last
    QString FJpegFolder;        // where page pictures went last
    QHash<QString, QImage> FStampIcons; // library stamps' palette pictures, by file
    bool FPageListSaved = false; // the palette lists the saved pages
    bool FQuitting = false;
    QPoint FPopupAt{-1, -1};           // where the context menu was asked for
    std::int64_t FPopupObjId = 0;      // the object it was opened on (by id)
    bool FShown = false;
    int FShownPage = -1;               // the page the window showed last
    bool FExitWhenShown = false;       // "--exit-when-shown": quit after the first show
};

} // namespace mirtas
