/*
 * Reads and writes the stamp list and the still-picture list of a book file. readList does the
 * shared work: the tag, the optional length, the count and offset table, and a bounded stream for
 * each entry. readStampEntry and readStillEntry parse one entry each and throw EStreamError on bad
 * input. On writing, writeEntries lays down the count and a zeroed offset table, then fills each
 * slot as its entry is written. writeStillList also patches the list length once the entries are
 * written. Every reading problem becomes a warning with page -1 and the entry is skipped.
 */
#include "persist/PictureLists.h"

#include "model/MetaBook.h"
#include "stream/LengthWord.h"
#include "stream/MetaStream.h"

#include <algorithm>
#include <functional>

namespace mirtas {
namespace {

constexpr qint64 kMaxNameBytes = 100000;
const QString kInfoTag = QStringLiteral("Info");
// The number of zero bytes that follow width and height in a still entry.
constexpr int kInfoReserved = 16;

struct TListKind {
    QString tag;
    QString title;   // names the list in warnings: "スタンプ一覧" / "静止画一覧"
};

using TEntryReader = std::function<TListedPicture(TMetaStream &)>;

// The list's head (tag, for the still list its length, count and offset
// table), then each entry from a stream of its own that ends at the next
// entry's offset or at the list's end.
std::vector<TListedPicture> readList(const QByteArray &aData, qint64 aAt, qint64 aLimit, bool aHasLength,
                                     const TListKind &aKind, const TEntryReader &aEntry, TBookLoadResult &aReport)
{
    std::vector<TListedPicture> entries;
    aLimit = std::clamp<qint64>(aLimit, 0, aData.size());
    if (aAt < 0 || aAt >= aLimit) {
        aReport.warn(-1, aAt, aKind.title + QStringLiteral("の位置がファイルの外です"));
        return entries;
    }
    // The head is read from a stream that ends at aLimit, so it cannot run past the list's bound.
    TMetaStream s(QByteArray::fromRawData(aData.constData(), aLimit));
    std::vector<std::int32_t> offsets;
    qint64 listEnd = aLimit;
    try {
        s.seek(aAt);
        if (s.readStringLimited(kMaxNameBytes) != aKind.tag) {
            aReport.warn(-1, aAt, aKind.title + QStringLiteral("の見出しが違います"));
            return entries;
        }
        if (aHasLength) {
            const qint64 lengthAt = s.position();
            const std::int64_t length = s.readInt64();
            // The length counts from just after the tag. It must cover at least its own 8 bytes
            // plus the 4-byte count, and must fit before aLimit. Example: lengthAt 20 with length
            // 100 gives listEnd 120. Otherwise listEnd stays aLimit.
            if (length >= 12 && length <= aLimit - lengthAt)
                listEnd = lengthAt + length;
        }
        const std::int32_t count = s.readInt32();
        if (count < 0 || count > s.remaining() / 4) {
            aReport.warn(-1, aAt, aKind.title + QStringLiteral("の数が不正です"));
            return entries;
        }
        offsets.resize(size_t(count));
        for (std::int32_t &o : offsets)
            o = s.readInt32();
    } catch (const EStreamError &) {
        aReport.warn(-1, aAt, aKind.title + QStringLiteral("が途中で切れています"));
        return entries;
    }
    // Entries must start after the offset table; an earlier offset would point into the head.
    const qint64 tableEnd = s.position();
    std::vector<qint64> starts;
    for (std::int32_t o : offsets)
        if (o >= tableEnd && o < listEnd)
            starts.push_back(o);
    // Sorted starts let each entry end at the next larger valid offset even when the table is not
    // ascending. Offsets 300 and 200 give an entry 200..300 and an entry 300..listEnd.
    std::sort(starts.begin(), starts.end());
    for (std::int32_t o : offsets) {
        if (o == 0)
            continue; // a slot that was never filled
        if (o < tableEnd || o >= listEnd) {
            aReport.warn(-1, o, aKind.title + QStringLiteral("の項目の位置が範囲外です"));
            continue;
        }
        // upper_bound finds the next strictly larger start, so duplicate offsets both read the
        // same bytes.
        const auto next = std::upper_bound(starts.begin(), starts.end(), qint64(o));
        const qint64 end = next == starts.end() ? listEnd : *next;
        // Each entry stream begins at position 0 at the entry's start, which readStillEntry relies
        // on when it seeks to 0.
        TMetaStream entry(QByteArray::fromRawData(aData.constData() + o, end - o));
        try {
            // A throwing entry is dropped with a warning, and the following entries are still
            // read.
            entries.push_back(aEntry(entry));
        } catch (const EStreamError &) {
            aReport.warn(-1, o, aKind.title + QStringLiteral("の項目が壊れています"));
        }
    }
    return entries;
}

TListedPicture readStampEntry(TMetaStream &s)
{
    TListedPicture p;
    p.name = s.readStringLimited(kMaxNameBytes);
    const std::int32_t size = s.readInt32();
    // Throwing lets readList report the entry as damaged instead of keeping a nameless or empty
    // picture.
    if (p.name.isEmpty() || size <= 0)
        throw EStreamError("Can't Create Image(" + p.name.toStdString() + ")");
    p.bytes = s.readRaw(size);
    return p;
}

void readInfo(TMetaStream &s, TListedPicture &p)
{
    p.width = s.readInt32();
    p.height = s.readInt32();
    s.skip(kInfoReserved);
}

TListedPicture readStillEntry(TMetaStream &s)
{
    TListedPicture p;
    // The current layout starts with the "Info" tag and then the name. Any other first string is
    // taken as an older entry.
    if (s.readStringLimited(5) == kInfoTag) {
        p.name = s.readStringLimited(kMaxNameBytes);
        readInfo(s, p);
    } else {
        // Older layout: rewinds to the entry's start and reads the name. The Info block may follow
        // the name; if it does not, the stream rewinds to just after the name.
        s.seek(0);
        p.name = s.readStringLimited(kMaxNameBytes);
        const qint64 at = s.position();
        if (s.readStringLimited(5) == kInfoTag)
            readInfo(s, p);
        else
            s.seek(at);
    }
    const std::int32_t size = s.readInt32();
    // Unlike a stamp, a still entry may carry size 0 and then keeps no bytes.
    if (size != 0)
        p.bytes = s.readRaw(size);
    return p;
}

// The table slots are filled in as the entries are written.
void writeEntries(TMetaStream &aStream, const std::vector<TListedPicture> &aEntries,
                  const std::function<void(const TListedPicture &)> &aWrite)
{
    aStream.writeInt32(lengthWord(qint64(aEntries.size())));
    const qint64 table = aStream.position();
    for (size_t i = 0; i < aEntries.size(); ++i)
        aStream.writeInt32(0);
    for (size_t i = 0; i < aEntries.size(); ++i) {
        // Slot i receives the stream position at which entry i begins, before the entry's bytes
        // are written.
        aStream.patchInt32(table + 4 * qint64(i), lengthWord(aStream.position()));
        aWrite(aEntries[i]);
    }
}

} // namespace

TBookPictures TKeptPictures::PicturesToSave(const TMetaBook &aBook, bool, const QString &)
{
    // Ignores both the keep-unused flag and the file name, and returns the lists the book brought.
    return aBook.StoredPictures;
}

void writeStampList(TMetaStream &aStream, const std::vector<TListedPicture> &aEntries)
{
    aStream.writeString(kStampListTag);
    writeEntries(aStream, aEntries, [&](const TListedPicture &p) {
        aStream.writeString(p.name);
        aStream.writeInt32(lengthWord(p.bytes.size()));
        aStream.writeRaw(p.bytes);
    });
}

void writeStillList(TMetaStream &aStream, const std::vector<TListedPicture> &aEntries)
{
    aStream.writeString(kStillListTag);
    // An 8-byte placeholder for the list length, filled in after the entries.
    const qint64 lengthAt = aStream.position();
    aStream.writeInt64(0);
    writeEntries(aStream, aEntries, [&](const TListedPicture &p) {
        aStream.writeString(kInfoTag);
        aStream.writeString(p.name);
        aStream.writeInt32(p.width);
        aStream.writeInt32(p.height);
        aStream.writeRaw(QByteArray(kInfoReserved, '\0'));
        aStream.writeInt32(lengthWord(p.bytes.size()));
        aStream.writeRaw(p.bytes);
    });
    const qint64 end = aStream.position();
    aStream.seek(lengthAt);
    // The length runs from lengthAt to the end and includes the 8-byte word itself, matching
    // readList's lengthAt + length. The seek back to the end lets later writes append.
    aStream.writeInt64(end - lengthAt);
    aStream.seek(end);
}

std::vector<TListedPicture> readStampList(const QByteArray &aData, qint64 aAt, qint64 aLimit,
                                          TBookLoadResult &aReport)
{
    // The stamp list has no length word, so its entries are bounded only by aLimit.
    return readList(aData, aAt, aLimit, false, {kStampListTag, QStringLiteral("スタンプ一覧")}, readStampEntry,
                    aReport);
}

std::vector<TListedPicture> readStillList(const QByteArray &aData, qint64 aAt, qint64 aLimit,
                                          TBookLoadResult &aReport)
{
    return readList(aData, aAt, aLimit, true, {kStillListTag, QStringLiteral("静止画一覧")}, readStillEntry,
                    aReport);
}

} // namespace mirtas
