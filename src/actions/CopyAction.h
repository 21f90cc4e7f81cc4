#pragma once
// The copy action ("コピー＆複数ペースト"): a click on an object that links
// to it makes a copy of that object. With a target the copies are laid out
// in a row from the target, one offset step further each time; without one
// the copy is placed over the object clicked. No page visit makes more
// copies than the limit the teacher set (at most kMaxLimit).
//
// The offset and the limit are kept in Param.Text as "code*limit", where
// code = |y| + 1000 × |x|, plus 2000000 when x < 0 and 3000000 when y < 0.
#include "actions/ActEx.h"
#include "actions/ActionObj.h"
#include "actions/Links.h"
#include "model/ObjInfo.h"

#include <QPoint>

namespace mirtas {

// Moves a lesson object by aOffset as an action moves it (a drawable through
// its handle points) and rebuilds it.
void MoveInLesson(TCommonObj &aObj, const TRealPoint &aOffset);

// The target: as a single-link action's, and no animated class.
class TCopyLink : public TActLink {
public:
    using TActLink::TActLink;
    bool CanLink(TCommonObj *aObj) const override;
};

// The offset and the limit as Param.Text keeps them.
struct TCopyCode {
    static constexpr int kMaxOffset = 999;
    static constexpr int kMaxLimit = 999;

    QPoint Offset{25, 10};
    int Limit = kMaxLimit;

    // "code*limit".
    QString Encode() const;
    // The offset from the code before "*" (none that is a number: the
    // offset stays aDefault's), the limit after it (none: kMaxLimit);
    // both bounded as the property page bounds them.
    static TCopyCode Decode(const QString &aText, const TCopyCode &aDefault);
    static TCopyCode Decode(const QString &aText) { return Decode(aText, TCopyCode{}); }
};

// Makes the copies.
class TCopyEx : public TActEx {
public:
    using TActEx::TActEx;
    // The walk ends here when it was not begun at a point, is spent, or
    // passed this action already (a target is not needed).
    bool StopChain(const TObjList &aCircuit, const TCommonObj *aAction) const override;

protected:
    // The source is the last object of the walk that can be shown; its copy
    // is laid out from the target, or placed over the source.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
};

class TFor_Copy : public TSingleLinkAction {
public:
    // Layer 10, priority 30, no kinds, width 1, no handles, black line, no
    // face colour, empty text.
    static TObjParam DefaultParam();

    explicit TFor_Copy(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    QPoint OffsetPos() const { return FCode.Offset; }
    int CopyLimit() const { return FCode.Limit; }
    // Sets the offset and the limit (bounded) and encodes them into Text.
    void SetCode(const TCopyCode &aCode);
    const TCopyCode &Code() const { return FCode; }

    // Copies made on this page visit.
    int CopyCount = 0;
    // The offset of the last copy laid out from the target.
    TRealPoint endPos{};

    // The maker; in a lesson also the executor.
    void CreateMode(TSysMode aMode) override;
    // The box and "コピー".
    void DrawObj(TCanvas &aCanvas) override;
    // The page opened: no copies made yet.
    void Open(int aPNo) override;
    // The record; Text then gives the offset and the limit.
    void LoadFromMStream(TMetaStream &aStream) override;
    // Decodes Text, remakes the box, and encodes Text again.
    void ReMake() override;
    // The page "実行": "拡 縮", "増幅X", "増幅Y", "制限数".
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

private:
    TCopyCode FCode;
};

} // namespace mirtas
