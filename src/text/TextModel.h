#pragma once
// The text of one box, headless: the line entries with their fonts and
// attributes, the caret and selection, typed input with the automatic
// switch of digits to the arithmetic font, the control keys as model
// operations, wrapping at the box's width, the editor's undo and redo, and
// the stored text block.
//
// Every edit works on unwrapped paragraphs and rewraps afterwards; the
// caret is carried across as a paragraph and an offset in it.
#include "text/TextLine.h"
#include "text/TextUndo.h"
#include "text/TextWrap.h"

#include <QStringList>
#include <memory>

namespace mirtas {

class TMetaStream;

// Control characters the control-key handler takes.
enum TCtlChar : int { ccBackSpace = 8, ccTab = 9, ccReturn = 13, ccDelete = 46 };

enum class TCaretMove { Left, Right, Up, Down, Home, End, TextHome, TextEnd };

class TTextModel {
public:
    // aDefaultFont: the box's default font, used for new text and for
    // non-digits typed after arithmetic-font digits. aMeasure: widths for
    // wrapping (TQtTextMeasure when null); it must outlive the model.
    explicit TTextModel(const TMetaFont &aDefaultFont = TMetaFont(), const ITextMeasure *aMeasure = nullptr);

    // ---- content ----
    const TTextLines &Lines() const { return FLines; }
    int Count() const { return int(FLines.size()); }
    bool Empty() const;
    // The paragraphs joined by "\n" (wrapping ignored).
    QString Text() const;
    // The text of each display line.
    QStringList DisplayLines() const;
    // Replaces the text with aText (paragraphs by "\n") in the default
    // font; clears undo, caret at the start.
    void SetText(const QString &aText);
    void Clear();

    const TMetaFont &DefaultFont() const { return FDefaultFont; }
    void SetDefaultFont(const TMetaFont &aFont) { FDefaultFont = aFont; }
    void SetInputSettings(const TTextInputSettings &aSettings);
    const TTextInputSettings &InputSettings() const { return FInput; }
    // Wrapping at aOptions.Width (0: none); rewraps at once unless
    // aRewrap is false (text read stored wrapped keeps its line entries).
    void SetWrap(const TWrapOptions &aOptions, bool aRewrap = true);

    // ---- caret and selection ----
    TCaretPos Caret() const { return FSel.Caret; }
    const TRange &Selection() const { return FSel; }
    bool HasSelection() const { return !FSel.Empty(); }
    // Puts the caret at aPos (kept inside the text); with aExtend the
    // selection's anchor stays.
    void SetCaret(TCaretPos aPos, bool aExtend = false);
    void MoveCaret(TCaretMove aMove, bool aExtend = false);
    void SelectAll();
    void CancelSelect();
    QString SelectedText() const;
    // Display line of the caret and the caret's column in it.
    int CaretDisplayLine() const;

    // ---- editing ----
    // Typed text (control characters are dropped).
    void InsertText(const QString &aText);
    // Pasted text: "\n" breaks lines; no font switch.
    void PasteText(const QString &aText);
    // Replaces the entries by aLines as they are, with aSelection after it:
    // an edit the text's owner worked out itself (a label edits whole
    // items). Nothing is merged, converted or rewrapped. Recorded for undo
    // as aOperator, like the model's own edits.
    void ReplaceLines(TTextLines aLines, const TRange &aSelection, int aOperator);
    // Applies control characters one at a time (ccBackSpace, ccReturn,
    // ccDelete; others are ignored).
    void PutCtlChars(const QString &aKeys);
    void ControlKey(int aCode);
    void BackSpace() { ControlKey(ccBackSpace); }
    void Delete() { ControlKey(ccDelete); }
    void Return() { ControlKey(ccReturn); }
    // The font of the selected text, or of the whole text (and of new
    // text) when nothing is selected.
    void SetSelectionFont(const TMetaFont &aFont);
    bool Modified() const { return FModified; }
    void SetModified(bool aModified) { FModified = aModified; }

    // ---- undo ----
    bool CanUndo() const { return FUndo.CanUndo(); }
    bool CanRedo() const { return FUndo.CanRedo(); }
    void Undo();
    void Redo();
    const TTextUndo &UndoStack() const { return FUndo; }

    // ---- stream ----
    void SaveToStream(TMetaStream &aStream) const;
    QByteArray SaveToBytes() const;
    // Reads a text block; old symbol codes are converted. A damaged block
    // leaves the model empty and Damaged() true. Clears undo.
    bool LoadFromStream(TMetaStream &aStream);
    bool Damaged() const { return FDamaged; }

private:
    struct TParaPos {
        int Para = 0;
        int Offset = 0;
    };
    TParaPos ToPara(TCaretPos aPos) const;
    TCaretPos FromPara(TParaPos aPos) const;
    int ParagraphCount() const;
    int ParagraphLength(int aPara) const;
    TCaretPos Clamp(TCaretPos aPos) const;

    void EnsureLine();
    void Record(int aOperator);
    void Unwrap();
    void Rewrap();
    // Edits on unwrapped lines at the caret.
    void InsertRun(const QString &aText, const TMetaFont &aFont);
    void InsertPlain(const QString &aText);
    void BreakLine();
    void DeleteRange(TCaretPos aFirst, TCaretPos aLast);
    bool DoBackSpace();
    bool DoDelete();
    void DeleteSelection();
    // Splits the entry at aPos (unwrapped lines); answers the index of the
    // entry that starts there.
    int SplitAt(TCaretPos aPos);
    void Restore(const TTextUndoEntry &aEntry);
    TTextUndoEntry Current() const;
    bool LoadBlock(TMetaStream &aStream);

    TTextLines FLines;
    TMetaFont FDefaultFont;
    TTextInputSettings FInput;
    TWrapOptions FWrap;
    TQtTextMeasure FQtMeasure;
    const ITextMeasure *FMeasure;
    TRange FSel;
    TTextUndo FUndo;
    std::int32_t FNextId = 1;
    bool FModified = false;
    bool FDamaged = false;
};

} // namespace mirtas
