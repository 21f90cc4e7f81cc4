/*
 * Compares the file's page table with the pages the book reader produced, and reports what is
 * missing or damaged. pageTable reads the slot offsets, and recordId takes the stored id from the
 * record at an offset. alignPages matches each slot to a book page, first by id and then by order.
 * surveyPages then warns about each bad slot and each placeholder object, giving the object's
 * record offset when it can be found. It also adds one general warning when the reader failed and
 * nothing else explains why.
 */
#include "persist/PageSurvey.h"

#include "model/DummyDrawObj.h"
#include "model/MakeInfo.h"
#include "model/MetaBook.h"
#include "stream/MetaStream.h"

#include <map>

namespace mirtas {
namespace {

// The page table: P, then P absolute offsets; empty when unreadable.
std::vector<std::int32_t> pageTable(const QByteArray &aData, qint64 aAt)
{
    std::vector<std::int32_t> offsets;
    try {
        TMetaStream s(aData);
        s.seek(aAt);
        const std::int32_t count = s.readInt32();
        // The count is bounded by the bytes left divided by 4, so resize never asks for more
        // entries than the data can hold. For example, 10 bytes left allows at most 2. A negative
        // count also gives an empty table.
        if (count < 0 || count > s.remaining() / 4)
            return offsets;
        offsets.resize(size_t(count));
        for (std::int32_t &o : offsets)
            o = s.readInt32();
    } catch (const EStreamError &) {
        // A table cut short yields no slots at all rather than a partial list.
        offsets.clear();
    }
    return offsets;
}

// The id stored in the object record at aAt; 0 when no record is there.
std::int64_t recordId(const QByteArray &aData, qint64 aAt)
{
    try {
        TMetaStream s(aData);
        s.seek(aAt);
        const std::int32_t length = s.readInt32();
        // The length counts the bytes after the length word. The record stream sees only those
        // bytes, so a read past the record throws and gives 0.
        if (length <= 0 || length > s.remaining())
            return 0;
        TMetaStream record(QByteArray::fromRawData(aData.constData() + aAt + 4, length));
        // The id is the fourth field, after the version, the param and an int32.
        record.readVersion();
        record.readParam();
        record.readInt32();
        return record.readInt64();
    } catch (const EStreamError &) {
        return 0;
    }
}

// Where a kept record lies inside [aFrom, aTo) of the data; -1 when not found.
qint64 findRecord(const QByteArray &aData, qint64 aFrom, qint64 aTo, const QByteArray &aRecord)
{
    // Clamping keeps sliced() inside the array. Clamping aTo to at least aFrom keeps the length at
    // zero or more.
    aFrom = std::clamp<qint64>(aFrom, 0, aData.size());
    aTo = std::clamp<qint64>(aTo, aFrom, aData.size());
    // An empty record would match at aFrom, so it counts as not found.
    if (aRecord.isEmpty())
        return -1;
    const qsizetype at = QByteArrayView(aData).sliced(aFrom, aTo - aFrom).indexOf(aRecord);
    return at < 0 ? -1 : aFrom + at;
}

// The page read for each slot of the table (its position in the book), -1
// for none. Slots first claim the page of their stored id; the others take,
// in order, a page read between the pages of their neighbours, since pages
// are read in the table's order.
std::vector<int> alignPages(const QByteArray &aData, qint64 aAt, const std::vector<std::int32_t> &aOffsets,
                            const TMetaBook &aBook)
{
    std::vector<int> slotPage(aOffsets.size(), -1);
    std::vector<bool> taken(size_t(aBook.PageCount()), false);
    // A multimap because ids may repeat. Each match erases one entry, so two slots with the same
    // id claim two different pages.
    std::multimap<std::int64_t, int> byId;
    for (int p = 0; p < aBook.PageCount(); ++p)
        byId.emplace(aBook.Pages(p)->Id(), p);
    for (size_t i = 0; i < aOffsets.size(); ++i) {
        // An offset at or before the section start, or past the data, is unplaced and gets no
        // page.
        if (aOffsets[i] <= aAt || aOffsets[i] >= aData.size())
            continue;
        const std::int64_t id = recordId(aData, aOffsets[i]);
        // Id 0 is recordId's failure value and is never looked up.
        const auto found = id != 0 ? byId.find(id) : byId.end();
        if (found == byId.end())
            continue;
        slotPage[i] = found->second;
        taken[size_t(found->second)] = true;
        byId.erase(found);
    }
    int after = -1; // the book position of the last slot placed so far
    // Example: slots matched by id to pages [0, -1, -1, 4]. Slot 1 searches pages 1..3 and takes
    // 1. Slot 2 searches 2..3 and takes 2. Page 3 stays unclaimed.
    for (size_t i = 0; i < aOffsets.size(); ++i) {
        if (slotPage[i] >= 0) {
            after = std::max(after, slotPage[i]);
            continue;
        }
        int before = aBook.PageCount();
        // The upper bound is the page of the next slot matched so far, or PageCount when no later
        // slot has one.
        for (size_t j = i + 1; j < aOffsets.size(); ++j)
            if (slotPage[j] >= 0) {
                before = slotPage[j];
                break;
            }
        // When after + 1 is not below before, no page fits and the slot stays -1.
        for (int p = after + 1; p < before; ++p)
            if (!taken[size_t(p)]) {
                slotPage[i] = p;
                taken[size_t(p)] = true;
                after = p;
                break;
            }
    }
    return slotPage;
}

} // namespace

void surveyPages(const QByteArray &aData, qint64 aAt, const TMetaBook &aBook, bool aSectionOk,
                 TBookLoadResult &aReport)
{
    const size_t before = aReport.warnings.size();
    const std::vector<std::int32_t> offsets = pageTable(aData, aAt);

    const std::vector<int> slotPage = alignPages(aData, aAt, offsets, aBook);
    std::map<const TMetaPage *, int> fileNo; // page read -> its number in the file
    for (size_t i = 0; i < offsets.size(); ++i) {
        // This is the same placement test as in alignPages, so an unplaced slot always has page
        // -1.
        const bool placed = offsets[i] > aAt && offsets[i] < aData.size();
        const TMetaPage *page = aBook.Pages(slotPage[i]);
        // Maps each page read back to its slot index, for the placeholder warnings below.
        if (page)
            fileNo[page] = int(i);
        QString text;
        if (!placed)
            text = QStringLiteral("ページ %1 の位置が壊れています");
        else if (!page)
            text = QStringLiteral("ページ %1 を読めませんでした");
        else if (page->Id() != recordId(aData, offsets[i]))
            text = QStringLiteral("ページ %1 の記録が壊れています");
        if (!text.isEmpty())
            aReport.warn(int(i), offsets[i], text.arg(i));
    }

    auto placeholders = aBook.CreateIterator(TDummyDrawObj::kDisplayName);
    while (placeholders->HasNext()) {
        const auto *obj = static_cast<const TDummyDrawObj *>(placeholders->GetObject());
        const TMetaPage *page = aBook.Pages(placeholders->GetPage());
        const auto no = fileNo.find(page);
        // A page that no slot claimed falls back to its position in the book as its file page
        // number.
        const int pageNo = no != fileNo.end() ? no->second : placeholders->GetPage();
        qint64 offset = -1;
        if (pageNo >= 0 && size_t(pageNo) < offsets.size()) {
            // The page's bytes end at the next slot's offset. When that offset is not past this
            // one (the table is not ascending), the search runs to the end of the data.
            const qint64 end = size_t(pageNo) + 1 < offsets.size() ? offsets[size_t(pageNo) + 1] : aData.size();
            offset = findRecord(aData, offsets[size_t(pageNo)], end > offsets[size_t(pageNo)] ? end : aData.size(),
                                obj->StoredRecord());
        }
        const QString name = obj->StoredName();
        QString text;
        // No stored name, a class the settings know (a damaged record), or an unknown class kept
        // as a placeholder.
        if (name.isEmpty())
            text = QStringLiteral("オブジェクトの記録が壊れています");
        else if (aBook.Info().GetInfo(name).ObjClass)
            text = QStringLiteral("オブジェクト「%1」の記録が壊れています").arg(name);
        else
            text = QStringLiteral("「%1」は知らないオブジェクトです（仮オブジェクトとして残しました）").arg(name);
        aReport.warn(pageNo, offset, text);
    }

    // A failed read that produced no warning of its own still gets one at the section offset, so
    // the failure is never silent.
    if (!aSectionOk && aReport.warnings.size() == before)
        aReport.warn(-1, aAt, QStringLiteral("ページの区分に壊れた部分があります"));
}

} // namespace mirtas
