/*
 * Holds the editor's undo and redo stacks. Record pushes onto undo and empties redo. PopUndo and
 * PopRedo each move one step across, returning the stored entry and keeping the caller's current
 * state for the opposite direction.
 */
#include "text/TextUndo.h"

namespace mirtas {

bool restoresSnapshot(int aOperator)
{
    return aOperator != tuCaret && aOperator != tuSelect && (aOperator < tuSelectWord || aOperator > tuCancelSelect);
}

bool TTextUndo::Record(const TTextUndoEntry &aEntry)
{
    if (!FRecording)
        return false;
    if (!FUndo.empty() && aEntry.Operator != tuAttribute) {
        const TTextUndoEntry &top = FUndo.back();
        if (top.Operator == aEntry.Operator && (aEntry.Operator != tuCaret || top.Caret == aEntry.Caret))
            return false;
    }
    FUndo.push_back(aEntry);
    FRedo.clear();
    return true;
}

TTextUndoEntry TTextUndo::PopUndo(TTextUndoEntry aCurrent)
{
    // Precondition: CanUndo is true, since back() on an empty stack is undefined. The current
    // state is tagged with the undone step's operator.
    TTextUndoEntry top = std::move(FUndo.back());
    FUndo.pop_back();
    aCurrent.Operator = top.Operator;
    FRedo.push_back(std::move(aCurrent));
    return top;
}

TTextUndoEntry TTextUndo::PopRedo(TTextUndoEntry aCurrent)
{
    TTextUndoEntry top = std::move(FRedo.back());
    FRedo.pop_back();
    aCurrent.Operator = top.Operator;
    FUndo.push_back(std::move(aCurrent));
    return top;
}

void TTextUndo::Clear()
{
    FUndo.clear();
    FRedo.clear();
}

} // namespace mirtas
