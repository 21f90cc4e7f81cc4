/*
 * Implements the class registry: classes are appended to a list and also indexed by display name,
 * palette overrides read from an INI table change a class's number and category, and objects are
 * made through the class's factory. Lookups walk a name's candidates in list order, so Sort
 * rebuilds the name index after reordering the list. Overrides live in their own table and are
 * applied to a copy on the way out (Items, GetInfo); the registered records themselves are never
 * changed.
 */
#include "model/AClassList.h"

#include "model/CommonObj.h"
#include "model/CustomMaker.h"
#include "model/KnownClasses.h"
#include "model/MakeInfo.h"
#include "platform/Cp932.h"
#include "platform/Ini.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace mirtas {

TObjClassList::TObjClassList()
{
    // QHash::insert replaces an existing key, so if the table repeats a name, its last entry
    // decides the composite flag.
    for (const TKnownClass &known : knownClasses())
        FKnown.insert(known.name.toString(), known.composite);
}

std::optional<bool> TObjClassList::KnownComposite(const QString &aName) const
{
    // A found name returns its stored flag, false included; only an absent name gives nullopt, so
    // callers can tell "not composite" from "unknown".
    if (auto it = FKnown.constFind(aName); it != FKnown.cend())
        return *it;
    return std::nullopt;
}

void TObjClassList::Add(const TObjInfo &aInfo)
{
    FList.push_back(&aInfo);
    // Appending to the name's vector keeps it in list order, which is what Reindex would build, so
    // Add needs no reindex.
    FByName[aInfo.Name].push_back(&aInfo);
}

void TObjClassList::Reindex()
{
    // Rebuilt from scratch in the current list order, so that after Sort the first match in
    // GetObjClass is the first in palette order.
    FByName.clear();
    for (const TObjInfo *info : FList)
        FByName[info->Name].push_back(info);
}

TObjInfo TObjClassList::Apply(const TObjInfo &aInfo) const
{
    TObjInfo info = aInfo;
    // Only the palette number and the category are replaced; every other field comes from the
    // registered record.
    if (auto it = FOverrides.constFind(aInfo.Name); it != FOverrides.cend()) {
        info.IndexNo = it->IndexNo;
        info.ClassName = it->ClassName;
    }
    return info;
}

TObjInfo TObjClassList::Items(int aIndex) const
{
    // An out-of-range index yields a default-constructed record rather than failing.
    if (aIndex < 0 || aIndex >= Count())
        return {};
    return Apply(*FList[size_t(aIndex)]);
}

const TObjInfo *TObjClassList::GetObjClass(const QString &aName, TObjType aObjType) const
{
    const auto it = FByName.constFind(aName);
    if (it == FByName.cend())
        return nullptr;
    // The first candidate that serves the requested type wins: for a name with an authoring and a
    // lesson class, asking for otExec skips the authoring one.
    for (const TObjInfo *info : *it)
        if (info->Serves(aObjType))
            return info;
    return nullptr;
}

TObjInfo TObjClassList::GetInfo(const QString &aName, TSysMode aMode) const
{
    // Every mode other than smExec asks for the authoring class.
    const TObjInfo *info = GetObjClass(aName, aMode == smExec ? otExec : otAuthor);
    return info ? Apply(*info) : TObjInfo{};
}

std::unique_ptr<TCommonObj> TObjClassList::Make(const TObjInfo *aClass, TMakeInfo2 &aInfo) const
{
    if (!aClass || !aClass->ObjClass)
        return nullptr;
    std::unique_ptr<TCommonObj> obj = aClass->ObjClass(aInfo);
    // A node whose id is still 0 has no name yet; it is named through its maker when it has one,
    // otherwise through the make context.
    if (obj && obj->Id() == 0) {
        if (obj->Maker())
            obj->Maker()->CreateName(false);
        else
            aInfo.CreateName(*obj);
    }
    return obj;
}

std::unique_ptr<TCommonObj> TObjClassList::CreateObject(const QString &aName, TMakeInfo2 &aInfo) const
{
    return Make(GetObjClass(aName, aInfo.SysMode == smExec ? otExec : otAuthor), aInfo);
}

std::unique_ptr<TCommonObj> TObjClassList::AuthorObject(const QString &aName, TMakeInfo2 &aInfo) const
{
    return Make(GetObjClass(aName, otAuthor), aInfo);
}

bool TObjClassList::LoadPaletteIdx(const QString &aResource)
{
    QFile file(aResource);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LoadPaletteIdx(TIniFile::parse(file.read(TIniFile::kMaxBytes)));
    return true;
}

void TObjClassList::LoadPaletteIdx(const TIniFile &aIni)
{
    for (const QString &section : aIni.sections()) {
        for (const TIniEntry &entry : aIni.readSectionValues(section)) {
            // Keys that name no registered class are skipped; otBoth lets a class of either mode
            // take the override.
            const TObjInfo *info = GetObjClass(entry.key, otBoth);
            if (!info)
                continue;
            const std::int32_t number = aIni.readInteger(section, entry.key, info->IndexNo);
            // Keyed by the class's display name, so when several sections list the same class, the
            // section read last decides.
            FOverrides.insert(info->Name, TOverride{number, section});
        }
    }
    Sort();
}

void TObjClassList::Sort()
{
    auto number = [this](const TObjInfo *info) {
        auto it = FOverrides.constFind(info->Name);
        return it != FOverrides.cend() ? it->IndexNo : info->IndexNo;
    };
    // The sort is stable, so classes with equal numbers keep their registration order.
    std::stable_sort(FList.begin(), FList.end(),
                     [&](const TObjInfo *a, const TObjInfo *b) { return number(a) < number(b); });
    Reindex();
}

bool TObjClassList::SavePaletteList(const QString &aFileName) const
{
    // Sections in order of first appearance, keys as registered.
    QStringList sections;
    QHash<QString, QStringList> lines;
    for (int i = 0; i < Count(); ++i) {
        // Items applies the overrides, so the dump shows the numbers and categories in effect.
        const TObjInfo info = Items(i);
        // Checked before the line is added: contains is false only at a category's first
        // appearance, which fixes the section order.
        if (!lines.contains(info.ClassName))
            sections << info.ClassName;
        lines[info.ClassName] << info.Name + QLatin1Char('=') + QString::number(info.IndexNo);
    }
    QString text;
    for (const QString &section : sections) {
        text += QLatin1Char('[') + section + QStringLiteral("]\r\n");
        for (const QString &line : lines[section])
            text += line + QStringLiteral("\r\n");
    }
    QSaveFile file(aFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(cp932::encode(text));
    // QSaveFile writes to a temporary file, and commit replaces the target only on success, so a
    // failed write leaves the old file as it was.
    return file.commit();
}

} // namespace mirtas
