#pragma once
// The lesson history: what the class changes on the page during a lesson
// (objects picked up and moved, turned, painted, placed and removed, page
// turns and whole-page actions), recorded by object id on the lesson book's
// current page, and undone a whole step at a time. It lives while a lesson
// runs and is separate from the authoring history.
//
// Recording and undoing are suspended while the halt depth is positive
// (flip-book runs, multi-drags, an undo in progress). Every suspension is
// taken through THalt, which gives it back on every path, errors included.
#include "model/ModelHooks.h"
#include "stream/MetaStream.h"
#include "platform/RealPoint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mirtas {

class TCommonObj;
class TMetaBook;
class TMetaPage;

// Operator codes of the lesson records.
enum TExUndoOperator : int {
    eoPage = 101,     // a page turn, or a page kept whole
    eoEdit = 103,     // an object's state
    eoDrag = 104,     // an object moved
    eoRemove = 106,   // an object removed, placed, or a trace path added
    eoPageSave = 110, // a page kept whole (multi-drags, flip-books)
};

class TExUndo : public ILessonRecord {
public:
    // aBook: the lesson book. aDepth: the depth asked for (kept, not enforced).
    explicit TExUndo(TMetaBook &aBook, int aDepth = 50);
    ~TExUndo() override;
    TExUndo(const TExUndo &) = delete;
    TExUndo &operator=(const TExUndo &) = delete;

    // ---- state ----
    // Every record freed; steps are numbered from 0 again.
    void Clear();
    // A book was opened for the lesson: recording on, no suspension.
    void Open();
    // Recording off and suspended.
    void Close();
    bool Recording() const { return FEnabled && FHalt <= 0; }
    int HaltDepth() const { return FHalt; }
    // Suspends (true) or resumes (false) recording and undo; the lesson
    // window's size is locked while suspended (OnSizeable).
    void Halt(bool aHalt);
    // A suspension for the life of the scope.
    class THalt {
    public:
        explicit THalt(TExUndo &aUndo) : FUndo(aUndo) { FUndo.Halt(true); }
        ~THalt() { FUndo.Halt(false); }
        THalt(const THalt &) = delete;
        THalt &operator=(const THalt &) = delete;

    private:
        TExUndo &FUndo;
    };

    // ---- recording (nothing while recording is off). aContinue false
    // starts a new step, true adds to the current one. ----
    void NewObj(TCommonObj *aObj, bool aContinue, TCommonObj *aParent = nullptr);
    void AddImage(TCommonObj *aObj, TCommonObj *aParent, bool aContinue) override;
    void Edit(int aOperator, TCommonObj *aObj, bool aContinue) override;
    // What an action is about to change: aObj, else the last object the
    // pupil used; a group's members, one step.
    void Action(TCommonObj *aObj, bool aContinue);
    void Drag(TCommonObj *aObj, bool aContinue);
    // A pick-up that moved the object less than a pixel leaves no step.
    void UnDrag(TCommonObj *aObj);
    void Remove(TCommonObj *aObj, bool aContinue);
    void ChgPage(int aPage, bool aContinue);
    void ChgPage(TMetaPage &aPage, bool aContinue);
    void PageSave(int aOperator, bool aContinue);
    // Around a flip-book run: the page kept, then recording suspended.
    void StartParara(int aOperator);
    void StopParara(int aOperator);
    // Withdraws the top records of the top step with operator aOperator.
    void Cancel(TCommonObj *aObj, int aOperator);
    // The step number goes back by aValue (records then join an older step).
    void DecUndoNo(int aValue) { FUndoNo -= aValue; }
    // The step number becomes that of the newest record whose operator is
    // not aOperator (aOperator > 0), else that of the top record.
    void LastUndoNo(int aOperator) override;

    // ---- undo ----
    // Takes back the top step; false when there is nothing to take back or
    // recording is suspended.
    bool ExecuteUndo();

    int Count() const { return int(FItems.size()); }
    int StepCount() const;
    int UndoNo() const { return FUndoNo; }
    int TopOperator() const;
    // The depth asked for at creation (no limit is applied).
    int Depth() const { return FMax; }

    // What the lesson window gives: the zoom now, the selection cleared, the
    // page repainted, the window's size lock, the last object used.
    std::function<double()> CurrentZoom;
    std::function<void()> ClearSelect;
    std::function<void()> Repaint;
    std::function<void(bool aSizeable)> OnSizeable;
    std::function<TCommonObj *()> LastActive;

    // The book the records refer to.
    TMetaBook &Book() const { return FBook; }
    // An object of the current page by id; none when gone.
    TCommonObj *Find(std::int64_t aId) const;
    double Zoom() const;

    class TRecord;

private:
    void Push(std::unique_ptr<TRecord> aRecord, bool aContinue);
    void PageRecord(TMetaPage &aPage, int aOperator, bool aContinue);

    TMetaBook &FBook;
    int FMax;
    bool FEnabled = false;
    int FHalt = 0;
    int FUndoNo = 0;
    std::vector<std::unique_ptr<TRecord>> FItems; // oldest first
};

// One lesson record: its step, its operator and the zoom it was made at.
class TExUndo::TRecord {
public:
    TRecord(int aOperator, double aZoom) : Operator(aOperator), Zoom(aZoom) {}
    virtual ~TRecord() = default;
    // The new record adds nothing to this one.
    virtual bool IsDisuse(const TRecord &) const { return false; }
    // Puts back what was recorded; false when its object is gone.
    virtual bool Restore(TExUndo &aOwner) = 0;
    virtual std::int64_t ObjId() const { return -1; }

    int UndoNo = 0;
    int Operator;
    double Zoom;
};

} // namespace mirtas
