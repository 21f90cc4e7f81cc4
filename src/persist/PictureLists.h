#pragma once
// The stamp lists and the still-picture list of a book file, and the stores
// that hand their pictures over for writing and take them back on reading.
//
// Stamp list: string "Stamp List V 2.0", int32 n, n int32 absolute offsets,
// then per entry: string name, int32 S, S bytes.
// Still list: string "Image List V 2.0", 8 bytes the length of the list from
// just after the tag, int32 N, N int32 absolute offsets, then per entry:
// string "Info", string name, int32 width, int32 height, 16 zero bytes,
// int32 S, S bytes (entries of older books may lack the "Info" part).
//
// Reading takes every entry from its own offset and bounds it by the next
// entry or the end of the list, so one damaged entry costs only itself.
#include "model/StoredPictures.h"
#include "persist/LoadReport.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace mirtas {

class TMetaBook;
class TMetaStream;

inline const QString kStampListTag = QStringLiteral("Stamp List V 2.0");
inline const QString kStillListTag = QStringLiteral("Image List V 2.0");

// The stamp and still-picture stores as the book file sees them.
class IPictureStores {
public:
    virtual ~IPictureStores() = default;
    // The pictures to write with aBook, in store order: use counts taken from
    // the book's stamp and still objects; pictures no object uses are dropped
    // unless aKeepUnused (pages saved in a lesson). aFileName is the target
    // file ("" for memory); the tablet extension changes still names.
    virtual TBookPictures PicturesToSave(const TMetaBook &aBook, bool aKeepUnused, const QString &aFileName) = 0;
    // The pictures a book file brings, handed over before its pages are read
    // (objects may look them up while reading) ...
    virtual void BeginLoad(TBookPictures aPictures) = 0;
    // ... and, once reading has ended, kept (the book was taken) or dropped
    // (the book that was open stays).
    virtual void EndLoad(bool aAccepted) = 0;
};

// Writes back the lists each book brought (TMetaBook::StoredPictures)
// unchanged, both stamp lists included, so that no picture is lost while no
// store that knows the picture objects is present.
class TKeptPictures final : public IPictureStores {
public:
    TBookPictures PicturesToSave(const TMetaBook &aBook, bool aKeepUnused, const QString &aFileName) override;
    void BeginLoad(TBookPictures) override {}
    void EndLoad(bool) override {}
};

void writeStampList(TMetaStream &aStream, const std::vector<TListedPicture> &aEntries);
void writeStillList(TMetaStream &aStream, const std::vector<TListedPicture> &aEntries);

// Read the list starting at aAt inside aData[0, aLimit). A list whose tag is
// not its own gives nothing and a warning; so do damaged entries.
std::vector<TListedPicture> readStampList(const QByteArray &aData, qint64 aAt, qint64 aLimit,
                                          TBookLoadResult &aReport);
std::vector<TListedPicture> readStillList(const QByteArray &aData, qint64 aAt, qint64 aLimit,
                                          TBookLoadResult &aReport);

} // namespace mirtas
