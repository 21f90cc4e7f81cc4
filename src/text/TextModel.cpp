/*
 * Holds a box's text as a list of entries (runs) and edits it. Typing, pasting, control keys and
 * font changes record an undo entry, unwrap the entries, change them and rewrap them with the
 * measure. The caret and anchor survive this by passing through paragraph positions (paragraph,
 * character offset) with ToPara and FromPara, because entry positions change whenever the lines
 * are re-split. Undo entries hold the caret and, for some operators, a snapshot of the whole text
 * block, which Restore reads back.
 */
#include "text/TextModel.h"

#include "stream/MetaStream.h"
#include "text/CharTables.h"
#include "text/TextBlock.h"

#include <algorithm>
#include <limits>

namespace mirtas {

namespace {

// Typed text keeps printable characters only.
QString printable(const QString &aText)
{
    QString result;
    for (QChar c : aText)
        if (c.unicode() >= 32 && c.unicode() != 127)
            result += c;
    return result;
}

} // namespace

TTextModel::TTextModel(const TMetaFont &aDefaultFont, const ITextMeasure *aMeasure)
    : FDefaultFont(aDefaultFont), FMeasure(aMeasure ? aMeasure : &FQtMeasure)
{
    // The wrap width stays 0 until SetWrap gives one.
    FWrap.Width = 0.0;
}

// ---- content ----

bool TTextModel::Empty() const
{
    // Two empty paragraphs are not empty; no entries at all, or a single empty paragraph, is.
    return std::all_of(FLines.begin(), FLines.end(), [](const TTextLine &l) { return l.Text.isEmpty(); })
        && ParagraphCount() <= 1;
}

QString TTextModel::Text() const
{
    QString text;
    for (size_t i = 0; i < FLines.size(); ++i) {
        text += FLines[i].Text;
        // A line feed follows each paragraph-ending entry except the text's last, so "ab" (eaCrlf)
        // then "cd" (eaEof) gives "ab\ncd".
        if (endsParagraph(FLines[i].Attr.EOLAttr) && i + 1 < FLines.size())
            text += u'\n';
    }
    return text;
}

QStringList TTextModel::DisplayLines() const
{
    QStringList result;
    for (const auto &[first, last] : displayLineRanges(FLines)) {
        QString line;
        for (int k = first; k <= last; ++k)
            line += FLines[size_t(k)].Text;
        result.append(line);
    }
    return result;
}

void TTextModel::SetText(const QString &aText)
{
    FLines.clear();
    // Each paragraph becomes one entry in the default font with a fresh id. All but the last end
    // with eaCrlf and the last with eaEof. An empty string still gives one empty entry, because
    // QString::split keeps empty parts by default.
    const QStringList paras = aText.split(u'\n');
    for (qsizetype i = 0; i < paras.size(); ++i)
        FLines.push_back({printable(paras[i]),
                          TStrAttr{FNextId++, i + 1 == paras.size() ? eaEof : eaCrlf, 1.0f, 0.0f, FDefaultFont}});
    // The selection is reset before Rewrap maps it. Undo is cleared afterwards, so the new text
    // cannot be undone; the modified flag is left as it was.
    FSel = {};
    Rewrap();
    FUndo.Clear();
    FDamaged = false;
}

void TTextModel::Clear()
{
    // This leaves no entries at all; the editing methods make one again through EnsureLine. Ids
    // keep counting from FNextId.
    FLines.clear();
    FSel = {};
    FUndo.Clear();
    FDamaged = false;
}

void TTextModel::SetInputSettings(const TTextInputSettings &aSettings)
{
    FInput = aSettings;
    // Every name contains the empty string, so an empty face would make InsertText treat every run
    // as being in the math font.
    if (FInput.MathFace.isEmpty())
        FInput.MathFace = TMetaFont::kDefaultMathFace;
}

void TTextModel::SetWrap(const TWrapOptions &aOptions, bool aRewrap)
{
    FWrap = aOptions;
    // Passing false keeps the stored wrapping until the next edit rewraps.
    if (aRewrap)
        Rewrap();
}

// ---- positions ----

int TTextModel::ParagraphCount() const { return int(paragraphRanges(FLines).size()); }

int TTextModel::ParagraphLength(int aPara) const
{
    const auto paras = paragraphRanges(FLines);
    // A paragraph out of range has length 0.
    if (aPara < 0 || aPara >= int(paras.size()))
        return 0;
    int length = 0;
    for (int k = paras[size_t(aPara)].first; k <= paras[size_t(aPara)].second; ++k)
        length += int(FLines[size_t(k)].Text.size());
    return length;
}

TCaretPos TTextModel::Clamp(TCaretPos aPos) const
{
    // An empty text clamps every position to {0, 0}.
    if (FLines.empty())
        return {};
    aPos.Line = std::clamp(aPos.Line, 0, Count() - 1);
    aPos.Col = std::clamp(aPos.Col, 0, int(FLines[size_t(aPos.Line)].Text.size()));
    return aPos;
}

TTextModel::TParaPos TTextModel::ToPara(TCaretPos aPos) const
{
    aPos = Clamp(aPos);
    TParaPos result;
    // Offsets add up across the runs and wrapped pieces of a paragraph and restart after each
    // paragraph-ending entry. Example: for "ab" (eaUnKnown), "cd" (eaCrlf), "ef", {1, 1} gives
    // paragraph 0, offset 3, and {2, 1} gives paragraph 1, offset 1.
    for (int k = 0; k < aPos.Line; ++k) {
        result.Offset += int(FLines[size_t(k)].Text.size());
        if (endsParagraph(FLines[size_t(k)].Attr.EOLAttr)) {
            ++result.Para;
            result.Offset = 0;
        }
    }
    result.Offset += aPos.Col;
    return result;
}

TCaretPos TTextModel::FromPara(TParaPos aPos) const
{
    const auto paras = paragraphRanges(FLines);
    if (paras.empty())
        return {};
    // A paragraph out of range is clamped to the first or last one, and a negative offset to 0. An
    // offset past the paragraph's end lands at its end.
    const auto [first, last] = paras[size_t(std::clamp(aPos.Para, 0, int(paras.size()) - 1))];
    int offset = std::max(0, aPos.Offset);
    for (int k = first; k <= last; ++k) {
        const int length = int(FLines[size_t(k)].Text.size());
        // At a run boundary the caret stays with the run before; at the end
        // of a wrapped display line it goes to the start of the next.
        if (offset < length || (offset == length && (k == last || FLines[size_t(k)].Attr.EOLAttr != eaWrapped)))
            return {k, offset};
        // Example: for "ab" (eaWrapped) then "cd", offset 2 gives {1, 0}; if "ab" ended with
        // eaUnKnown it would give {0, 2}.
        offset -= length;
    }
    return {last, int(FLines[size_t(last)].Text.size())};
}

// ---- caret and selection ----

void TTextModel::SetCaret(TCaretPos aPos, bool aExtend)
{
    // The caret is clamped into the text, and the anchor follows it only when not extending.
    FSel.Caret = Clamp(aPos);
    if (!aExtend)
        FSel.Anchor = FSel.Caret;
}

int TTextModel::CaretDisplayLine() const
{
    const auto lines = displayLineRanges(FLines);
    // This finds the first display line whose last entry is at or after the caret's entry, with 0
    // as the fallback.
    for (int d = 0; d < int(lines.size()); ++d)
        if (FSel.Caret.Line <= lines[size_t(d)].second)
            return d;
    return 0;
}

void TTextModel::MoveCaret(TCaretMove aMove, bool aExtend)
{
    if (FLines.empty())
        return;
    const TCaretPos before = FSel.Caret;
    TCaretPos target = before;
    const auto lines = displayLineRanges(FLines);
    const int d = CaretDisplayLine();
    const auto [first, last] = lines[size_t(d)];
    switch (aMove) {
    case TCaretMove::Left:
    case TCaretMove::Right: {
        // Left and Right step through paragraph offsets. Crossing a run or wrap boundary costs one
        // character, crossing a paragraph break lands at the end of the previous paragraph or the
        // start of the next, and at the text's ends the position stays.
        TParaPos p = ToPara(before);
        if (aMove == TCaretMove::Left) {
            if (p.Offset > 0)
                --p.Offset;
            else if (p.Para > 0)
                p = {p.Para - 1, ParagraphLength(p.Para - 1)};
        } else {
            if (p.Offset < ParagraphLength(p.Para))
                ++p.Offset;
            else if (p.Para + 1 < ParagraphCount())
                p = {p.Para + 1, 0};
        }
        target = FromPara(p);
        break;
    }
    case TCaretMove::Home: target = {first, 0}; break;
    case TCaretMove::End: target = {last, int(FLines[size_t(last)].Text.size())}; break;
    case TCaretMove::TextHome: target = {0, 0}; break;
    case TCaretMove::TextEnd: target = {Count() - 1, int(FLines.back().Text.size())}; break;
    case TCaretMove::Up:
    case TCaretMove::Down: {
        const int to = d + (aMove == TCaretMove::Up ? -1 : 1);
        // On the first or last display line, Up or Down leaves the target at the caret.
        if (to < 0 || to >= int(lines.size()))
            break;
        // The column is a character count from the display line's start, not an x. Example: column
        // 5 on a target line of runs "abc" and "defg" gives {second run, 2}, and a shorter target
        // line puts the caret at its end.
        int column = before.Col;
        for (int k = first; k < before.Line; ++k)
            column += int(FLines[size_t(k)].Text.size());
        const auto [tFirst, tLast] = lines[size_t(to)];
        target = {tLast, int(FLines[size_t(tLast)].Text.size())};
        for (int k = tFirst; k <= tLast; ++k) {
            const int length = int(FLines[size_t(k)].Text.size());
            if (column <= length) {
                target = {k, column};
                break;
            }
            column -= length;
        }
        break;
    }
    }
    // A move that stays in place records nothing when extending or when nothing is selected.
    // Without extending, a selection is still collapsed even if the caret does not move.
    if (target == before && (aExtend || FSel.Empty()))
        return;
    // The step is recorded before the caret changes, so the undo entry holds the caret it moves
    // from.
    Record(aExtend ? tuSelect : tuCaret);
    SetCaret(target, aExtend);
}

void TTextModel::SelectAll()
{
    // An empty text has no end position to select to.
    if (FLines.empty())
        return;
    Record(tuSelectAll);
    FSel.Anchor = {0, 0};
    FSel.Caret = {Count() - 1, int(FLines.back().Text.size())};
}

void TTextModel::CancelSelect()
{
    if (FSel.Empty())
        return;
    Record(tuCancelSelect);
    FSel.Anchor = FSel.Caret;
}

QString TTextModel::SelectedText() const
{
    if (FSel.Empty())
        return {};
    const TParaPos a = ToPara(FSel.First());
    const TParaPos b = ToPara(FSel.Last());
    // The selection is sliced out of the joined text by paragraph offsets. Example: first {para 0,
    // offset 3} and last {para 2, offset 1} give paragraph 0 from offset 3, all of paragraph 1 and
    // one character of paragraph 2, joined by line feeds.
    const QStringList paras = Text().split(u'\n');
    if (a.Para == b.Para)
        return paras[a.Para].mid(a.Offset, b.Offset - a.Offset);
    QString result = paras[a.Para].mid(a.Offset);
    for (int p = a.Para + 1; p < b.Para; ++p)
        result += u'\n' + paras[p];
    return result + u'\n' + paras[b.Para].left(b.Offset);
}

// ---- editing helpers ----

void TTextModel::EnsureLine()
{
    // The editing helpers index FLines at the caret's entry, so at least one entry must exist
    // before they run.
    if (FLines.empty())
        FLines.push_back({QString(), TStrAttr{FNextId++, eaEof, 1.0f, 0.0f, FDefaultFont}});
}

void TTextModel::Record(int aOperator)
{
    // Nothing is recorded while Restore runs. The whole-text snapshot is taken only for operators
    // that restoresSnapshot accepts, and it shows the text before the change because callers
    // record first.
    if (FUndo.Recording())
        FUndo.Record({aOperator, FSel.Caret, restoresSnapshot(aOperator) ? SaveToBytes() : QByteArray()});
}

void TTextModel::Unwrap()
{
    // Entry positions do not survive re-splitting, so the selection passes through paragraph
    // positions.
    const TParaPos caret = ToPara(FSel.Caret);
    const TParaPos anchor = ToPara(FSel.Anchor);
    unwrapLines(FLines);
    FSel = {FromPara(anchor), FromPara(caret)};
}

void TTextModel::Rewrap()
{
    const TParaPos caret = ToPara(FSel.Caret);
    const TParaPos anchor = ToPara(FSel.Anchor);
    unwrapLines(FLines);
    wrapLines(FLines, FWrap, *FMeasure, FNextId);
    FSel = {FromPara(anchor), FromPara(caret)};
}

void TTextModel::InsertRun(const QString &aText, const TMetaFont &aFont)
{
    const auto [k, col] = FSel.Caret;
    TTextLine &current = FLines[size_t(k)];
    // The new run copies the current entry's height rate and spacing but takes aFont, a fresh id
    // and no line end. The rest keeps the current entry's end, so a paragraph break stays after
    // it. Example: "abcd" with the caret at column 2 and text "12" gives "ab", "12", "cd" with the
    // caret after "2".
    TTextLine run{aText, current.Attr};
    run.Attr.Font = aFont;
    run.Attr.LineId = FNextId++;
    run.Attr.EOLAttr = eaUnKnown;
    TTextLine rest{current.Text.mid(col), current.Attr};
    rest.Attr.LineId = FNextId++;
    current.Text.truncate(col);
    current.Attr.EOLAttr = eaUnKnown;
    FLines.insert(FLines.begin() + k + 1, {std::move(run), std::move(rest)});
    SetCaret({k + 1, int(aText.size())});
}

void TTextModel::InsertPlain(const QString &aText)
{
    // The caller must make sure the caret sits on an existing entry.
    FLines[size_t(FSel.Caret.Line)].Text.insert(FSel.Caret.Col, aText);
    SetCaret({FSel.Caret.Line, FSel.Caret.Col + int(aText.size())});
}

void TTextModel::BreakLine()
{
    const auto [k, col] = FSel.Caret;
    TTextLine &current = FLines[size_t(k)];
    // The rest inherits the entry's end and font, while the entry itself now ends its paragraph.
    TTextLine rest{current.Text.mid(col), current.Attr};
    rest.Attr.LineId = FNextId++;
    current.Text.truncate(col);
    current.Attr.EOLAttr = eaCrlf;
    FLines.insert(FLines.begin() + k + 1, std::move(rest));
    SetCaret({k + 1, 0});
}

void TTextModel::DeleteRange(TCaretPos aFirst, TCaretPos aLast)
{
    if (aFirst.Line == aLast.Line) {
        FLines[size_t(aFirst.Line)].Text.remove(aFirst.Col, aLast.Col - aFirst.Col);
    } else {
        FLines[size_t(aFirst.Line)].Text.truncate(aFirst.Col);
        FLines[size_t(aFirst.Line)].Attr.EOLAttr = eaUnKnown;
        FLines[size_t(aLast.Line)].Text.remove(0, aLast.Col);
        FLines.erase(FLines.begin() + aFirst.Line + 1, FLines.begin() + aLast.Line);
    }
    SetCaret(aFirst);
}

void TTextModel::DeleteSelection()
{
    Record(tuDeleteSelection);
    // After Unwrap, FSel holds positions in the unwrapped entries that DeleteRange works on. The
    // caret is then set through its paragraph position, so it follows FromPara's rule at run
    // boundaries.
    Unwrap();
    const TParaPos first = ToPara(FSel.First());
    DeleteRange(FSel.First(), FSel.Last());
    SetCaret(FromPara(first));
}

int TTextModel::SplitAt(TCaretPos aPos)
{
    TTextLine &line = FLines[size_t(aPos.Line)];
    // Returns the index of the entry that starts at aPos: the same entry at column 0, the next
    // entry at or past the end, and otherwise the new second half. Example: "abcd" at column 2
    // becomes "ab", "cd" and returns aPos.Line + 1.
    if (aPos.Col <= 0)
        return aPos.Line;
    if (aPos.Col >= line.Text.size())
        return aPos.Line + 1;
    TTextLine rest{line.Text.mid(aPos.Col), line.Attr};
    rest.Attr.LineId = FNextId++;
    line.Text.truncate(aPos.Col);
    line.Attr.EOLAttr = eaUnKnown;
    FLines.insert(FLines.begin() + aPos.Line + 1, std::move(rest));
    return aPos.Line + 1;
}

void TTextModel::SetSelectionFont(const TMetaFont &aFont)
{
    EnsureLine();
    Record(tuAttribute);
    // With no selection, the font becomes the default and applies to every run.
    if (!HasSelection()) {
        FDefaultFont = aFont;
        for (TTextLine &line : FLines)
            line.Attr.Font = aFont;
        Rewrap();
        FModified = true;
        return;
    }
    const TParaPos caret = ToPara(FSel.Caret);
    const TParaPos anchor = ToPara(FSel.Anchor);
    Unwrap();
    const TCaretPos first = FSel.First(), last = FSel.Last();
    // The end is split first so that the start, which lies before it, stays valid. Splitting at
    // the start then inserts at most one entry before the end, and shift adds it back. Example:
    // "abcdef" selected from column 1 to 4 becomes "abcd", "ef" (end 1), then "a", "bcd", "ef"
    // (begin 1, shift 1), so only "bcd" gets the font.
    const int end = SplitAt(last);
    const std::size_t count = FLines.size();
    const int begin = SplitAt(first);
    const int shift = int(FLines.size() - count); // a split before the end moves it
    for (int i = begin; i < end + shift; ++i)
        FLines[size_t(i)].Attr.Font = aFont;
    // The selection is restored from the paragraph positions taken before unwrapping.
    FSel = {FromPara(anchor), FromPara(caret)};
    Rewrap();
    FModified = true;
}

bool TTextModel::DoBackSpace()
{
    // The paragraph position is taken before Unwrap. At the very start of the text nothing is
    // recorded, and false tells the caller to skip the rewrap.
    const TParaPos p = ToPara(FSel.Caret);
    if (p.Para == 0 && p.Offset == 0)
        return false;
    Record(tuBackSpace);
    Unwrap();
    // At a paragraph's start, the paragraph joins the previous one by clearing that paragraph's
    // final end mark. The caret lands where the previous paragraph used to end.
    if (p.Offset == 0) {
        const int previousLength = ParagraphLength(p.Para - 1);
        FLines[size_t(paragraphRanges(FLines)[size_t(p.Para - 1)].second)].Attr.EOLAttr = eaUnKnown;
        SetCaret(FromPara({p.Para - 1, previousLength}));
        return true;
    }
    // The character before the caret: the run holding offset - 1.
    int offset = p.Offset - 1;
    // The loop stops inside the paragraph, because offset is below the paragraph's length.
    for (int k = paragraphRanges(FLines)[size_t(p.Para)].first;; ++k) {
        QString &text = FLines[size_t(k)].Text;
        if (offset < text.size()) {
            text.remove(offset, 1);
            break;
        }
        offset -= int(text.size());
    }
    SetCaret(FromPara({p.Para, p.Offset - 1}));
    return true;
}

bool TTextModel::DoDelete()
{
    const TParaPos p = ToPara(FSel.Caret);
    const int length = ParagraphLength(p.Para);
    // Nothing is recorded when there is nothing to delete.
    if (p.Offset >= length && p.Para + 1 >= ParagraphCount())
        return false; // the end of the text: nothing follows
    Record(tuDelete);
    Unwrap();
    // At a paragraph's end the next paragraph is joined on; otherwise the character at the offset
    // is removed. Either way the caret keeps its paragraph position.
    if (p.Offset >= length) {
        FLines[size_t(paragraphRanges(FLines)[size_t(p.Para)].second)].Attr.EOLAttr = eaUnKnown;
    } else {
        int offset = p.Offset;
        for (int k = paragraphRanges(FLines)[size_t(p.Para)].first;; ++k) {
            QString &text = FLines[size_t(k)].Text;
            if (offset < text.size()) {
                text.remove(offset, 1);
                break;
            }
            offset -= int(text.size());
        }
    }
    SetCaret(FromPara(p));
    return true;
}

// ---- editing ----

void TTextModel::InsertText(const QString &aText)
{
    // Only printable characters are typed, so an input of control characters alone changes nothing
    // and records nothing.
    const QString text = printable(aText);
    if (text.isEmpty())
        return;
    EnsureLine();
    // A selection is deleted first, as its own undo step, before the insert is recorded.
    if (HasSelection())
        DeleteSelection();
    Record(tuInsert);
    Unwrap();
    const TMetaFont &font = FLines[size_t(FSel.Caret.Line)].Attr.Font;
    const bool inMathFont = font.Name().contains(FInput.MathFace, Qt::CaseInsensitive);
    const bool digits = textchars::allDigits(text);
    // Example: typing "7" in a default-font run with AutoDigitFont on starts a run in the math
    // face, and typing "x" in a math-face run starts a run in the default font. "12" typed in a
    // math-face run, or "a1" in any run, goes into the current run.
    if (!inMathFont && digits && FInput.AutoDigitFont) {
        TMetaFont math = font;
        math.SetName(FInput.MathFace);
        InsertRun(text, math);
    } else if (inMathFont && !digits) {
        InsertRun(text, FDefaultFont);
    } else {
        InsertPlain(text);
    }
    Rewrap();
    FModified = true;
}

void TTextModel::PasteText(const QString &aText)
{
    EnsureLine();
    if (HasSelection())
        DeleteSelection();
    Record(tuPaste);
    Unwrap();
    // Carriage returns are removed and each line feed becomes a paragraph break. Pasted digits get
    // no font change, unlike typed ones.
    const QStringList paras = QString(aText).remove(u'\r').split(u'\n');
    for (qsizetype i = 0; i < paras.size(); ++i) {
        if (i > 0)
            BreakLine();
        InsertPlain(printable(paras[i]));
    }
    Rewrap();
    FModified = true;
}

void TTextModel::ReplaceLines(TTextLines aLines, const TRange &aSelection, int aOperator)
{
    Record(aOperator);
    FLines = std::move(aLines);
    // The next id never goes down: it becomes one past the larger of the old counter and the new
    // entries' ids, held at the int32 maximum. Example: a counter of 10 and ids up to 40 give 41.
    std::int64_t most = FNextId - 1;
    for (const TTextLine &line : FLines)
        most = std::max<std::int64_t>(most, line.Attr.LineId);
    FNextId = std::int32_t(std::min<std::int64_t>(most + 1, std::numeric_limits<std::int32_t>::max()));
    // The lines are taken as given, without a rewrap, and the selection is clamped into them.
    FSel = {Clamp(aSelection.Anchor), Clamp(aSelection.Caret)};
    FModified = true;
}

void TTextModel::PutCtlChars(const QString &aKeys)
{
    for (QChar c : aKeys)
        ControlKey(c.unicode());
}

void TTextModel::ControlKey(int aCode)
{
    // Only backspace, return and delete act; any other code is ignored.
    if (aCode != ccBackSpace && aCode != ccReturn && aCode != ccDelete)
        return;
    // With no entries, backspace and delete have nothing to act on, while return makes the first
    // entry and breaks it.
    if (FLines.empty() && aCode != ccReturn)
        return;
    EnsureLine();
    // With a selection, backspace and delete only remove it. Return also breaks the line where the
    // selection was, recorded as a second step.
    if (HasSelection()) {
        DeleteSelection();
        if (aCode == ccReturn) {
            Record(tuReturn);
            BreakLine();
        }
    } else if (aCode == ccBackSpace) {
        // False means nothing changed, so there is no rewrap and the modified flag stays as it
        // was.
        if (!DoBackSpace())
            return;
    } else if (aCode == ccDelete) {
        if (!DoDelete())
            return;
    } else {
        Record(tuReturn);
        Unwrap();
        BreakLine();
    }
    Rewrap();
    FModified = true;
}

// ---- undo ----

TTextUndoEntry TTextModel::Current() const { return {0, FSel.Caret, SaveToBytes()}; }

void TTextModel::Restore(const TTextUndoEntry &aEntry)
{
    // Recording is off while the entry is applied and back on afterwards.
    FUndo.SetRecording(false);
    // Snapshot entries reload the whole text block, which resets the selection, and set the
    // modified flag; other entries only move the caret. The text read back is not rewrapped.
    if (restoresSnapshot(aEntry.Operator)) {
        TMetaStream stream(aEntry.Snapshot);
        LoadBlock(stream);
        FModified = true;
    }
    SetCaret(aEntry.Caret);
    FUndo.SetRecording(true);
}

void TTextModel::Undo()
{
    // The present state is handed to the undo stack with the pop, and the entry it returns is
    // applied.
    if (CanUndo())
        Restore(FUndo.PopUndo(Current()));
}

void TTextModel::Redo()
{
    if (CanRedo())
        Restore(FUndo.PopRedo(Current()));
}

// ---- stream ----

void TTextModel::SaveToStream(TMetaStream &aStream) const { writeTextBlock(aStream, FLines); }

QByteArray TTextModel::SaveToBytes() const
{
    // The text block is written to a temporary stream and returned as bytes; the undo snapshots
    // come from this.
    TMetaStream stream;
    SaveToStream(stream);
    return stream.takeData();
}

bool TTextModel::LoadBlock(TMetaStream &aStream)
{
    const bool ok = readTextBlock(aStream, FDefaultFont, FLines);
    // Ids restart one past the largest id read, held at the int32 maximum; unlike ReplaceLines,
    // this can lower the counter. The selection goes back to the start.
    std::int64_t most = 0;
    for (const TTextLine &line : FLines)
        most = std::max<std::int64_t>(most, line.Attr.LineId);
    FNextId = std::int32_t(std::min<std::int64_t>(most + 1, std::numeric_limits<std::int32_t>::max()));
    FSel = {};
    return ok;
}

bool TTextModel::LoadFromStream(TMetaStream &aStream)
{
    const bool ok = LoadBlock(aStream);
    // Legacy symbols are converted only when the block was read whole. Loading also clears undo
    // and leaves the text unmodified.
    if (ok)
        convertLegacySymbols(FLines, FInput.MathFace);
    FDamaged = !ok;
    FUndo.Clear();
    FModified = false;
    return ok;
}

} // namespace mirtas
