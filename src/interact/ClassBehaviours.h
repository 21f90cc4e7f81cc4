#pragma once
// What a class offers the interaction engine beyond what every object has:
// its own states in place of the engine's (a handle press on the guide
// cross moves the whole cross), and its own entries in the page's context
// menu. Entries are keyed by the class's display name and filled at start-up
// by each library's registration function, as the classes themselves are,
// so that a library above this one (tools, text, media, animation) keeps
// its states beside its classes and neither this library nor the windows
// include it.
#include "interact/EventClass.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace mirtas {

class TCommonObj;
class TMouseEventHandler;

// An entry of the context menu opened on an object of the class.
struct TObjMenuEntry {
    QString Caption;
    // Runs on the object; records its own changes for undo.
    std::function<void(TMouseEventHandler &aHandler, TCommonObj &aObj)> Run;
    // Whether the entry can be chosen now (none: always).
    std::function<bool(const TCommonObj &aObj)> Enabled;
};

class TClassBehaviours {
public:
    // Objects of aClass get aOffered wherever the engine asks for aRequested.
    void OfferState(QStringView aClass, TEventClass aRequested, TEventClass aOffered);
    void AddMenuEntry(QStringView aClass, TObjMenuEntry aEntry);

    // The state aObj's class offers for aRequested; aRequested when none.
    TEventClass StateFor(const TCommonObj &aObj, TEventClass aRequested) const;
    // The entries of aObj's class, in the order they were added.
    const std::vector<TObjMenuEntry> &MenuEntries(const TCommonObj &aObj) const;

private:
    struct TOffer {
        TEventClass Requested;
        TEventClass Offered;
    };
    struct TClassEntry {
        std::vector<TOffer> States;
        std::vector<TObjMenuEntry> Menu;
    };
    const TClassEntry *EntryOf(const TCommonObj &aObj) const;

    QHash<QString, TClassEntry> FClasses;
};

// The states the classes below this library offer (the figures'), added
// by the program at start-up beside every other library's.
void registerFigureStates(TClassBehaviours &aBehaviours);

} // namespace mirtas
