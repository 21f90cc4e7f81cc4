#pragma once
// Every display name a book file may store for an object: the classes of
// this program whether this build makes them or not, each with whether its
// record is followed by a child list (a composite; not the book, whose pages
// follow in the page section). A record of a class the
// build does not make is kept by the placeholder; for a composite the child
// list goes with it, so that nothing after it is taken for its children.
#include <QStringView>
#include <span>

namespace mirtas {

struct TKnownClass {
    QStringView name;
    bool composite = false;
};

std::span<const TKnownClass> knownClasses();

} // namespace mirtas
