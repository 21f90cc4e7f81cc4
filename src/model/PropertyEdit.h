#pragma once
// What the property box edits: the objects it was opened on, their pages
// (the common pages, then for one object the class's own), and every change
// made through them. A change is checked first, recorded as one undo step
// for all the objects, applied, and the objects rebuilt; a refused change
// leaves them exactly as they were and no step behind.
#include "model/PropertyPages.h"

#include <vector>

namespace mirtas {

class IAuthorRecord;
class TCommonObj;

class TPropertyEdit {
public:
    TPropertyEdit(IAuthorRecord &aRecord, std::vector<TCommonObj *> aObjs);

    const std::vector<TCommonObj *> &Objects() const { return FObjs; }
    const TPropPages &Pages() const { return FPages; }
    // The value shown: that of the first object.
    QVariant Current(const TPropField &aField) const;
    // Whether changes go into the history: a page's settings do not (the
    // history holds the objects on a page), and mark the book changed instead.
    bool Recorded() const { return FRecorded; }

    // aText entered in aField (numbers, colours, names); empty when stored,
    // else the message that refuses it.
    QString ApplyText(const TPropField &aField, const QString &aText);
    // A value chosen (check boxes: bool, choices: index).
    QString Apply(const TPropField &aField, const QVariant &aValue);
    // One cell of a grid: column 0 a check (bool), the others typed numbers.
    QString ApplyCell(const TPropField &aField, int aRow, int aColumn, const QVariant &aValue);

private:
    // Records, runs aStore on every object and rebuilds them; a refusal
    // withdraws the step.
    QString Store(bool aPriority, const std::function<QString(TCommonObj &)> &aStore);

    IAuthorRecord &FRecord;
    std::vector<TCommonObj *> FObjs;
    TPropPages FPages;
    bool FRecorded = true;
};

} // namespace mirtas
