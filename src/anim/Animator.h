#pragma once
// The animator ("アニメ編集"): a container action linked to one object, its
// target, holding key positions in step order. Each key is a full copy of
// the target placed where the object is to be at the end of its step, with
// the step's time in milliseconds. Key i ends step i; step 0 starts at the
// target's own place. The animator's action record carries the turn: exRotate
// in ExeType turns the object by Angle (radians) over the whole animation
// about the target's centre + MovePos.
//
// Authoring reads the stored record as TAnimator, lessons as TAnimatex; both
// share the stored layout of TAnimatorBase.
#include "actions/ActContnr.h"
#include "actions/Links.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace mirtas {

class TAnimPlayer;

struct TAnimKey {
    std::unique_ptr<TCommonObj> Copy; // hidden, never part of the page
    std::int32_t Time = 0;            // milliseconds of the step this key ends
    QByteArray Stored;                // lessons: the copy's record as read
};

class TAnimatorBase : public TActContnr {
public:
    explicit TAnimatorBase(TMakeInfo2 &aInfo);
    ~TAnimatorBase() override;

    int KeyCount() const { return int(FKeys.size()); }
    // The copy of key aIdx; none outside 0..count-1.
    TCommonObj *KeyCopy(int aIdx) const;
    // The time of key aIdx; 0 outside 0..count-1.
    std::int32_t GetTime(int aIdx) const;
    std::vector<int> Times() const;
    // The centre of key aIdx's copy; (0, 0) outside 0..count-1.
    TRealPoint GetPosition(int aIdx) const;
    // The key whose copy has that id; none when absent.
    TCommonObj *GetVirtObj(std::int64_t aId) const;
    // The index of the key whose copy is aObj; -1 when none.
    int KeyIndexOf(const TCommonObj *aObj) const;
    // The target: the first target of its link holder.
    TCommonObj *Target() const { return LinkedObj(); }

    // int32 count, then each key's record in step order.
    void LoadChildList(TMetaStream &aStream) override;
    void SaveChildList(TMetaStream &aStream) const override;
    // The action record and target id; a record in the oldest form (the
    // old action record, then the target's name) is read as such.
    void LoadOption(TMetaStream &aStream) override;
    void LoadOption_Old(TMetaStream &aStream) override;
    // The stored target, or in the oldest books the object of that name.
    void UpdateLink(TCustomCompo *aCompo) override;
    QString LinkedName; // the target of the oldest books, by name
    // The keys are its own: moving, scaling and renaming carry them along.
    void Move(const TRealPoint &aOffset) override;
    void Scaling(double aRate, const TRealPoint &aOrg) override;

protected:
    // Appends (or inserts at aIdx when below the count) aCopy as a key,
    // hidden; a negative time takes the default. Answers the copy.
    TCommonObj *PutKey(int aIdx, std::unique_ptr<TCommonObj> aCopy, std::int32_t aTime);
    void FreeKeys() { FKeys.clear(); }

    std::vector<TAnimKey> FKeys;
};

// The animator as the teacher edits it.
class TAnimator : public TAnimatorBase {
public:
    explicit TAnimator(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // Hides aObj and appends it as a key of aTime (a negative time takes
    // the default); answers it.
    TCommonObj *AddNewObj(std::unique_ptr<TCommonObj> aObj, std::int32_t aTime);
    TCommonObj *AddObj(std::unique_ptr<TCommonObj> aObj) { return AddNewObj(std::move(aObj), 1000); }
    // The same at aIdx (appended when aIdx is not below the count).
    TCommonObj *InsertNewObj(int aIdx, std::unique_ptr<TCommonObj> aObj, std::int32_t aTime);
    // A key centred at aPos: a copy of the last key, or of the target when
    // there is none, named afresh, with the default time. None without a
    // target.
    TCommonObj *AddVirtObj(const TRealPoint &aPos);
    // Ignored outside 0..count-1 and for a negative time.
    void SetTime(int aIdx, std::int32_t aValue);
    // Frees key aIdx; false when there is none.
    bool DeleteKey(int aIdx);
    // With n the first key whose copy is visible, the key at n + aId taken
    // round the key count; none when no copy is visible or there are no keys.
    TCommonObj *ActiveVirt(int aId) const;
    // Turning centre: the target's centre + MovePos.
    TRealPoint RotateCenter() const;
    void SetRotateCenter(const TRealPoint &aValue);

    // The key list ("時間": the target's centre, then each key's centre and
    // time) and, with a target, the turn ("回 転").
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

    // Unlinking the target frees every key.
    void SetLinkedObj(TCommonObj *aValue) override;
    // Only its own visibility: the key copies stay hidden.
    void SetVisible(bool aValue) override { FVisible = aValue; }

    // ---- showing keys while the teacher edits them ----
    // The copy shown now (the first visible one); none when all are hidden.
    TCommonObj *ShownKey() const;
    // Shows aCopy (one of its keys' copies) and hides every other; answers
    // the area to repaint.
    QRect ShowKey(TCommonObj *aCopy);
    // Hides every key copy; answers the area to repaint.
    QRect HideVirtObj();
    // The area of the box, the path through the keys and the copies shown.
    QRect PaintRect() const;

    // The box with "ｱﾆﾒ" and, with a target and keys, the dotted path from
    // the target's centre through every key's centre.
    void DrawObj(TCanvas &aCanvas) override;
    // The box and every key copy shown.
    void Paint(TCanvas &aCanvas) override;
    // While a key copy is shown the animator can be painted (the copy is).
    bool ICan(TActKind aTask) const override;
    // The animator when its box or a key copy shown is hit.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    // The box and every key copy rebuilt.
    void ReMake() override;
    // With turning on, an angle and keys: the path of the turn, step by
    // step (points alternately green and grey), and the last key turned by
    // the whole angle; answers the area drawn.
    QRect DrawTurnPreview(TCanvas &aCanvas) const;
};

// The animator's link holder: its single target, drawn with the turn preview.
class TAmnDeLink : public TContnrLink {
public:
    explicit TAmnDeLink(TAnimator &aSelf) : TContnrLink(aSelf) {}
    QRect DrawLinkLine(TCanvas &aCanvas, const QRect &aClipRect) override;
};

// The animator in a lesson: invisible, it plays its keys when run.
class TAnimatex : public TAnimatorBase {
public:
    explicit TAnimatex(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    void CreateMode(TSysMode aMode) override;
    // The page opens: the player gets ready for the target.
    void Open(int aPNo) override;
    // The page closes: a run in progress jumps to its end.
    void Close() override;
    void Paint(TCanvas &) override {}
    void ReMake() override {}
    TCommonObj *Search(const TRealPoint &, TSearch) override { return nullptr; }
    void SetVisible(bool aValue) override { FVisible = aValue; }
    void LoadChildList(TMetaStream &aStream) override;

    // The copy of key aIdx made afresh from its record as read, so every
    // play starts from the stored key, laid out at the page's zoom; none
    // outside 0..count-1. Stored records stay at zoom 1.
    std::unique_ptr<TCommonObj> FreshKey(int aIdx) const;
    // The zoom the lesson page is laid out at (1 when unknown or unsound).
    double PageZoom() const;
    TAnimPlayer *Player() const;

    // Carried along with its container: the key copies move, and the offset
    // is gathered until ResetOffset, for the stored keys (MoveStoredKeys).
    void Move(const TRealPoint &aOffset) override;
    TRealPoint Offset() const { return FOffset; }
    void ResetOffset() { FOffset = {}; }
    // The stored record of every key whose copy plays by itself (has a
    // drawing executor) moves by aOffset.
    void MoveStoredKeys(const TRealPoint &aOffset);
    // Turned with its container: every key turns by aAngle about the
    // turning centre (the target's centre + MovePos), copy and stored record.
    void RotateInside(double aAngle);

private:
    // Key aIdx as stored, at zoom 1.
    std::unique_ptr<TCommonObj> StoredKey(int aIdx) const;
    // Key aIdx's stored record read afresh, changed by aChange, stored again.
    template <typename F>
    void ChangeStoredKey(int aIdx, F &&aChange);

    TRealPoint FOffset{};
};

} // namespace mirtas
