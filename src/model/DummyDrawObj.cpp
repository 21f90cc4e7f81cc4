/*
 * A placeholder that stands in for a record it cannot make. LoadFromStream keeps the record's
 * bytes and, for a class that stores a child list, the list's bytes. ParseRecord reads what it can
 * from them for display and records where the id and the name lie. SaveToStream writes the bytes
 * back unchanged, or splices in a new id and name after a rename. DrawObj shows a white box naming
 * the stored class.
 */
#include "model/DummyDrawObj.h"

#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MakeObj.h"
#include "model/ObjectRecord.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "stream/LengthWord.h"
#include "stream/MetaStream.h"

#include <QFont>
#include <QPainter>

namespace mirtas {

namespace {
const QString kFace = QStringLiteral("IPAGothic");
constexpr int kTextPixels = 12;
} // namespace

const TObjInfo &TDummyDrawObj::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::Dummy.toString(), kDisplayName,
                                             setOf(otLine, otSurface, otDummy), setOf(atShow), &MakeAs<TDummyDrawObj>);
    return info;
}

void TDummyDrawObj::CreateMode(TSysMode)
{
    // Shown in both modes, never run: a maker, no executor.
    SetMaker(std::make_unique<TDrawMake>(*this));
}

bool TDummyDrawObj::LoadFromStream(TMetaStream &aStream)
{
    // Length 40 with 100 bytes remaining: the stream goes back to start and 44 bytes are kept. A
    // length of 0 or less, or one longer than what remains, keeps nothing. Only 0 counts as
    // success, and the stream stays past the length word.
    const qint64 start = aStream.position();
    const std::int32_t length = aStream.readInt32();
    if (length <= 0 || length > aStream.remaining())
        return length == 0;
    aStream.seek(start);
    FRecord = aStream.readRaw(4 + qint64(length));
    ParseRecord();
    FChildList.clear();
    // Only a stored class that Info says has a child list gets its list kept.
    if (!StoredName().isEmpty() && Info().StoresChildList(StoredName())) {
        const qint64 listAt = aStream.position();
        if (skipChildList(aStream, Info())) {
            // skipChildList has moved the stream past the list, so the bytes it passed over are
            // the list.
            FChildList = aStream.data().mid(listAt, aStream.position() - listAt);
        } else {
            // The stream is rewound so that what follows is read as the next records.
            aStream.seek(listAt);
            Info().ReportDamage(listAt, QStringLiteral("「%1」の子の一覧が壊れています").arg(StoredName()));
        }
    }
    return true;
}

void TDummyDrawObj::ParseRecord()
{
    TMetaStream record(QByteArray::fromRawData(FRecord.constData(), FRecord.size()));
    // The marks stay at -1 when parsing stops early. SaveToStream then writes the raw bytes even
    // after a rename.
    FHeadEnd = FTailStart = -1;
    // The default outline, until the stored one is read.
    FPolygon = {{0, 0}, {120, 0}, {120, 80}, {0, 80}};
    try {
        record.readInt32();
        FVersion = record.readVersion();
        const TObjParam stored = record.readParam();
        Param = stored;
        // The node is handled as a placeholder, and the stored class name moves to Text, where
        // StoredName reads it.
        Param.ObjName = kDisplayName;
        Param.Text = stored.ObjName;
        record.readInt32();
        // FHeadEnd marks the start of the id, so a rename can replace the id and the name without
        // touching the bytes before or after them.
        FHeadEnd = record.position();
        FStoredId = FId = record.readInt64();
        FStoredName = Name = record.readString();
        FTailStart = record.position();
        TGrabRect outline = record.readPoints();
        if (!outline.empty())
            FPolygon = std::move(outline);
    } catch (const EStreamError &) {
        // What could be read is kept; the bytes are written back as they are.
    }
}

void TDummyDrawObj::SaveToStream(TMetaStream &aStream) const
{
    if (FRecord.isEmpty()) {
        TRepreLeaf::SaveToStream(aStream);
        return;
    }
    // With the id and name as stored, the output is byte for byte the input.
    if (FTailStart < 0 || (FId == FStoredId && Name == FStoredName)) {
        aStream.writeRaw(FRecord);
        aStream.writeRaw(FChildList);
        return;
    }
    // Renamed (a copy): the stored record with this node's id and name.
    const qint64 start = aStream.position();
    // A zero length word is written first and patched once the record's size is known.
    aStream.writeInt32(0);
    // The 4-byte length word is left out; the copy runs from the version through the int32 that
    // follows the parameters.
    aStream.writeRaw(FRecord.constData() + 4, FHeadEnd - 4);
    aStream.writeInt64(FId);
    aStream.writeString(Name);
    aStream.writeRaw(FRecord.constData() + FTailStart, FRecord.size() - FTailStart);
    // The length counts the bytes after the length word: 60 bytes written from start give 56.
    aStream.patchInt32(start, lengthWord(aStream.position() - start - 4));
    aStream.writeRaw(FChildList);
}

void TDummyDrawObj::ReMake()
{
    // Only the picture is redrawn; the bounds are not boxed again.
    if (Maker())
        Maker()->Update();
}

void TDummyDrawObj::DrawObj(TCanvas &aCanvas)
{
    QPainter &p = aCanvas.painter();
    const QRect box = TCustomMaker::PointsBox(Points());
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    // A face of our own, so that the box reads the same everywhere.
    QFont font(kFace);
    font.setPixelSize(kTextPixels);
    p.setFont(font);
    // Each \n starts a new line, so the text is drawn as three centred lines.
    const QString lines = QStringLiteral("「") + StoredName() + QStringLiteral("」　は\nサポートされて\nいません");
    p.drawText(box, Qt::AlignCenter, lines);
    p.restore();
}

} // namespace mirtas
