#pragma once
// The placeholder ("仮オブジェクト") for a record whose class is unknown in
// the current mode or cannot be read. It keeps the stored record as it was
// and writes it back unchanged (with its own id and name when it has been
// renamed), and shows a box saying the class is not supported. When the
// stored class is a composite, its child list is kept too, byte for byte
// (the children are not made: their ids stay as stored, also in a copy).
#include "model/LeafObj.h"
#include "model/ObjInfo.h"

#include <QByteArray>

namespace mirtas {

class TDummyDrawObj : public TRepreLeaf {
public:
    static inline const QString kDisplayName = QStringLiteral("仮オブジェクト");

    using TRepreLeaf::TRepreLeaf;

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    void CreateMode(TSysMode aMode) override;

    // Keeps the whole record (length word included); its parameters, id, name
    // and outline are taken from it as far as they can be read. Then, for a
    // class that stores a child list, the whole list when it is whole;
    // otherwise the list is left to be read as what follows (reported).
    bool LoadFromStream(TMetaStream &aStream) override;
    void SaveToStream(TMetaStream &aStream) const override;
    void ReMake() override;
    void DrawObj(TCanvas &aCanvas) override;

    // The display name of the record it stands for.
    QString StoredName() const { return Param.Text; }
    const QByteArray &StoredRecord() const { return FRecord; }
    // The stored class's child list (int32 count and the records), or empty.
    const QByteArray &StoredChildList() const { return FChildList; }

private:
    void ParseRecord();

    QByteArray FRecord;        // the stored record, length word included
    QByteArray FChildList;     // the stored child list of a composite class
    qsizetype FHeadEnd = -1;   // end of the int32 10 after the parameters
    qsizetype FTailStart = -1; // just after the stored name
    std::int64_t FStoredId = 0;
    QString FStoredName;
};

} // namespace mirtas
