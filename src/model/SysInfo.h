#pragma once
// The settings object as the model sees it: the current mode (mirrored into
// the maker context), the display zoom, the interaction state kept by the
// mouse handler in force, the last object the user activated, and the
// folders derived from the product folder. Windows, builders and handlers
// are filled in by the application as non-owning references, through the
// interfaces of ModelHooks.h: the model never names a higher library's class.
#include "model/ModelHooks.h"
#include "model/ObjKinds.h"
#include "platform/Color.h"
#include "platform/Screen.h"

#include <QString>

namespace mirtas {

class TCanvas;
class TCommonObj;
class TMakeInfo2;
struct TObjParam;

class TSysInfo : private IObjWatcher {
public:
    explicit TSysInfo(TMakeInfo2 &aMakeInfo);
    ~TSysInfo() override;
    TSysInfo(const TSysInfo &) = delete;
    TSysInfo &operator=(const TSysInfo &) = delete;

    TSysMode SysMode() const { return FSysMode; }
    // Objects made afterwards are made for this mode.
    void SetSysMode(TSysMode aMode);

    double Zoom() const { return FZoom; }
    void SetZoom(double aZoom) { FZoom = aZoom; }

    // The screen's millimetre scale, fixed once by the application from the
    // primary screen (96 dpi until then, and in tests).
    const TScreenScale &ScreenScale() const { return FScreenScale; }
    void SetScreenScale(const TScreenScale &aScale) { FScreenScale = aScale; }
    double PixelsPerMM() const { return FScreenScale.pixelsPerMM(); }

    // The zoom-aware pen (see ZoomPen.h) at the current zoom: for an
    // object's parameters (the brush is left as it is), or for an explicit
    // width and colour (the brush is cleared).
    void SetPen(TCanvas &aCanvas, const TObjParam &aParam) const;
    void SetPen(TCanvas &aCanvas, int aWidth, TColor aColor) const;

    // The mouse handler in force (not owned); also the maker context's.
    IGrabHandle *GrabHandle() const { return FGrabHandle; }
    void SetGrabHandle(IGrabHandle *aHandle);
    IPageSurface *ObjBase() const { return FObjBase; }
    void SetObjBase(IPageSurface *aBase);

    // Kept in the mouse handler; gsNone / omNon without one.
    TGrabState GrabState() const;
    TObjMode ObjMode() const;
    void SetObjMode(TObjMode aMode);
    TCommonObj *ActiveObj() const;
    // While multi-selecting only gsMultiSelect and gsMultiMoving are taken;
    // otherwise a non-zero state becomes the grab state. Returns whether the
    // change was allowed (false without a handler).
    bool IsValidGrabState(TGrabState aState);
    // Drop the active object: gsNormal, and omNon unless creating.
    void ClearActive();
    // The page closes: active object dropped, snapping closed, handles cleared.
    void ClosePage();

    TCommonObj *LastActive() const { return FLastActiveObj; }
    // Takes aObj when it can be shown and passes the user-object test; none clears.
    void SetLastActive(TCommonObj *aObj);
    TCommonObj *LastUserObj() const { return FLastUserObj; }

    QString SelectObj;     // palette entry chosen for creation (display name)
    QString SelectedFile;  // file chosen with it
    QString FileName;      // the book file in use
    // Actions and buttons drawn in front on the authoring page (and found first).
    bool FunctionTopDraw = false;
    float FileVersion = 0.0f;

    // The product folder text ("\ミルタス算数") and the folders under it.
    void SetMirtasHolder(const QString &aTopDir);
    QString TopDir() const { return FMirtasDir; }
    QString UserOriginalDir() const { return FMirtasDir + QStringLiteral("\\ユーザーオリジナル"); }
    QString MaterialDir() const { return FMirtasDir + QStringLiteral("\\教材"); }
    QString StillDir() const { return FMirtasDir + QStringLiteral("\\静止画\\"); }
    QString SoundDir() const { return FMirtasDir + QStringLiteral("\\音\\"); }

    // For a book stream whose file has the tablet extension ".kvm3": ".emf"
    // becomes ".png" and ".png" ".emf", and only the bare file name is
    // returned. Otherwise the path is returned unchanged. A memory stream
    // has no file name (empty).
    static QString ChangeEmfPngExt(const QString &aStreamFileName, const QString &aFilePath);

private:
    void ObjectGone(const TCommonObj *aObj) override;

    TMakeInfo2 &FMakeInfo;
    TSysMode FSysMode = smAuthor;
    IPageSurface *FObjBase = nullptr;
    IGrabHandle *FGrabHandle = nullptr;
    TCommonObj *FLastActiveObj = nullptr;
    TCommonObj *FLastUserObj = nullptr;
    QString FMirtasDir;
    double FZoom = 1.0;
    TScreenScale FScreenScale;
};

} // namespace mirtas
