#pragma once
// The object tree of a book as JSON, for `mirtas info --json`.
#include <QJsonArray>
#include <QJsonObject>

namespace mirtas {

class TCommonObj;
class TMetaBook;
class TMetaPage;

QJsonObject objectJson(const TCommonObj &obj);
QJsonObject pageJson(const TMetaPage &page, int number);
QJsonArray pagesJson(const TMetaBook &book);

} // namespace mirtas
