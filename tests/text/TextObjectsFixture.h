#pragma once
// What the text object tests ask of the maker context, from a file of its
// own: its header and the text engine's do not meet in one file.
#include "model/CommonObj.h"

#include <QString>
#include <memory>

namespace mirtas {
class TAppContext;
}

namespace mirtas::test {

// A new object of the class with display name aName, made as the registry makes it.
std::unique_ptr<TCommonObj> createObject(TAppContext &aContext, const QString &aName);

} // namespace mirtas::test
