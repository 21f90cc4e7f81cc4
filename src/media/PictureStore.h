#pragma once
// The stamp store and the still-picture store: every object that shows a
// picture shares one copy of its bytes, kept under the picture's name with a
// use count that decides what a book file carries. The stores hand a book's
// pictures to the book-file writer and take them from the reader.
#include "media/MediaFile.h"
#include "media/Picture.h"
#include "model/ModelHooks.h"
#include "persist/PictureLists.h"

#include <QByteArray>
#include <QDir>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace mirtas {

class IMessageService;
class TMakeInfo2;
class TMetaBook;

// One picture of a store.
class TPictureEntry {
public:
    TPictureEntry(QString aName, QByteArray aBlock, QSize aSize = QSize());

    const QString &Name() const { return FName; }
    // The name without folders, as pictures are looked up.
    const QString &BareName() const { return FBare; }
    // The picture block as stored and carried (never rewritten by drawing).
    const QByteArray &Block() const { return FBlock; }
    // The picture's size: as stored, else as decoded.
    QSize Size() const;
    // The decoded picture, made once; none for a damaged one (Error says why).
    std::shared_ptr<const TPicture> Picture() const;
    QString Error() const { return FError; }
    TPictureKind Kind() const;

    int UseCount = 0;

private:
    QString FName;
    QString FBare;
    QByteArray FBlock;
    QSize FSize;
    mutable std::shared_ptr<const TPicture> FPicture;
    mutable bool FDecoded = false;
    mutable QString FError;
};

class TPictureStore {
public:
    // The entry of that name: the bare names are compared, without regard
    // to case ("a.png" finds "C:\pics\A.PNG", never "ba.png"); none.
    TPictureEntry *Find(const QString &aName) const;
    // Adds the entry unless one of its name is held; the entry kept.
    TPictureEntry *Add(std::unique_ptr<TPictureEntry> aEntry);
    void ClearUseCount();
    // One more use of the entry of that name; its count (0: no entry).
    int IncUseCount(const QString &aName);
    // Entries no object uses go.
    void PackImage();
    int UsedCount() const;
    void Clear() { FEntries.clear(); }
    void Remove(const TPictureEntry *aEntry);
    // aNew takes the place of aOld (which is handed back).
    std::unique_ptr<TPictureEntry> Replace(const TPictureEntry *aOld, std::unique_ptr<TPictureEntry> aNew);
    const std::vector<std::unique_ptr<TPictureEntry>> &Entries() const { return FEntries; }

private:
    std::vector<std::unique_ptr<TPictureEntry>> FEntries;
};

// The program's stamp library: the stamp folders of the program.
class TPictureLibrary {
public:
    // The picture that stands for a stamp whose picture cannot be found.
    static inline const QString kQuestion = QStringLiteral("question");

    explicit TPictureLibrary(QString aProgramDir = QString()) : FProgramDir(std::move(aProgramDir)) {}
    // The library file of a stamp's bare name in "Stamp" (then "PngStamp",
    // "SvgStamp"); empty when there is none. A name that is not bare is
    // refused.
    QString StampFile(const QString &aName) const;
    // The question-mark picture of the library; empty when it is missing.
    QString QuestionFile() const;
    // The library's stamps of a category (a folder of "Stamp"), every stamp
    // for "すべて": their files, by name.
    QStringList StampFiles(const QString &aCategory) const;
    static inline const QString kAll = QStringLiteral("すべて");
    QString StampDir() const;

private:
    QString FProgramDir;
};

// What the media objects reach through the maker context.
class TMediaServices : public IMediaServices, public IMediaFilesHost {
public:
    explicit TMediaServices(TPictureLibrary aLibrary = TPictureLibrary()) : Library(std::move(aLibrary)) {}
    // The sound files and player (none: no sound plays).
    TMediaFiles *MediaFiles() const override { return Files; }
    TMediaFiles *Files = nullptr;
    static TMediaServices *Of(const TMakeInfo2 &aInfo);

    // A stamp's picture: held, else from the library, else the question
    // mark under the stamp's own name (so a book written then carries it);
    // none (aError set) when even that is missing.
    TPictureEntry *StampEntry(const QString &aName, QString *aError = nullptr);
    // A still picture: held (by its bare name), else, when aFile names a
    // file the teacher chose, read from that file. A name that came from a
    // book is never opened as a path.
    TPictureEntry *StillEntry(const QString &aName, QString *aError = nullptr);
    TPictureEntry *StillFromFile(const QString &aFile, QString *aError = nullptr);
    // A picture from the clipboard, under a name of its own ("ClipBoard_" +
    // date and time + ".bmp"); the same picture again keeps its name.
    TPictureEntry *StillFromImage(const QImage &aImage, const QString &aName);

    TPictureStore Stamps;
    TPictureStore Stills;
    TPictureLibrary Library;
    // Where a picture that cannot be read is reported (none: not said).
    IMessageService *Messages = nullptr;
};

// The stores as the book file sees them.
class TPictureStores final : public IPictureStores {
public:
    explicit TPictureStores(TMediaServices &aMedia) : FMedia(aMedia) {}
    TBookPictures PicturesToSave(const TMetaBook &aBook, bool aKeepUnused, const QString &aFileName) override;
    void BeginLoad(TBookPictures aPictures) override;
    void EndLoad(bool aAccepted) override;

    // The tablet format's name of a still picture: ".emf" becomes ".png"
    // (and ".png" ".emf"), the bare name only; other names unchanged.
    static QString TabletName(const QString &aName);
    // A metafile as a PNG picture block, pure white made transparent.
    static QByteArray TabletPng(const TPictureEntry &aEntry);

private:
    struct TReplaced {
        TPictureStore *Store;
        const TPictureEntry *Loaded;
        std::unique_ptr<TPictureEntry> Old;
    };
    TMediaServices &FMedia;
    std::vector<std::pair<TPictureStore *, const TPictureEntry *>> FLoading; // added by the book being read
    std::vector<TReplaced> FReplaced; // entries of the same name it displaced
};

// The bare name of a stored picture name (folders of any system dropped);
// empty when the name is not a usable name.
QString PictureName(const QString &aStored);

} // namespace mirtas
