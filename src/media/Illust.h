#pragma once
// Still pictures: "静止画" shows a picture file the teacher chose (BMP, ICN,
// JPEG, PNG, EMF) or a picture from the clipboard, and "SVG" an SVG drawing;
// their bytes are shared in the still store and carried by the book.
#include "media/PictureFrame.h"

namespace mirtas {

class TIllust : public TPictureFrame {
public:
    explicit TIllust(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The picture of Param.Text in the still store (a book written for
    // tablets holds an EMF picture under its PNG name, and back).
    TPictureEntry *Entry() const override;
    bool StillRules() const override { return true; }

    // "ファイル名": a file the teacher chose is read into the still store and
    // the frame takes the picture's size (fitted to the page); a name a
    // book stored is only looked up among the book's pictures. "固有値":
    // [object, name] shows another picture the book holds.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QString(); }

    // The frame of a W × H picture on a page of aPage: scaled down to fit
    // the page, a smaller picture keeping its pixel size.
    static QRect FittedFrame(QSize aPicture, QSize aPage);

protected:
    TIllust(TMakeInfo2 &aInfo, QSize aFrame);
    // The blue box that asks for a picture file.
    void DrawMissing(TCanvas &aCanvas, const QRect &aBox) override;
    // The page size of the book being edited (800 × 600 when none).
    QSize PageSize() const;
};

class TSvgObj : public TIllust {
public:
    explicit TSvgObj(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    // Two reserved zero bytes after the mirroring.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;
};

} // namespace mirtas
