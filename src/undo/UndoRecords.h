#pragma once
// The records of the authoring history. A record names its object by id and
// finds it again through the page of the stack that runs it, so that no
// record keeps a pointer from one step to the next; only a delete record
// keeps the whole object, as its saved bytes.
#include "platform/RealPoint.h"
#include "stream/MetaStream.h"

#include <cstdint>
#include <vector>

namespace mirtas {

class IAnimUndo;
class TCommonObj;
class TCustomCompo;

// An object whose link points at another, and where in its links it does.
struct TLinkSource {
    TCommonObj *action = nullptr;
    int index = 0;
};
using TLinkSources = std::vector<TLinkSource>;

// What a record sees of the stack that runs it.
class IUndoOwner {
public:
    virtual ~IUndoOwner() = default;
    // The object with that id on the work page; none when it is not there.
    virtual TCommonObj *GetTarget(std::int64_t aId) const = 0;
    // The page the records refer to; none while no page is open.
    virtual TCustomCompo *WorkPage() const = 0;
    // The page's objects whose links point at aClient.
    virtual TLinkSources LinkIterator(const TCommonObj &aClient) const = 0;
    // The animation share of the history, when installed.
    virtual IAnimUndo *AnimUndo() const = 0;
};

class TUndo {
public:
    virtual ~TUndo() = default;
    // Whether aNew, recorded on top of this record, adds nothing to it.
    virtual bool IsDisuse(const TUndo &aNew) const = 0;
    // Undoes the record; answers the object to select afterwards, or none.
    virtual TCommonObj *ExecuteUndo(IUndoOwner &aOwner) = 0;
    // The group (one user action) the record belongs to.
    virtual int UndoNo() const = 0;
    // The record this one stands for: itself, or the record a wrapper wraps.
    virtual const TUndo &Subject() const { return *this; }
};

// A record about one object.
class TUndoObj : public TUndo {
public:
    TUndoObj(int aUndoNo, const TCommonObj &aObj, int aOperator);

    int UndoNo() const override { return FUndoNo; }
    std::int64_t ObjIdx() const { return FObjIdx; }
    int Operator() const { return FOperator; }
    bool IsDisuse(const TUndo &) const override { return false; }

protected:
    int FUndoNo;
    std::int64_t FObjIdx;
    std::uint16_t FOperator;
};

// The object was created: undo takes it away again.
class TUndoCreate : public TUndoObj {
public:
    TUndoCreate(int aUndoNo, const TCommonObj &aObj);
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
};

// The object's whole state, saved before an edit.
class TUndoEdit : public TUndoObj {
public:

    // Saved under code 20 whatever aOperator is.
    TUndoEdit(int aUndoNo, const TCommonObj &aObj, int aOperator);

    bool IsDisuse(const TUndo &aNew) const override;
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;

    const QByteArray &Saved() const { return FObjStream.data(); }
    bool IgnoreStream() const { return FIgnoreStream; }

protected:
    TMetaStream FObjStream;
    bool FIgnoreStream = false;
};

// The object was deleted: undo makes it again from its saved bytes and puts
// it back at its place in the drawing order.
class TUndoDelete : public TUndoEdit {
public:
    TUndoDelete(int aUndoNo, const TCommonObj &aObj, int aIndex);

    bool IsDisuse(const TUndo &) const override { return false; }
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
    int Index() const { return FIndex; }

private:
    int FIndex;
};

// The object is about to move (code 3 by the arrow keys, 5 by the mouse).
class TUndoMove : public TUndoObj {
public:
    TUndoMove(int aUndoNo, const TCommonObj &aObj, int aOperator);

    // Arrow-key moves of one object collapse into the first.
    bool IsDisuse(const TUndo &aNew) const override;
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
    TRealPoint Point0() const { return FPoint0; }

    // The point a move is measured by: the first outline point; for a
    // composite without an outline of its own, that of its first part.
    static TRealPoint FirstPoint(const TCommonObj &aObj);

private:
    TRealPoint FPoint0;
};

// The object's position in its container's drawing order.
class TUndoPriority : public TUndoObj {
public:
    TUndoPriority(int aUndoNo, const TCommonObj &aObj);
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
    int Index() const { return FIndex; }

private:
    int FIndex;
};

// Shared by the records: the area before a change is repainted, the bounds
// recomputed from the outline and the picture rebuilt and shown.
void invalidateObj(TCommonObj &aObj);
void refreshObj(TCommonObj &aObj);

} // namespace mirtas
