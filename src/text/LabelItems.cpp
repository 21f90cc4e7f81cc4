/*
 * Turns label text into the item list a label edits, and keeps that list in one normal form.
 * labelItemsOf and oldLabelItems build items from text, cutting each line into plain runs and
 * fraction items with SplitFractions. removeLabelColumns and splitLabelItems rework an existing
 * list. Every builder ends by calling normaliseLabelItems, so callers always get a list closed by
 * one empty eaEof item. labelIndexOf and labelPosOf convert between item positions and one column
 * count in which a fraction item is a single column; removal works in those columns too.
 */
#include "text/LabelItems.h"

#include "text/FractionMarkup.h"

#include <algorithm>

namespace mirtas {

namespace {

// The length of "@frac(" and of "@frac_".
constexpr int kMarkerLength = 6;

const QString kGothic = QStringLiteral("ＭＳ ゴシック");

TTextLine itemOf(const QString &aText, const TStrAttr &aAttr, TEOLAttr aEnd)
{
    TTextLine item{aText, aAttr};
    item.Attr.EOLAttr = aEnd;
    return item;
}

// An item that is exactly one fraction (and stays as it is when the plain
// runs are searched for markup).
bool wholeFraction(const TTextLine &aItem)
{
    // Only eaCustom items are looked at, so markup left in a plain run is not a whole fraction
    // even if it would parse as one.
    if (aItem.Attr.EOLAttr != eaCustom)
        return false;
    const std::vector<TFracPiece> pieces = SplitFractions(aItem.Text);
    return pieces.size() == 1 && pieces.front().Fraction;
}

// The attributes of a fraction found at aAt in a run of items whose
// characters came from the items aOwner names.
const TStrAttr &fractionAttr(const TTextLines &aItems, const std::vector<int> &aOwner, qsizetype aAt,
                             const TFracPiece &aPiece)
{
    // Columns of the parts in the joined text: for "@frac(12,3)" found at 0, the numerator is at 6
    // and 7, and the denominator, one past the comma, is at 9.
    const qsizetype numerator = aAt + kMarkerLength;
    const qsizetype denominator = numerator + aPiece.Numerator.size() + 1;
    std::vector<qsizetype> parts;
    for (qsizetype k = 0; k < aPiece.Numerator.size(); ++k)
        parts.push_back(numerator + k);
    for (qsizetype k = 0; k < aPiece.Denominator.size(); ++k)
        parts.push_back(denominator + k);
    const TStrAttr &marker = aItems[size_t(aOwner[size_t(aAt)])].Attr;
    // With both parts empty there is nothing to compare, and the fraction keeps the look of the
    // item holding its marker.
    if (parts.empty())
        return marker;
    const TStrAttr &first = aItems[size_t(aOwner[size_t(parts.front())])].Attr;
    const bool oneLook = std::all_of(parts.begin(), parts.end(), [&](qsizetype p) {
        return aItems[size_t(aOwner[size_t(p)])].Attr.SameLook(first);
    });
    return oneLook ? first : marker;
}

// Splits aText where aSplit changes its answer; calls aRun(text, answer).
template <typename TSplit, typename TRun>
void forRuns(const QString &aText, TSplit aSplit, TRun aRun)
{
    // Each run lasts as long as aSplit keeps its answer: for owners 0 0 1 1 1 the text is handed
    // over as two runs of 2 and 3 characters.
    qsizetype start = 0;
    while (start < aText.size()) {
        const auto kind = aSplit(start);
        qsizetype end = start + 1;
        while (end < aText.size() && aSplit(end) == kind)
            ++end;
        aRun(aText.mid(start, end - start), kind);
        start = end;
    }
}

QStringList linesOf(const QString &aText)
{
    // Callers append these lines with no separator, so a text of several lines becomes one label
    // line.
    QStringList lines = aText.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.remove(QLatin1Char('\r'));
    return lines;
}

} // namespace

bool isFractionItem(const TTextLine &aItem) { return aItem.Attr.EOLAttr == eaCustom && HasFraction(aItem.Text) > 0; }

bool holdsFraction(const TTextLines &aItems) { return std::any_of(aItems.begin(), aItems.end(), isFractionItem); }

// ---- positions ----

int itemColumns(const TTextLine &aItem) { return isFractionItem(aItem) ? 1 : int(aItem.Text.size()); }

int labelColumns(const TTextLines &aItems)
{
    int columns = 0;
    for (const TTextLine &item : aItems)
        columns += itemColumns(item);
    return columns;
}

int labelIndexOf(const TTextLines &aItems, TCaretPos aPos)
{
    if (aItems.empty())
        return 0;
    // A position outside the items is clamped to the first or last item, and its column to that
    // item's length.
    const int line = std::clamp(aPos.Line, 0, int(aItems.size()) - 1);
    int index = 0;
    for (int k = 0; k < line; ++k)
        index += itemColumns(aItems[size_t(k)]);
    const TTextLine &item = aItems[size_t(line)];
    // Example: for items "ab", a fraction, "c" and the closing item, (1,0) gives 2, (1,3) gives 3
    // and (2,1) gives 4.
    if (isFractionItem(item))
        return index + (aPos.Col > 0 ? 1 : 0);
    return index + std::clamp(aPos.Col, 0, int(item.Text.size()));
}

TCaretPos labelPosOf(const TTextLines &aItems, int aIndex)
{
    if (aItems.empty())
        return {};
    aIndex = std::max(0, aIndex);
    int start = 0;
    for (int k = 0; k < int(aItems.size()); ++k) {
        const TTextLine &item = aItems[size_t(k)];
        if (isFractionItem(item)) {
            // An index at the end of a plain run stays with that run (index 2 above gives (0,2)).
            // A fraction item is returned only where no run ends at its start, as at index 0 or
            // right after another fraction.
            if (aIndex <= start)
                return {k, 0};
            start += 1;
            continue;
        }
        const int length = int(item.Text.size());
        if (aIndex <= start + length)
            return {k, aIndex - start};
        start += length;
    }
    return {int(aItems.size()) - 1, int(aItems.back().Text.size())};
}

// ---- the item list ----

void normaliseLabelItems(TTextLines &aItems, const TMetaFont &aFont)
{
    TStrAttr closing;
    closing.Font = aFont;
    // The closing item copies the last item's attributes before the list is rebuilt, so the old
    // closing item's look survives; aFont is used only for an empty list.
    if (!aItems.empty())
        closing = aItems.back().Attr;
    TTextLines items;
    items.reserve(aItems.size() + 1);
    for (TTextLine &item : aItems) {
        if (isFractionItem(item)) {
            items.push_back(itemOf(item.Text, item.Attr, eaCustom));
            continue;
        }
        if (item.Text.isEmpty())
            continue;
        // Runs are joined only when the item already kept is plain and looks the same, so two runs
        // separated by a fraction stay apart.
        if (!items.empty() && !isFractionItem(items.back()) && items.back().Attr.SameLook(item.Attr)) {
            items.back().Text += item.Text;
            continue;
        }
        items.push_back(itemOf(item.Text, item.Attr, eaUnKnown));
    }
    items.push_back(itemOf(QString(), closing, eaEof));
    // Ids are not kept across calls: each normalisation numbers the items again from 1.
    std::int32_t id = 1;
    for (TTextLine &item : items)
        item.Attr.LineId = id++;
    aItems = std::move(items);
}

void removeLabelColumns(TTextLines &aItems, int aFirst, int aLast)
{
    const TMetaFont font = aItems.empty() ? TMetaFont() : aItems.back().Attr.Font;
    int start = 0;
    for (TTextLine &item : aItems) {
        const int columns = itemColumns(item);
        // This is the overlap of [aFirst, aLast) with this item's columns. With aFirst 1, aLast 3
        // and a run "abc" starting at column 0, characters 1 and 2 go. A fraction overlapped at
        // all is cleared, and the normalisation then drops it as an empty item.
        const int from = std::max(aFirst, start);
        const int to = std::min(aLast, start + columns);
        if (to > from) {
            if (isFractionItem(item))
                item.Text.clear(); // the whole fraction goes
            else
                item.Text.remove(from - start, to - from);
        }
        start += columns;
    }
    normaliseLabelItems(aItems, font);
}

TTextLines splitLabelItems(const TTextLines &aItems, const TMetaFont &aFont)
{
    TTextLines items = aItems;
    normaliseLabelItems(items, aFont);
    const size_t closing = items.size() - 1;
    TTextLines result;
    size_t i = 0;
    while (i < closing) {
        if (wholeFraction(items[i])) {
            result.push_back(items[i++]);
            continue;
        }
        // A run of items that are not whole fractions, searched as one text.
        QString text;
        // owner[k] is the index of the item that character k of the joined text came from;
        // fractionAttr and the plain runs use it to recover their attributes.
        std::vector<int> owner;
        for (; i < closing && !wholeFraction(items[i]); ++i) {
            text += items[i].Text;
            owner.insert(owner.end(), size_t(items[i].Text.size()), int(i));
        }
        qsizetype at = 0;
        for (const TFracPiece &piece : SplitFractions(text)) {
            if (piece.Fraction) {
                result.push_back(itemOf(piece.Text, fractionAttr(items, owner, at, piece), eaCustom));
            } else {
                forRuns(
                    piece.Text, [&](qsizetype k) { return owner[size_t(at + k)]; },
                    [&](const QString &aRun, int aOwner) {
                        result.push_back(itemOf(aRun, items[size_t(aOwner)].Attr, eaUnKnown));
                    });
            }
            // at is the offset of the next piece in the joined text; the pieces join back to the
            // text, so the offsets stay aligned with owner.
            at += piece.Text.size();
        }
    }
    result.push_back(items[closing]);
    normaliseLabelItems(result, aFont);
    return result;
}

TTextLines labelItemsOf(const QString &aText, const TMetaFont &aFont)
{
    TStrAttr attr;
    attr.Font = aFont;
    TTextLines items;
    for (const QString &line : linesOf(aText))
        for (const TFracPiece &piece : SplitFractions(line))
            items.push_back(itemOf(piece.Text, attr, piece.Fraction ? eaCustom : eaUnKnown));
    items.push_back(itemOf(QString(), attr, eaEof));
    normaliseLabelItems(items, aFont);
    return items;
}

// ---- old records ----

bool isOldArithmeticChar(QChar aChar)
{
    static const QString kSigns = QStringLiteral("＋－×÷＝㎜㎝㎞㎎㎏㏄㎡");
    const char16_t u = aChar.unicode();
    return (u >= u'０' && u <= u'９') || kSigns.contains(aChar);
}

TTextLines oldLabelItems(const QString &aText, const TMetaFont &aFont, const QString &aMathFace)
{
    auto attrOf = [&](const QString &aFace, float aRate) {
        TStrAttr attr;
        attr.Font = aFont;
        attr.Font.SetName(aFace);
        attr.HeightRate = aRate;
        return attr;
    };
    const TStrAttr plainMath = attrOf(aMathFace, 25.0f), plainGothic = attrOf(kGothic, 25.0f);
    const TStrAttr fracMath = attrOf(aMathFace, 40.0f), fracGothic = attrOf(kGothic, 40.0f);
    auto arithmetic = [](const QString &aPart) {
        return std::all_of(aPart.begin(), aPart.end(), isOldArithmeticChar);
    };
    TTextLines items;
    for (const QString &line : linesOf(aText)) {
        for (const TFracPiece &piece : SplitFractions(line)) {
            if (piece.Fraction) {
                // A fraction goes to the arithmetic face only when every character of both parts
                // is arithmetic; an empty part passes this test.
                const bool math = arithmetic(piece.Numerator) && arithmetic(piece.Denominator);
                items.push_back(itemOf(piece.Text, math ? fracMath : fracGothic, eaCustom));
                continue;
            }
            forRuns(
                piece.Text, [&](qsizetype k) { return isOldArithmeticChar(piece.Text[k]); },
                [&](const QString &aRun, bool aMath) {
                    items.push_back(itemOf(aRun, aMath ? plainMath : plainGothic, eaUnKnown));
                });
        }
    }
    TStrAttr closing;
    closing.Font = aFont;
    // The closing item takes aFont as it is, not the Gothic or arithmetic face.
    items.push_back(itemOf(QString(), closing, eaEof));
    normaliseLabelItems(items, aFont);
    return items;
}

} // namespace mirtas
