#pragma once
// What the palette places on a lesson page: figures, stamps and classroom
// tools only, made ready for the class to handle (dragged, resized and
// turned; figures drawn with a thicker line; small stamps enlarged).
#include <QString>

namespace mirtas {

class TMouseEventHandler;
class TSysInfo;
class TCommonObj;

class TLessonPaletteRequest {
public:
    TLessonPaletteRequest(TMouseEventHandler &aHandler, TSysInfo &aSysInfo) : FHandler(aHandler), FSysInfo(aSysInfo) {}
    // The object chosen on the palette, made on the page; none when nothing
    // is chosen. Another category raises EInteractError with
    // display name + "は置けません。".
    TCommonObj *operator()();

private:
    TMouseEventHandler &FHandler;
    TSysInfo &FSysInfo;
};

} // namespace mirtas
