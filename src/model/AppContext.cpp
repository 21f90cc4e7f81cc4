/*
 * Builds the registry, the maker context, the settings and the mode-switch stream in the order
 * each needs the one before. It then makes and names the three books, with the authoring book as
 * the current one.
 */
#include "model/AppContext.h"

#include "model/AClassList.h"
#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "model/SysInfo.h"
#include "stream/MetaStream.h"

namespace mirtas {

TAppContext::TAppContext(const IClock &aClock, IMessageService &aMessages)
    : FClock(aClock),
      FMessages(aMessages),
      FObjClassList(std::make_unique<TObjClassList>()),
      FMakeInfo(std::make_unique<TMakeInfo2>(*FObjClassList, aClock)),
      FSysInfo(std::make_unique<TSysInfo>(*FMakeInfo)),
      FModeSwitchStream(std::make_unique<TMetaStream>())
{
    FSysInfo->SetMirtasHolder(QStringLiteral("\\ミルタス算数"));
    FAuthorBook = MakeObj<TAuthorBook>(*FMakeInfo);
    // Each book gets its name right after it is made, before the next book exists.
    FMakeInfo->CreateName(*FAuthorBook);
    FExecBook = MakeObj<TExecBook>(*FMakeInfo);
    FMakeInfo->CreateName(*FExecBook);
    FSaveBook = MakeObj<TSaveBook>(*FMakeInfo);
    FMakeInfo->CreateName(*FSaveBook);
    FCurrentBook = FAuthorBook.get();
}

TAppContext::~TAppContext()
{
    // The current-book pointer is cleared first so it never points at a freed book; the books then
    // go explicitly in reverse order of creation.
    FCurrentBook = nullptr;
    FSaveBook.reset();
    FExecBook.reset();
    FAuthorBook.reset();
}

} // namespace mirtas
