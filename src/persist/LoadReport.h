#pragma once
// What reading a book file found: the facts the command line prints, and one
// warning for every damaged piece that was dropped or kept as a placeholder.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace mirtas {

struct TLoadWarning {
    int page = -1;        // the page number in the file, -1 outside the pages
    qint64 offset = -1;   // absolute byte offset in the file, -1 when unknown
    QString text;
    // Something was dropped, cut short or changed: saving the book would not
    // give back what the file holds. False for a record kept unchanged as a
    // placeholder.
    bool lost = true;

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

    void warn(int aPage, qint64 aOffset, const QString &aText, bool aLost = true)
    {
        warnings.push_back({aPage, aOffset, aText, aLost});
    }
    // Whether anything of the book was lost in reading (see TLoadWarning::lost).
    bool damaged() const
    {
        return std::any_of(warnings.begin(), warnings.end(), [](const TLoadWarning &w) { return w.lost; });
    }
    // The pages (numbers in the file) where something was lost, ascending,
    // each once. Losses outside the pages (pictures, media files, the
    // description) count for damaged() but name no page.
    std::vector<int> damagedPages() const
    {
        std::vector<int> pages;
        for (const TLoadWarning &w : warnings)
            if (w.lost && w.page >= 0)
                pages.push_back(w.page);
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        return pages;
    }
};

} // namespace mirtas
