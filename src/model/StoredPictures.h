#pragma once
// The stamp lists and the still-picture list a book file brought with it,
// kept by the book that holds them and written back with it.
#include <QByteArray>
#include <QString>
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
};

} // namespace mirtas
