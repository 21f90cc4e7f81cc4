#pragma once
// The handle description of a node: one form, one style set and one cursor
// per handle, and the rotation centre of the handle set.
#include "platform/RealPoint.h"

#include <cstdint>
#include <vector>

namespace mirtas {

class TMetaStream;
class TCommonObj;

enum TGrabType : std::uint8_t {
    gfNon = 0, gfRect = 1, gfOwn = 2, gfCircle = 3, gfFrame = 4, gfCross = 5, gfCustom = 6, gfCenter = 7
};
using TGrabForm = std::vector<std::uint8_t>; // TGrabType values

// Set of TGrabStyle, 16 bits, bit n = element n.
enum TGrabStyle : std::uint8_t {
    gmNon = 0, gmShow = 1, gmReserve0 = 2, gmNoFill = 3, gmSmall = 4, gmMid = 5, gmBig = 6,
    gmCenter = 7, gmAdsorb = 8, gmReserve1 = 9, gmReserve2 = 10
};
using TGrabMode = std::uint16_t;

constexpr TGrabMode grabMode(TGrabStyle s) { return TGrabMode(1u << s); }

class TGrabInfo {
public:
    static constexpr int kMaxGrabs = 1 << 16;

    explicit TGrabInfo(TCommonObj *aSelf = nullptr) : FSelf(aSelf) {}

    int Count() const { return int(FHandles.size()); }
    // Makes aCount handles of form gfRect, mode {gmMid, gmAdsorb}, cursor 0.
    void SetCount(int aCount);

    TGrabType GetGrabForm(int id) const;
    void SetGrabForm(int id, TGrabType value);
    TGrabMode GetGrabMode(int id) const;
    void SetGrabMode(int id, TGrabMode value);
    std::int16_t GetCursor(int id) const;
    void SetCursor(int id, std::int16_t value);
    bool GetVisible(int id) const;
    void SetVisible(int id, bool value);

    void AddGrab(TGrabType aType, TGrabMode aMode, std::int16_t aCursor);
    // Form, mode and cursor of the first min(count, source count) handles.
    void Assign(const TGrabInfo &aSource);
    void DelGrab(int aId);
    void CopyGrabForm(const TGrabForm &aGrabForm);
    void SetV2Style(const TGrabForm &aGrabForm);

    const TGrabForm &GrabForms() const { return FGrabForm; }
    TRealPoint RCenter() const { return FRCenter; }
    void SetRCenter(TRealPoint p) { FRCenter = p; }
    float Version() const { return FVersion; }
    TCommonObj *Self() const { return FSelf; }

    // The grab-info record (version 1.0, forms, modes and cursors, centre).
    void SaveToStream(TMetaStream &aStream) const;
    void LoadFromStream(TMetaStream &aStream);

private:
    // Grows (new handles: gfRect, {gmMid}, cursor 0) or shrinks the handles
    // and the forms together.
    void Resize(int aCount);

    struct THandle {
        TGrabMode mode;
        std::int16_t cursor;
    };
    float FVersion = 1.0f;
    std::vector<THandle> FHandles; // mode and cursor of each handle
    TGrabForm FGrabForm;           // as read, its length may differ
    TRealPoint FRCenter;
    TCommonObj *FSelf;
};

} // namespace mirtas
