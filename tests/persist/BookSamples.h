#pragma once
// Small object classes and sample books for the book-file tests, the
// benchmark and the fuzz target (no test framework needed):
//   "テスト図形"    a drawable leaf with an outline and option fields
//   "テスト音"      a leaf that holds a media file (otFile), named in Param.Text
//   "テストグループ" a composite
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/LeafObj.h"
#include "model/MakeInfo.h"
#include "model/ObjInfo.h"
#include "model/SysInfo.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <memory>

namespace mirtas::test {

class TSampleShape : public TRepreLeaf {
public:
    using TRepreLeaf::TRepreLeaf;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    void CreateMode(TSysMode aMode) override;
    void SaveOption(TMetaStream &aStream) const override;
    void LoadOption(TMetaStream &aStream) override;
    void DrawObj(TCanvas &aCanvas) override;

    std::int32_t Option = 0;
    QString Caption;
    bool FailSave = false; // writing this object raises a stream error
};

class TSampleSound : public TRepreLeaf {
public:
    using TRepreLeaf::TRepreLeaf;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    bool Value(const QString &aCommand, QVariant &aValue) const override;
};

class TSampleGroup : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

void registerSampleClasses(TObjClassList &aList);

// A context with the model's classes and the sample classes, authoring mode.
struct TSampleWorld {
    TSampleWorld();
    ~TSampleWorld();
    TManualClock clock{1704067200000}; // 2024-01-01 00:00 UTC
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
};

// A named shape with a four-point outline at (x, y).
std::unique_ptr<TSampleShape> sampleShape(TMakeInfo2 &aInfo, double x, double y, int aSeed);
// A new book of aPages user pages (plus the common page), each with
// aObjects objects: shapes, and every tenth object a group of two shapes.
void fillSampleBook(TAuthorBook &aBook, int aPages, int aObjects);

} // namespace mirtas::test
