#pragma once
// The class-level info record: the display name under which a class is
// known in files and on the palette, its palette place and its kind flags.
#include "model/ObjKinds.h"

#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>

namespace mirtas {

class TCommonObj;
class TMakeInfo2;

// Makes a fresh node of one class (the class reference of the registry).
using TObjFactory = std::unique_ptr<TCommonObj> (*)(TMakeInfo2 &);

struct TObjInfo {
    std::int32_t IndexNo = -1;   // palette number; -1: never offered
    QString ClassName;           // palette category
    QString Name;                // display name: the class's identity in files
    TFormType FormType = 0;
    TActType ActType = 0;
    QString Caption;
    QString Hint;
    QString FilePath;            // palette icon
    TObjFactory ObjClass = nullptr;
    QString OriginTx;
    std::int64_t Origin64 = 0;   // the same 8 bytes as OriginRv

    double OriginRv() const
    {
        double v;
        std::memcpy(&v, &Origin64, sizeof v);
        return v;
    }
    bool IsEmpty() const { return Name.isEmpty(); }

    // Usable in a mode (otAuthor or otExec): the flags name that mode, or
    // otBoth, or neither mode.
    bool Serves(TObjType aMode) const
    {
        if (aMode == otBoth)
            return true;
        return inSet(FormType, aMode) || inSet(FormType, otBoth)
            || (!inSet(FormType, otAuthor) && !inSet(FormType, otExec));
    }
};

// The record of a class that offers no palette texts.
inline TObjInfo ClassInfoOf(std::int32_t aIndexNo, const QString &aCategory, const QString &aName,
                            TFormType aFormType, TActType aActType, TObjFactory aClass)
{
    TObjInfo info;
    info.IndexNo = aIndexNo;
    info.ClassName = aCategory;
    info.Name = aName;
    info.FormType = aFormType;
    info.ActType = aActType;
    info.ObjClass = aClass;
    return info;
}

} // namespace mirtas
