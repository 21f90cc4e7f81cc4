/*
 * Reads and writes one animator key: a copy's record followed by its int32 time. Container copies
 * go through readObject and writeObject, with the time after the child list. A leaf copy is read
 * from a private byte copy of its record so the place of its time can be worked out, with a repair
 * for still pictures whose fields run into the time. Damage is reported through TMakeInfo2, and
 * stop tells the caller whether the rest of the list can still be read.
 */
#include "anim/KeyRecord.h"

#include "anim/KeyMotion.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/ObjectRecord.h"
#include "stream/MetaStream.h"

#include <QtEndian>

namespace mirtas {

namespace {

// Negative stored times become kDefaultKeyMs; zero is kept.
std::int32_t usableTime(std::int32_t aTime) { return aTime < 0 ? anim::kDefaultKeyMs : aTime; }

// The int32 in the record's final 4 bytes, little-endian; callers check that the record holds at
// least 8 bytes.
std::int32_t lastFour(const QByteArray &aRecord)
{
    return qFromLittleEndian<std::int32_t>(aRecord.constData() + aRecord.size() - 4);
}

// Reads a leaf copy from its own record (length word included); answers the
// bytes left after the copy's fields, or -1 when the record cannot be read.
qint64 readLeaf(TCommonObj &aCopy, const QByteArray &aRecord)
{
    // A stream over the record's own bytes, so a failed or over-long read cannot move the caller's
    // stream; a read that throws answers -1.
    TMetaStream view(aRecord);
    try {
        aCopy.LoadFromMStream(view);
    } catch (const std::exception &) {
        return -1;
    }
    // In a sound leaf record the time is what follows the copy's own fields.
    return view.remaining();
}

TKeyRead readLeafKey(std::unique_ptr<TCommonObj> aCopy, QByteArray aRecord)
{
    TKeyRead key;
    qint64 left = readLeaf(*aCopy, aRecord);
    // Fewer than 8 bytes cannot hold both the length word and a time.
    if (left < 0 || aRecord.size() < 8)
        return key;
    // The time is the first 4 of the bytes left: a 60-byte record with 4 left has its time at
    // offset 56.
    if (left >= 4) {
        key.time = usableTime(qFromLittleEndian<std::int32_t>(aRecord.constData() + aRecord.size() - left));
        key.copy = std::move(aCopy);
        return key;
    }
    // The time is missing: the last 4 bytes stand for it.
    const std::int32_t time = lastFour(aRecord);
    // Only still pictures are mended; other leaf copies keep what was read and take the final 4
    // bytes as their time.
    if (aCopy->Param.ObjName == names::Still) {
        // A still picture's options swallowed the time: mend once and read
        // again; a record the mending does not help is left out.
        QByteArray mended = aRecord.left(aRecord.size() - 4);
        // A 60-byte record becomes 56 + 1 + 4 = 61 bytes: the final 4 are dropped, then a zero
        // byte and the time are appended.
        mended.append('\0');
        char bytes[4];
        qToLittleEndian<std::int32_t>(time, bytes);
        mended.append(bytes, 4);
        // The length word is rewritten to count everything after it, 57 in that example, so
        // readLeaf sees a consistent record.
        qToLittleEndian<std::int32_t>(std::int32_t(mended.size() - 4), mended.data());
        left = readLeaf(*aCopy, mended);
        // Even after mending there is no room for a time, so the key is left out with no copy.
        if (left < 4)
            return key;
        key.time = usableTime(qFromLittleEndian<std::int32_t>(mended.constData() + mended.size() - left));
        key.copy = std::move(aCopy);
        return key;
    }
    key.time = usableTime(time);
    key.copy = std::move(aCopy);
    return key;
}

} // namespace

TKeyRead readKey(TMetaStream &aStream, TMakeInfo2 &aInfo)
{
    TKeyRead key;
    // Without 4 bytes there is no length word, so the list cannot go on.
    if (aStream.remaining() < 4) {
        key.stop = true;
        return key;
    }
    const qint64 start = aStream.position();
    const std::int32_t length = aStream.readInt32();
    // The length is only peeked; the readers below expect the stream at the record's start.
    aStream.seek(start);
    // An empty record gives no key but does not stop the list: its length word is skipped.
    if (length == 0) {
        aStream.seek(start + 4);
        return key;
    }
    // A length that runs past the data hides where the next record begins, so reading stops after
    // the damage is reported.
    if (length < 0 || length > aStream.remaining() - 4) {
        aInfo.ReportDamage(start, QStringLiteral("アニメーションのキーの記録が壊れています（ここから先は読めませんでした）"));
        key.stop = true;
        return key;
    }
    const QString name = peekRecordName(aStream);
    if (aInfo.StoresChildList(name)) {
        // A container copy: its record and child list, then the time.
        TObjRead read = readObject(aStream, aInfo);
        key.stop = read.stop;
        if (!read.obj)
            return key;
        key.copy = std::move(read.obj);
        key.time = aStream.remaining() >= 4 ? usableTime(aStream.readInt32()) : anim::kDefaultKeyMs;
        return key;
    }
    // The length word and the record's bytes are kept, so readLeafKey can read them again and mend
    // them.
    const QByteArray record = aStream.data().mid(start, 4 + qint64(length));
    aStream.seek(start);
    TMakeInfo2::TRecordClass made;
    std::unique_ptr<TCommonObj> copy = aInfo.LoadFromStream(aStream, &made);
    // The stream goes to the end the length word gives, whatever LoadFromStream consumed, so the
    // next key starts in the right place.
    aStream.seek(start + 4 + length);
    // A record not made as its own class is reported and skipped, but the list goes on, since stop
    // stays false.
    if (!copy || made.madeAs != TMakeInfo2::maClass) {
        aInfo.ReportDamage(start, QStringLiteral("アニメーションのキー「%1」は読めませんでした").arg(made.name));
        return key;
    }
    key = readLeafKey(std::move(copy), record);
    if (!key.copy)
        aInfo.ReportDamage(start, QStringLiteral("アニメーションのキー「%1」の時間が読めませんでした").arg(made.name));
    else if (key.copy->Maker())
        key.copy->Maker()->SetCenter();
    return key;
}

void writeKey(TMetaStream &aStream, const TCommonObj &aCopy, std::int32_t aTime)
{
    // Container copies keep their time outside the length word, matching readKey's container
    // branch.
    if (const_cast<TCommonObj &>(aCopy).AsCompo()) {
        writeObject(aStream, aCopy);
        aStream.writeInt32(aTime);
        return;
    }
    const qint64 start = aStream.position();
    aCopy.SaveToMStream(aStream);
    aStream.writeInt32(aTime);
    // The length word is patched to cover the fields and the time: a 4-byte word, 50 bytes of
    // fields and a 4-byte time give 54.
    aStream.patchInt32(start, std::int32_t(aStream.position() - start - 4));
}

} // namespace mirtas
