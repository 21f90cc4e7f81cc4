#pragma once
// The stamp lists and the still-picture list a book file brought with it,
// kept by the book that holds them and written back with it.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace mirtas {

struct TListedPicture {
    QString name;
    std::int32_t width = 0;   // still pictures: the stored size
    std::int32_t height = 0;
    QByteArray bytes;         // the stored picture, as kept by its store

    friend bool operator==(const TListedPicture &, const TListedPicture &) = default;
};

struct TBookPictures {
    std::vector<TListedPicture> stamps;
    // The second stamp list (PNG or SVG stamps); none when the file has none.
    std::optional<std::vector<TListedPicture>> secondStamps;
    std::vector<TListedPicture> stills;

    friend bool operator==(const TBookPictures &, const TBookPictures &) = default;

    // Adds the pictures of aOther that this book has not got (by name, in
    // any case), as inserting another book's pages needs.
    void AddMissing(const TBookPictures &aOther)
    {
        auto add = [](std::vector<TListedPicture> &aTo, const std::vector<TListedPicture> &aFrom) {
            for (const TListedPicture &p : aFrom) {
                const bool held = std::any_of(aTo.begin(), aTo.end(), [&](const TListedPicture &q) {
                    return q.name.compare(p.name, Qt::CaseInsensitive) == 0;
                });
                if (!held)
                    aTo.push_back(p);
            }
        };
        add(stamps, aOther.stamps);
        add(stills, aOther.stills);
        if (aOther.secondStamps) {
            if (!secondStamps)
                secondStamps.emplace();
            add(*secondStamps, *aOther.secondStamps);
        }
    }
};

} // namespace mirtas
