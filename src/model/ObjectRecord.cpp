#include "model/ObjectRecord.h"

#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "stream/MetaStream.h"

namespace mirtas {

TObjRead readObject(TMetaStream &aStream, TMakeInfo2 &aInfo)
{
    if (aStream.remaining() < 4)
        return {nullptr, true};
    const qint64 start = aStream.position();
    const std::int32_t length = aStream.readInt32();
    if (length == 0)
        return {nullptr, false};
    if (length < 0 || length > aStream.remaining())
        return {nullptr, true};
    aStream.seek(start);
    std::unique_ptr<TCommonObj> obj = aInfo.LoadFromStream(aStream);
    if (!obj->StoredAsRecord())
        obj = aInfo.MakePlaceholder(); // a book inside a list: kept as bytes
    aStream.seek(start);
    if (!obj->LoadFromStream(aStream) && !obj->AsCompo()) {
        // Keep the damaged record as it was stored rather than half of it.
        obj = aInfo.MakePlaceholder();
        aStream.seek(start);
        obj->LoadFromStream(aStream);
    }
    if (obj->Maker())
        obj->Maker()->SetCenter();
    return {std::move(obj), false};
}

QString peekRecordName(TMetaStream &aStream)
{
    const qint64 start = aStream.position();
    QString name;
    try {
        const std::int32_t length = aStream.readInt32();
        if (length > 0 && length <= aStream.remaining()) {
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
