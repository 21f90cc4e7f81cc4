#pragma once
// The palette's request for a new object: the class chosen on the palette
// (and its item file) made on the page shown. The create states call it
// through the handler's RequestNewObj.
#include <QString>

namespace mirtas {

class TCommonObj;
class TCustomCompo;
class TMouseEventHandler;
class TSysInfo;

class TPaletteRequest {
public:
    static inline const QString kNoAnimatorOnCommonPage = QStringLiteral("アニメは共通ページに置けません。");

    // aPageNo: the number of the page shown (0 is the common page).
    TPaletteRequest(TMouseEventHandler &aHandler, TSysInfo &aSysInfo);

    // None when no class or no item file is chosen. Raises EInteractError for an animator on
    // the common page. The palette's choice is cleared in every case.
    TCommonObj *operator()();

    // The number of the page shown; 0 is the common page.
    int PageNo = 1;

private:
    TMouseEventHandler &FHandler;
    TSysInfo &FSysInfo;
};

} // namespace mirtas
