#pragma once
// The thumbnail a book file carries for the book menu: the first page a
// reader sees (page 1 over its common page; page 0 when there is no other),
// drawn small from the objects' own drawing and stored as PNG. The same book
// always gives the same bytes: nothing depends on pictures kept from earlier
// drawing, and the PNG is written with fixed settings.
#include "stream/ObjParam.h"

#include <QImage>

namespace mirtas {

class TMetaBook;

constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 120;

// The page scaled to fit 160 x 120 (a white picture for a book without pages).
QImage paintBookThumbnail(TMetaBook &aBook);
// Tag "png" and the PNG bytes of the picture.
TPictureBlock thumbnailBlock(const QImage &aImage);

} // namespace mirtas
