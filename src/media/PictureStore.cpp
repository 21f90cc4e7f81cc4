/*
 * Keeps the stamp and still-picture stores, finds stamps in the program's library, and moves a
 * book's pictures in and out of the stores. Entries decode their bytes only when first asked, and
 * stores look them up by bare name without regard to case. PicturesToSave recounts every use from
 * the book's objects before it picks what to write. BeginLoad adds or swaps in a book's pictures
 * and records what it displaced, and EndLoad must follow it to keep those changes or undo them.
 */
#include "media/PictureStore.h"

#include "model/DisplayNames.h"
#include "model/KvIterator.h"
#include "model/MakeInfo.h"
#include "model/MetaBook.h"
#include "model/ObjInfo.h"
#include "platform/NamePolicy.h"
#include "stream/MetaStream.h"
#include "stream/ObjParam.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

namespace mirtas {

namespace {

// Objects are told apart by an exact, case-sensitive match of their object-info Name against these
// two names.
const QString kStill = QStringLiteral("静止画");
const QString kSvg = QStringLiteral("SVG");
// A file name ending with this suffix, in any case, makes PicturesToSave write stills in the
// tablet form.
const QString kTablet = QStringLiteral(".kvm3");

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool showsStill(const TCommonObj &aObj)
{
    const QString &name = aObj.GetObjInfo().Name;
    return name == kStill || name == kSvg;
}

bool showsStamp(const TCommonObj &aObj) { return inSet(aObj.GetObjInfo().FormType, otStamp); }

} // namespace

// An empty result stands for a name that bareFileName refuses, and every caller treats it as "no
// picture".
QString PictureName(const QString &aStored)
{
    return bareFileName(aStored).value_or(QString());
}

// ---- entries ----

TPictureEntry::TPictureEntry(QString aName, QByteArray aBlock, QSize aSize)
    : FName(std::move(aName)), FBare(PictureName(FName)), FBlock(std::move(aBlock)), FSize(aSize)
{
}

// Decoding happens once: a failed decode sets FDecoded all the same, so it is never tried again,
// and callers get a null pointer while FError keeps the reason.
std::shared_ptr<const TPicture> TPictureEntry::Picture() const
{
    if (!FDecoded) {
        FDecoded = true;
        FPicture = TPicture::Decode(FBlock, &FError);
    }
    return FPicture;
}

QSize TPictureEntry::Size() const
{
    // A stored size counts only when it is valid and not empty. A book entry listed as 0 x 0 falls
    // through to the decoded size.
    if (FSize.isValid() && !FSize.isEmpty())
        return FSize;
    const auto picture = Picture();
    return picture ? picture->Size() : QSize();
}

TPictureKind TPictureEntry::Kind() const
{
    const auto picture = Picture();
    return picture ? picture->Kind() : TPictureKind::None;
}

// ---- a store ----

TPictureEntry *TPictureStore::Find(const QString &aName) const
{
    // A linear scan that returns the first entry whose bare name matches. A name with no usable
    // bare form never matches anything.
    const QString bare = PictureName(aName);
    if (bare.isEmpty())
        return nullptr;
    for (const auto &e : FEntries)
        if (sameName(e->BareName(), bare))
            return e.get();
    return nullptr;
}

TPictureEntry *TPictureStore::Add(std::unique_ptr<TPictureEntry> aEntry)
{
    // A null or nameless entry is refused. For a duplicate name the held entry is returned and the
    // new one is destroyed with aEntry.
    if (!aEntry || aEntry->Name().isEmpty())
        return nullptr;
    if (TPictureEntry *held = Find(aEntry->Name()))
        return held;
    FEntries.push_back(std::move(aEntry));
    return FEntries.back().get();
}

void TPictureStore::ClearUseCount()
{
    for (auto &e : FEntries)
        e->UseCount = 0;
}

int TPictureStore::IncUseCount(const QString &aName)
{
    TPictureEntry *e = Find(aName);
    return e ? ++e->UseCount : 0;
}

void TPictureStore::PackImage()
{
    // Only sound after ClearUseCount and a full recount, because any entry with a count of 0 or
    // less is destroyed and pointers to it dangle.
    std::erase_if(FEntries, [](const std::unique_ptr<TPictureEntry> &e) { return e->UseCount <= 0; });
}

std::unique_ptr<TPictureEntry> TPictureStore::Replace(const TPictureEntry *aOld, std::unique_ptr<TPictureEntry> aNew)
{
    // The swap puts aNew in aOld's slot, so the order of entries stays the same, and the old entry
    // is handed back. If aOld is not held, aNew is appended and null is returned.
    for (auto &e : FEntries)
        if (e.get() == aOld) {
            std::swap(e, aNew);
            return aNew;
        }
    FEntries.push_back(std::move(aNew));
    return nullptr;
}

int TPictureStore::UsedCount() const
{
    return int(std::count_if(FEntries.begin(), FEntries.end(), [](const auto &e) { return e->UseCount > 0; }));
}

void TPictureStore::Remove(const TPictureEntry *aEntry)
{
    std::erase_if(FEntries, [aEntry](const std::unique_ptr<TPictureEntry> &e) { return e.get() == aEntry; });
}

// ---- the library ----

QString TPictureLibrary::StampDir() const
{
    // Without a program directory there is no library, and the result is empty.
    return FProgramDir.isEmpty() ? QString() : QDir(FProgramDir).filePath(QStringLiteral("Stamp"));
}

QString TPictureLibrary::StampFile(const QString &aName) const
{
    const QString bare = PictureName(aName);
    if (bare.isEmpty() || FProgramDir.isEmpty())
        return {};
    // The name itself first; then the same picture drawn anew as SVG or PNG
    // (the library may hold a stamp in another format than a book names).
    const QString base = QFileInfo(bare).completeBaseName();
    // The first hit wins. Each candidate name is tried in all three folders in turn, and each
    // folder itself before its subfolders. For "cat.emf" that is Stamp, then Stamp's categories,
    // then PngStamp and SvgStamp, and only then "cat.svg".
    for (const QString &name : {bare, base + QStringLiteral(".svg"), base + QStringLiteral(".png")}) {
        for (const char *folder : {"Stamp", "PngStamp", "SvgStamp"}) {
            const QDir dir(QDir(FProgramDir).filePath(QString::fromLatin1(folder)));
            QString found = findCaseInsensitive(dir, name);
            // The categories are folders of the library, one level down.
            for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                if (found.isEmpty())
                    found = findCaseInsensitive(QDir(dir.filePath(sub)), name);
            // Within one folder, a match in the folder itself keeps its subfolders from being
            // searched, since found is no longer empty.
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

QStringList TPictureLibrary::StampFiles(const QString &aCategory) const
{
    static const QStringList kPictures = {QStringLiteral("*.svg"), QStringLiteral("*.png"), QStringLiteral("*.emf"),
                                          QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                          QStringLiteral("*.ico"), QStringLiteral("*.icn")};
    const QDir root(StampDir());
    if (StampDir().isEmpty() || !root.exists())
        return {};
    QStringList folders;
    // The whole library means the root plus each immediate subfolder. A category becomes one
    // subfolder of its bare name, and a category that bareFileName refuses lists nothing.
    if (aCategory == kAll || aCategory.isEmpty()) {
        folders << root.path();
        for (const QString &sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            folders << root.filePath(sub);
    } else if (const auto bare = bareFileName(aCategory)) {
        folders << root.filePath(*bare);
    }
    QStringList files;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // Files are sorted without regard to case, and the question-mark picture in any of its
        // formats is left out.
        for (const QString &name : dir.entryList(kPictures, QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (!name.startsWith(kQuestion + QLatin1Char('.'), Qt::CaseInsensitive))
                files << dir.filePath(name);
    }
    return files;
}

QString TPictureLibrary::QuestionFile() const
{
    if (FProgramDir.isEmpty())
        return {};
    const QDir dir(StampDir());
    // The first extension found wins, so the EMF question mark comes before the SVG and PNG ones.
    for (const char *ext : {".EMF", ".svg", ".png"}) {
        const QString found = findCaseInsensitive(dir, kQuestion + QString::fromLatin1(ext));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// ---- the services ----

TMediaServices *TMediaServices::Of(const TMakeInfo2 &aInfo) { return dynamic_cast<TMediaServices *>(aInfo.Media); }

TPictureEntry *TMediaServices::StampEntry(const QString &aName, QString *aError)
{
    const QString bare = PictureName(aName);
    // A name without a bare form gives no entry and no library search.
    if (bare.isEmpty()) {
        if (aError)
            *aError = QStringLiteral("Can't Create Image");
        return nullptr;
    }
    // A held entry wins, even a question mark stored earlier under this name, so a file added to
    // the library later is not picked up.
    if (TPictureEntry *held = Stamps.Find(bare))
        return held;
    // From the library; a missing picture shows the question mark, kept
    // under the stamp's own name.
    QString file = Library.StampFile(bare);
    if (file.isEmpty())
        file = Library.QuestionFile();
    if (file.isEmpty()) {
        if (aError)
            *aError = QStringLiteral("Can't Open File(") + bare + QLatin1Char(')');
        return nullptr;
    }
    // An empty block gives no entry, and no message is set here.
    const QByteArray block = TPicture::BlockOfFile(file, aError);
    if (block.isEmpty())
        return nullptr;
    auto entry = std::make_unique<TPictureEntry>(bare, block);
    // Decoding now keeps a damaged file out of the store altogether.
    if (!entry->Picture()) {
        if (aError)
            *aError = QStringLiteral("No Graphic File(") + bare + QLatin1Char(')');
        return nullptr;
    }
    return Stamps.Add(std::move(entry));
}

TPictureEntry *TMediaServices::StillEntry(const QString &aName, QString *aError)
{
    // Only a lookup: nothing is ever read from disk here, whatever aName holds.
    if (TPictureEntry *held = Stills.Find(aName))
        return held;
    if (aError)
        *aError = QStringLiteral("Can't Create Image(") + PictureName(aName) + QLatin1Char(')');
    return nullptr;
}

TPictureEntry *TMediaServices::StillFromFile(const QString &aFile, QString *aError)
{
    // The lookup is by bare name, so another file with the same bare name gets the picture already
    // held. A new entry is stored under the bare name only.
    if (TPictureEntry *held = Stills.Find(aFile))
        return held;
    const QByteArray block = TPicture::BlockOfFile(aFile, aError);
    if (block.isEmpty())
        return nullptr;
    auto entry = std::make_unique<TPictureEntry>(PictureName(aFile), block);
    if (!entry->Picture()) {
        // The decoder's own reason is reported when it gave one.
        if (aError)
            *aError = entry->Error().isEmpty() ? QStringLiteral("No Graphic File(") + aFile + QLatin1Char(')') : entry->Error();
        return nullptr;
    }
    return Stills.Add(std::move(entry));
}

TPictureEntry *TMediaServices::StillFromImage(const QImage &aImage, const QString &aName)
{
    if (aImage.isNull())
        return nullptr;
    if (TPictureEntry *held = Stills.Find(aName))
        return held;
    // The size is passed in, so Size() needs no decode for a clipboard picture.
    return Stills.Add(std::make_unique<TPictureEntry>(aName, TPicture::BlockOfImage(aImage), aImage.size()));
}

// ---- the book file's view ----

QString TPictureStores::TabletName(const QString &aName)
{
    const QString bare = PictureName(aName);
    const QFileInfo fi(bare);
    // The suffix is compared without regard to case, and the result drops any folders. For example
    // "pics/a.EMF" becomes "a.png".
    if (fi.suffix().compare(QStringLiteral("emf"), Qt::CaseInsensitive) == 0)
        return fi.completeBaseName() + QStringLiteral(".png");
    if (fi.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0)
        return fi.completeBaseName() + QStringLiteral(".emf");
    return aName;
}

QByteArray TPictureStores::TabletPng(const TPictureEntry &aEntry)
{
    const auto picture = aEntry.Picture();
    if (!picture)
        return aEntry.Block();
    // Drawn on white; pure white becomes transparent.
    QImage image(aEntry.Size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        picture->Draw(p, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? qRgba(255, 255, 255, 0) : (line[x] | 0xFF000000u);
    }
    return TPicture::BlockOfImage(image);
}

TBookPictures TPictureStores::PicturesToSave(const TMetaBook &aBook, bool aKeepUnused, const QString &aFileName)
{
    TBookPictures out;
    // Uses counted from the book's objects: stamps (and every picture drawn
    // as a stamp), still pictures and SVG pictures.
    FMedia.Stamps.ClearUseCount();
    FMedia.Stills.ClearUseCount();
    auto it = aBook.CreateIterator([](const TCommonObj &o) { return showsStamp(o) || showsStill(o); });
    while (it->HasNext()) {
        const TCommonObj *o = it->GetObject();
        // The still test comes first. A stamp object with empty text is not counted.
        if (showsStill(*o)) {
            FMedia.Stills.IncUseCount(o->Param.Text);
        } else if (!o->Param.Text.isEmpty()) {
            // A stamp placed this session and not drawn yet takes its picture now.
            if (!FMedia.Stamps.Find(o->Param.Text))
                FMedia.StampEntry(o->Param.Text);
            FMedia.Stamps.IncUseCount(o->Param.Text);
        }
    }
    // Unused pictures are left out of the file but stay in the stores: the
    // book written may be another than the one shown (pages kept in a lesson).
    // The pictures are written as the stores hold them: never taken again
    // from the library, whose file may have changed or gone.
    for (const auto &e : FMedia.Stamps.Entries())
        if (e->UseCount > 0 || aKeepUnused)
            out.stamps.push_back({e->Name(), 0, 0, e->Block()});
    const bool tablet = aFileName.endsWith(kTablet, Qt::CaseInsensitive);
    for (const auto &e : FMedia.Stills.Entries()) {
        if (e->UseCount <= 0 && !aKeepUnused)
            continue;
        const QSize size = e->Size();
        QString name = e->Name();
        QByteArray block = e->Block();
        if (tablet) {
            name = TabletName(name);
            // Only a metafile given a ".png" name is drawn again as PNG. A PNG renamed ".emf"
            // keeps its bytes.
            if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && e->Kind() == TPictureKind::Metafile)
                block = TabletPng(*e);
        }
        out.stills.push_back({name, size.width(), size.height(), block});
    }
    // The second stamp list goes back as the book brought it.
    out.secondStamps = aBook.StoredPictures.secondStamps;
    return out;
}

void TPictureStores::BeginLoad(TBookPictures aPictures)
{
    // Clearing here drops any record of an earlier load that had no EndLoad, so that load can no
    // longer be undone.
    FLoading.clear();
    FReplaced.clear();
    // The book's own pictures win over pictures of the same name already
    // held (another book's "a.png" is another picture); they are put back
    // when the book is not taken.
    auto take = [this](TPictureStore &aStore, std::vector<TListedPicture> &aList) {
        for (TListedPicture &p : aList) {
            // Listed pictures without a usable name or without bytes are skipped.
            if (PictureName(p.name).isEmpty() || p.bytes.isEmpty())
                continue;
            auto entry = std::make_unique<TPictureEntry>(p.name, p.bytes, QSize(p.width, p.height));
            const TPictureEntry *held = aStore.Find(p.name);
            const bool loadedNow = std::any_of(FLoading.begin(), FLoading.end(),
                                               [held](const auto &l) { return l.second == held; });
            // A name already taken by this load keeps its first listing, even when the bytes
            // differ. A held entry with identical bytes stays as it is and is not recorded, so a
            // rollback leaves it alone.
            if (held && (loadedNow || held->Block() == p.bytes))
                continue; // the same picture, or listed twice
            const TPictureEntry *added = entry.get();
            // The displaced entry is kept whole in FReplaced so that EndLoad(false) can put it
            // back in its slot.
            if (held)
                FReplaced.push_back({&aStore, added, aStore.Replace(held, std::move(entry))});
            else
                aStore.Add(std::move(entry));
            FLoading.emplace_back(&aStore, added);
        }
    };
    // Stamps and stills go to separate stores, so the same name in both lists is not a duplicate.
    take(FMedia.Stamps, aPictures.stamps);
    take(FMedia.Stills, aPictures.stills);
}

void TPictureStores::EndLoad(bool aAccepted)
{
    if (!aAccepted) {
        // Restoring comes before removing: Replace swaps each old entry back into its slot and
        // hands back the loaded one, which is then destroyed. The Remove pass then finds only the
        // entries that were newly added.
        for (TReplaced &r : FReplaced)
            r.Store->Replace(r.Loaded, std::move(r.Old));
        for (const auto &[store, entry] : FLoading)
            store->Remove(entry);
    }
    // On acceptance, clearing FReplaced destroys the displaced entries for good.
    FLoading.clear();
    FReplaced.clear();
}

} // namespace mirtas
