#pragma once
// After the page section has been read: which pages of the file's page table
// did not come back, and which records came back only as placeholders, each
// with its page number and its byte offset in the file.
#include "persist/LoadReport.h"

#include <QByteArray>

namespace mirtas {

class TMetaBook;

// aData is the file image (or the part of it that holds the pages), aAt the
// page section's offset, aBook the book read from it; aSectionOk is what the
// book's reader answered. Adds the warnings to aReport.
void surveyPages(const QByteArray &aData, qint64 aAt, const TMetaBook &aBook, bool aSectionOk,
                 TBookLoadResult &aReport);

} // namespace mirtas
