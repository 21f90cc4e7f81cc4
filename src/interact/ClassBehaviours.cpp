/*
 * Keeps, per class name, the states a class puts in place of the engine's and its context-menu
 * entries, in one hash filled by OfferState and AddMenuEntry and read by StateFor and MenuEntries.
 * An object's class is found through the Name of its ObjInfo. Lookups never fail: a class with no
 * entry gets back the requested state, or an empty menu.
 */
#include "interact/ClassBehaviours.h"

#include "model/CommonObj.h"
#include "model/ObjInfo.h"

#include <stdexcept>

namespace mirtas {

void TClassBehaviours::OfferState(QStringView aClass, TEventClass aRequested, TEventClass aOffered)
{
    // A null requested or offered state, or an offered state with no Make, throws before anything
    // is stored.
    if (!aRequested || !aOffered || !aOffered->Make)
        throw std::invalid_argument("a class can offer only a state that can be made, for a named state");
    // operator[] creates the class's entry on first use.
    TClassEntry &entry = FClasses[aClass.toString()];
    for (TOffer &offer : entry.States)
        if (offer.Requested == aRequested) {
            offer.Offered = aOffered;
            return;
        }
    // Reached only when no offer for aRequested exists, so each requested state has one offer and
    // a later call replaces it.
    entry.States.push_back({aRequested, aOffered});
}

void TClassBehaviours::AddMenuEntry(QStringView aClass, TObjMenuEntry aEntry)
{
    if (aEntry.Caption.isEmpty() || !aEntry.Run)
        throw std::invalid_argument("a context-menu entry needs a caption and something to run");
    FClasses[aClass.toString()].Menu.push_back(std::move(aEntry));
}

const TClassBehaviours::TClassEntry *TClassBehaviours::EntryOf(const TCommonObj &aObj) const
{
    const auto it = FClasses.constFind(aObj.GetObjInfo().Name);
    return it == FClasses.constEnd() ? nullptr : &*it;
}

TEventClass TClassBehaviours::StateFor(const TCommonObj &aObj, TEventClass aRequested) const
{
    if (const TClassEntry *entry = EntryOf(aObj))
        for (const TOffer &offer : entry->States)
            if (offer.Requested == aRequested)
                return offer.Offered;
    return aRequested;
}

const std::vector<TObjMenuEntry> &TClassBehaviours::MenuEntries(const TCommonObj &aObj) const
{
    // A static empty list lets the method return a reference even for a class with no entry.
    static const std::vector<TObjMenuEntry> none;
    const TClassEntry *entry = EntryOf(aObj);
    return entry ? entry->Menu : none;
}

} // namespace mirtas
