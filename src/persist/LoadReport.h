#pragma once
// What reading a book file found: the facts the command line prints, and one
// warning for every damaged piece that was dropped or kept as a placeholder.
#include <QString>
#include <cstdint>
#include <vector>

namespace mirtas {

struct TLoadWarning {
    int page = -1;        // the page number in the file, -1 outside the pages
    qint64 offset = -1;   // absolute byte offset in the file, -1 when unknown
    QString text;

    friend bool operator==(const TLoadWarning &, const TLoadWarning &) = default;
};

struct TBookLoadResult {
    bool ok = false;
    // The older-version question was declined: nothing was read and the book
    // is as it was (no error is shown).
    bool declined = false;
    QString error;         // the message shown when not ok
    QString header;        // the header text as stored
    float version = 0.0f;  // as the header gives it (0 for older layouts)
    QString docName;
    QString creator;
    int pageWidth = 0;
    int pageHeight = 0;
    int pageCount = 0;     // pages read
    int pagesListed = 0;   // pages the file announces
    std::vector<TLoadWarning> warnings;
    // Media files are still being unpacked; their warnings come with
    // TLoadSave::FinishMedia.
    bool mediaUnpacking = false;

    void warn(int aPage, qint64 aOffset, const QString &aText) { warnings.push_back({aPage, aOffset, aText}); }
};

} // namespace mirtas
