/*
 * Applies property box edits to the selected objects as one undo step. The constructor chooses the
 * pages: a lone page gets the page settings and is not recorded, one object gets the common pages
 * plus its class's own panels, and several objects get the common pages built for several.
 * ApplyText parses the text first; Apply and ApplyCell skip a value that is already held, and all
 * of them go through Store, which records, sets each object and withdraws the step on a refusal.
 */
#include "model/PropertyEdit.h"

#include "model/CommonObj.h"
#include "model/CustomMaker.h"
#include "model/MetaPage.h"
#include "model/RecordScope.h"

namespace mirtas {

TPropertyEdit::TPropertyEdit(IAuthorRecord &aRecord, std::vector<TCommonObj *> aObjs)
    : FRecord(aRecord), FObjs(std::move(aObjs))
{
    // With no objects FPages stays empty, and every Apply refuses.
    if (FObjs.empty())
        return;
    if (FObjs.size() == 1 && dynamic_cast<const TMetaPage *>(FObjs.front())) {
        FPages = PagePages(*FObjs.front());
        FRecorded = false;
        return;
    }
    // The pages are built from the first object; with several objects CommonPages is told so and
    // leaves out the fields for one object.
    FPages = CommonPages(*FObjs.front(), FObjs.size() > 1);
    if (FObjs.size() == 1)
        FObjs.front()->AddCustomPanels(FPages);
}

QVariant TPropertyEdit::Current(const TPropField &aField) const
{
    return FObjs.empty() || !aField.Get ? QVariant() : aField.Get(*FObjs.front());
}

QString TPropertyEdit::ApplyText(const TPropField &aField, const QString &aText)
{
    const TPropEntry entry = ParseEntry(aField, aText);
    if (!entry.Refusal.isEmpty())
        return entry.Refusal;
    return Apply(aField, entry.Value);
}

QString TPropertyEdit::Apply(const TPropField &aField, const QVariant &aValue)
{
    if (FObjs.empty() || !aField.Set)
        return QStringLiteral("この項目は変更できません。");
    // Nothing to record when every object already has the value.
    bool same = true;
    // same stays true only when Get exists and returns aValue for every object; a field without
    // Get always goes on to Store.
    for (const TCommonObj *obj : FObjs)
        same = same && aField.Get && aField.Get(*obj) == aValue;
    if (same)
        return {};
    return Store(aField.Priority, [&](TCommonObj &aObj) { return aField.Set(aObj, aValue); });
}

QString TPropertyEdit::ApplyCell(const TPropField &aField, int aRow, int aColumn, const QVariant &aValue)
{
    if (FObjs.size() != 1 || !aField.SetCell || aColumn < 0 || aColumn >= aField.Columns.size())
        return QStringLiteral("この項目は変更できません。");
    QVariant value = aValue;
    // Column 0 of a grid with a check column keeps aValue as given; every other column is parsed
    // as a real with the field's range and decimals, so "12.5" in column 1 becomes 12.5.
    if (aColumn > 0 || !aField.CheckColumn) {
        TPropField cell;
        cell.Kind = TPropKind::Real;
        cell.Min = aField.Min;
        cell.Max = aField.Max;
        cell.Decimals = aField.Decimals;
        const TPropEntry entry = ParseEntry(cell, aValue.toString());
        if (!entry.Refusal.isEmpty())
            return entry.Refusal;
        value = entry.Value;
    }
    const QVariantList rows = Current(aField).toList();
    // Compares with the first object's row; a row outside that list always goes on to Store.
    if (aRow >= 0 && aRow < rows.size() && rows[aRow].toList().value(aColumn) == value)
        return {};
    return Store(false, [&](TCommonObj &aObj) { return aField.SetCell(aObj, aRow, aColumn, value); });
}

QString TPropertyEdit::Store(bool aPriority, const std::function<QString(TCommonObj &)> &aStore)
{
    // The step is made before any object changes, so what it records is the state from before the
    // edit.
    TUndoStep step(FRecord);
    if (FRecorded && FObjs.size() > 1)
        step.RecordAll(uoEdit, FObjs, aPriority);
    else if (FRecorded)
        step.Record(uoEdit, FObjs.front(), aPriority);
    for (TCommonObj *obj : FObjs) {
        const QString refusal = aStore(*obj);
        if (!refusal.isEmpty()) {
            // Only a class's own page refuses, and only with one object.
            step.Drop();
            return refusal;
        }
        // A page keeps its bounds: only its objects are rebuilt.
        if (TCustomMaker *maker = obj->Maker(); maker && FRecorded)
            maker->ReleaseProperty();
    }
    return {};
}

} // namespace mirtas
