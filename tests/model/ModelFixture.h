#pragma once
// A fresh application context per test, with the model's classes and a few
// small test classes registered:
//   "テスト図形"  a drawable-like leaf with options (both modes, no mode flags)
//   "テスト両用"  one stored layout, an authoring and a lesson class
//   "テストグループ" a composite
//   "ページ制御"  a page-control stand-in that names a target page
//   "テスト四角"  a drawable object with a four-point outline (TDrawObj)
//   "テスト動作"  an action object that carries an action record
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomCompo.h"
#include "model/LeafObj.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/ObjectRecord.h"
#include "model/PageTarget.h"
#include "model/SysInfo.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"

#include <gtest/gtest.h>
#include <memory>

namespace mirtas::test {

// 2024-01-01 00:00 UTC.
inline constexpr std::int64_t kStartUtc = 1704067200000;

class TTestLeaf : public TRepreLeaf {
public:
    using TRepreLeaf::TRepreLeaf;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    void CreateMode(TSysMode aMode) override;
    void SaveOption(TMetaStream &aStream) const override;
    void LoadOption(TMetaStream &aStream) override;
    bool Data(const QString &aCommand, const QVariant &aArg) override;

    std::int32_t Option = 0;
    QString Caption;
    QString FileNameSeen; // what "ファイル名" said before reading
};

class TTestPairBase : public TRepreLeaf {
public:
    using TRepreLeaf::TRepreLeaf;
    void SaveOption(TMetaStream &aStream) const override;
    void LoadOption(TMetaStream &aStream) override;
    double Amount = 0.0;
};
class TTestAuthorObj : public TTestPairBase {
public:
    using TTestPairBase::TTestPairBase;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};
class TTestExecObj : public TTestPairBase {
public:
    using TTestPairBase::TTestPairBase;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class TTestGroup : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class TTestPageControl : public TRepreLeaf, public IPageTarget {
public:
    using TRepreLeaf::TRepreLeaf;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    int TargetPage() const override { return Param.value1(); }
};

class TTestRect : public TDrawObj {
public:
    static constexpr std::int64_t kOrigin = 77;
    using TDrawObj::TDrawObj;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class TTestAction : public TRepreLeaf, public IActionParam {
public:
    using TRepreLeaf::TRepreLeaf;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    TActParam ActValue() const override { return Act; }
    TActParam Act;
};

void registerTestClasses(TObjClassList &aList);

class ModelTest : public ::testing::Test {
protected:
    ModelTest();

    TMakeInfo2 &info() { return ctx->MakeInfo(); }
    // A named test leaf with a four-point outline at (x, y).
    std::unique_ptr<TTestLeaf> leaf(double x = 10, double y = 20, std::uint8_t layer = 0, std::int32_t priority = 0);
    std::unique_ptr<TTestGroup> group();
    // A named drawable rectangle, corners clockwise from the top left.
    std::unique_ptr<TTestRect> rect(double x, double y, double w, double h);
    static QByteArray bytesOf(const TCommonObj &aObj);
    // A whole book-file image: header, seven offsets, then the page section.
    static QByteArray fileImage(const TMetaBook &aBook);
    // The lesson book read from such an image as a lesson is handed it,
    // opened at page 1.
    TExecBook &lessonBook(const QByteArray &aImage);

    TManualClock clock{kStartUtc};
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
};

} // namespace mirtas::test
