/*
 * Reads and writes object records in a list, and turns an unknown or damaged record into a
 * reported placeholder instead of failing the whole read. readObject checks the record's length
 * word, asks the maker context to build the node from the stored class, then rewinds and lets the
 * node load its own record. peekRecordName and skipChildList move through records by their length
 * words without making nodes, and recurse into child lists for classes that store one. Each reader
 * rewinds to the record's start before each pass, so every loader reads the length word again
 * itself.
 */
#include "model/ObjectRecord.h"

#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "stream/MetaStream.h"

namespace mirtas {

namespace {

QString unknownClassText(const QString &aName)
{
    return QStringLiteral("「%1」は知らないオブジェクトです（仮オブジェクトとして残しました）").arg(aName);
}

QString damagedRecordText(const QString &aName)
{
    return aName.isEmpty() ? QStringLiteral("オブジェクトの記録が壊れています")
                           : QStringLiteral("オブジェクト「%1」の記録が壊れています").arg(aName);
}

} // namespace

// The int32 length word counts the bytes after itself.
TObjRead readObject(TMetaStream &aStream, TMakeInfo2 &aInfo)
{
    if (aStream.remaining() < 4)
        return {nullptr, true};
    const qint64 start = aStream.position();
    const std::int32_t length = aStream.readInt32();
    // A record of length 0 is only its length word, which has already been read, so the caller can
    // go straight on to the next record.
    if (length == 0)
        return {nullptr, false};
    if (length < 0 || length > aStream.remaining()) {
        aInfo.ReportDamage(start, QStringLiteral("オブジェクトの記録の長さが壊れています（ここから先は読めませんでした）"));
        return {nullptr, true};
    }
    // Rewinds so that the maker context sees the whole record, length word included; made reports
    // how the class was resolved.
    aStream.seek(start);
    TMakeInfo2::TRecordClass made;
    std::unique_ptr<TCommonObj> obj = aInfo.LoadFromStream(aStream, &made);
    switch (made.madeAs) {
    case TMakeInfo2::maClass:
        break;
    case TMakeInfo2::maUnknown:
        aInfo.ReportKept(start, unknownClassText(made.name));
        break;
    case TMakeInfo2::maUnnamed:
    case TMakeInfo2::maFailed:
        aInfo.ReportDamage(start, damagedRecordText(made.name));
        break;
    }
    // Tested before the node loads anything, so a node that cannot stand here is swapped for the
    // placeholder, which reads the same bytes instead.
    if (!obj->StoredAsRecord()) {
        // A book inside a list: kept as bytes.
        obj = aInfo.MakePlaceholder();
        aInfo.ReportDamage(start, QStringLiteral("「%1」はここには置けません（仮オブジェクトとして残しました）").arg(made.name));
    }
    // Every load starts at the record's start; when a leaf fails, the placeholder reloads from
    // that same start, so the stream ends where the placeholder stopped.
    aStream.seek(start);
    if (!obj->LoadFromStream(aStream)) {
        aInfo.ReportDamage(start, damagedRecordText(made.name));
        if (!obj->AsCompo()) {
            // Keep the damaged record as it was stored rather than half of it.
            obj = aInfo.MakePlaceholder();
            aStream.seek(start);
            obj->LoadFromStream(aStream);
        }
    }
    if (obj->Maker())
        obj->Maker()->SetCenter();
    return {std::move(obj), false};
}

bool skipChildList(TMetaStream &aStream, TMakeInfo2 &aInfo)
{
    // The guard adds one nesting level for this list, and each recursive call adds another; an
    // EStreamError thrown inside ends as false rather than escaping.
    try {
        TMakeInfo2::TNestGuard nest(aInfo);
        if (aStream.remaining() < 4)
            return false;
        const std::int32_t count = aStream.readInt32();
        if (count < 0)
            return false;
        // Every record takes at least its length word: bounded by the bytes.
        for (std::int32_t i = 0; i < count; ++i) {
            if (aStream.remaining() < 4)
                return false;
            const qint64 start = aStream.position();
            const std::int32_t length = aStream.readInt32();
            if (length == 0)
                continue;
            if (length < 0 || length > aStream.remaining())
                return false;
            // The name is peeked from the record's start, then the stream jumps past the record:
            // start 100 and length 20 leave it at 124, where that record's own child list begins.
            aStream.seek(start);
            const QString name = peekRecordName(aStream);
            aStream.seek(start + 4 + length);
            if (!name.isEmpty() && aInfo.StoresChildList(name) && !skipChildList(aStream, aInfo))
                return false;
        }
        return true;
    } catch (const EStreamError &) {
        return false;
    }
}

QString peekRecordName(TMetaStream &aStream)
{
    const qint64 start = aStream.position();
    QString name;
    try {
        const std::int32_t length = aStream.readInt32();
        if (length > 0 && length <= aStream.remaining()) {
            // The version and parameters are read by a second stream over the same bytes, so only
            // the length word moves aStream, and the seek below undoes that.
            TMetaStream record(QByteArray::fromRawData(aStream.data().constData() + start + 4, length));
            record.readVersion();
            name = record.readParam().ObjName;
        }
    } catch (const EStreamError &) {
        name.clear();
    }
    aStream.seek(start);
    return name;
}

void writeObject(TMetaStream &aStream, const TCommonObj &aObj) { aObj.SaveToStream(aStream); }

} // namespace mirtas
