#pragma once
// Class references of the interaction states: each state class has one
// constant record naming it, its base and how to make one. A state class
// can then be asked for, compared, substituted by an object (OwnEvent) and
// tested for descent, as the handlers' dispatch needs.
#include <memory>

namespace mirtas {

class TCommonObj;
class TCustomEvent;
class TMouseEventHandler;

struct TEventClassInfo {
    const char *Name;
    const TEventClassInfo *Parent;
    // None for the abstract families.
    std::unique_ptr<TCustomEvent> (*Make)(TMouseEventHandler &aHandler, TCommonObj *aObj);
};
using TEventClass = const TEventClassInfo *;

// Whether aClass is aBase or descends from it.
inline bool InheritsFrom(TEventClass aClass, TEventClass aBase)
{
    for (; aClass; aClass = aClass->Parent)
        if (aClass == aBase)
            return true;
    return false;
}

} // namespace mirtas

// In a state class's declaration.
#define MIRTAS_EVENT_CLASS()                                                                      \
    static const ::mirtas::TEventClassInfo &ClassInfo();                                          \
    ::mirtas::TEventClass ClassType() const override { return &ClassInfo(); }

// In its source file: a state class that can be made, and an abstract one.
#define MIRTAS_DEFINE_EVENT_CLASS(T, Base)                                                        \
    const ::mirtas::TEventClassInfo &T::ClassInfo()                                               \
    {                                                                                             \
        static const ::mirtas::TEventClassInfo info{                                              \
            #T, &Base::ClassInfo(),                                                               \
            [](::mirtas::TMouseEventHandler &h, ::mirtas::TCommonObj *o)                          \
                -> std::unique_ptr<::mirtas::TCustomEvent> { return std::make_unique<T>(h, o); }}; \
        return info;                                                                              \
    }
#define MIRTAS_DEFINE_ABSTRACT_EVENT_CLASS(T, Base)                                               \
    const ::mirtas::TEventClassInfo &T::ClassInfo()                                               \
    {                                                                                             \
        static const ::mirtas::TEventClassInfo info{#T, &Base::ClassInfo(), nullptr};             \
        return info;                                                                              \
    }
