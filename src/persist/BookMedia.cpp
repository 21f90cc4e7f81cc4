/*
 * Rebuilds the use count of each temporary media file from the names that otFile objects hold, and
 * returns early when the book has any placeholder objects.
 */
#include "persist/BookMedia.h"

#include "model/DisplayNames.h"
#include "model/DummyDrawObj.h"
#include "model/MetaBook.h"
#include "persist/TempFiles.h"
#include "platform/NamePolicy.h"

#include <QVariant>

namespace mirtas {

void countMediaUses(const TMetaBook &aBook, TTempFileList &aFiles)
{
    aFiles.waitThread();
    auto placeholders = aBook.CreateIterator(TDummyDrawObj::kDisplayName);
    if (placeholders->HasNext())
        return;
    aFiles.clearUseCount();
    auto holders = aBook.CreateIterator(otFile);
    while (holders->HasNext()) {
        QVariant name;
        // A name that bareFileName rejects is not counted.
        if (holders->GetObject()->Value(valuenames::FileName.toString(), name))
            if (const auto bare = bareFileName(name.toString()))
                aFiles.use(*bare);
    }
}

} // namespace mirtas
