#pragma once
// The class registry: every page-object class by its display name. One
// display name may stand for an authoring class and a lesson class; the
// lookup picks the one of the mode asked for.
#include "model/ObjInfo.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace mirtas {

class TIniFile;

class TObjClassList {
public:
    // Knows every display name a book may store from the start (the table
    // of known classes); classes register themselves afterwards.
    TObjClassList();

    // Appends a class. The record must outlive the registry (each class keeps
    // its own as a constant).
    void Add(const TObjInfo &aInfo);
    int Count() const { return int(FList.size()); }
    // The info of the class at a position, palette overrides applied.
    TObjInfo Items(int aIndex) const;

    // The first class of that display name usable for aObjType (otAuthor,
    // otExec; otBoth takes the first of any mode); none when no class qualifies.
    const TObjInfo *GetObjClass(const QString &aName, TObjType aObjType) const;
    // Whether the record of a known display name is followed by a child list,
    // whether this build makes the class or not; nullopt for a name outside
    // the table of known classes.
    std::optional<bool> KnownComposite(const QString &aName) const;

    // The info of the class for the mode (smExec: lesson class, otherwise the
    // authoring class), palette overrides applied; an empty record when none.
    TObjInfo GetInfo(const QString &aName, TSysMode aMode) const;

    // A fresh, named node of the class for the context's mode; none when the
    // name is unknown.
    std::unique_ptr<TCommonObj> CreateObject(const QString &aName, TMakeInfo2 &aInfo) const;
    // The same, always the authoring class.
    std::unique_ptr<TCommonObj> AuthorObject(const QString &aName, TMakeInfo2 &aInfo) const;

    // Palette table: sections are categories, keys display names, values
    // palette numbers. Known names take the number (their own when the value
    // is not a number) and the category; then the registry is sorted.
    // Returns false when the resource cannot be read.
    bool LoadPaletteIdx(const QString &aResource = QStringLiteral(":/PALETTEIDX.txt"));
    void LoadPaletteIdx(const TIniFile &aIni);
    // Ascending by palette number (overrides applied); ties keep their order.
    void Sort();
    // The developer's palette dump: one key per class, section = category,
    // value = palette number, in code page 932.
    bool SavePaletteList(const QString &aFileName) const;

private:
    struct TOverride {
        std::int32_t IndexNo;
        QString ClassName;
    };
    TObjInfo Apply(const TObjInfo &aInfo) const;
    std::unique_ptr<TCommonObj> Make(const TObjInfo *aClass, TMakeInfo2 &aInfo) const;

    void Reindex();

    std::vector<const TObjInfo *> FList;
    // Classes by display name, in registry order (most names have one class,
    // a few an authoring and a lesson class).
    QHash<QString, std::vector<const TObjInfo *>> FByName;
    QHash<QString, TOverride> FOverrides;
    QHash<QString, bool> FKnown; // display name -> composite
};

} // namespace mirtas
