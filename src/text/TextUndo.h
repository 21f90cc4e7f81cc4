#pragma once
// The editor's own undo and redo. An entry keeps an operator, the caret
// and, for edits, a snapshot of the whole text (its text block). Entries of
// the same operator in a row are one step: a run of typing, of back spaces
// or of deletes is undone at once. The stacks have no size limit.
#include "text/TextTypes.h"

#include <QByteArray>
#include <vector>

namespace mirtas {

// Operator codes. 1, 2 and 5-8 only move the caret or the selection; the
// others restore a snapshot.
enum TTextUndoOp : int {
    tuCaret = 1, tuSelect = 2, tuSelectWord = 5, tuSelectLine = 6, tuSelectAll = 7, tuCancelSelect = 8,
    tuDeleteSelection = 11, tuInsert = 12, tuReturn = 13, tuBackSpace = 14, tuDelete = 15,
    tuPaste = 16, tuAttribute = 17,
};

struct TTextUndoEntry {
    int Operator = 0;
    TCaretPos Caret;
    QByteArray Snapshot; // empty for the caret operators
};

bool restoresSnapshot(int aOperator);

class TTextUndo {
public:
    // Records an entry unless recording is off or the top entry makes it
    // part of the same step (same operator; for tuCaret also the same
    // position; tuAttribute always records). A new record clears redo.
    // Returns whether it was kept.
    bool Record(const TTextUndoEntry &aEntry);

    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    // Pops the top undo entry; aCurrent (the state now) goes onto redo.
    TTextUndoEntry PopUndo(TTextUndoEntry aCurrent);
    // Pops the top redo entry; aCurrent goes back onto undo.
    TTextUndoEntry PopRedo(TTextUndoEntry aCurrent);
    void Clear();
    std::size_t Depth() const { return FUndo.size(); }

    // While off (during undo itself), Record does nothing.
    void SetRecording(bool aOn) { FRecording = aOn; }
    bool Recording() const { return FRecording; }

private:
    std::vector<TTextUndoEntry> FUndo;
    std::vector<TTextUndoEntry> FRedo;
    bool FRecording = true;
};

} // namespace mirtas
