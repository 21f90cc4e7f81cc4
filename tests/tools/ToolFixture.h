#pragma once
// The classroom tools' test fixture: a fresh context with the tools
// registered at 96 dpi and zoom 1; a tool placed as the palette places it,
// its handles dragged as the mouse drags them (the tool's own check, then
// its reshaping, then the outline taken), its reading, its record, and its
// picture.
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/ObjectRecord.h"
#include "model/RegisterModel.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/ManualScheduler.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"
#include "tools/RegisterTools.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace mirtas::test {

class ToolTest : public ::testing::Test {
protected:
    ToolTest() : ctx(std::make_unique<TAppContext>(clock, messages))
    {
        registerModelClasses(ctx->ObjClassList());
        registerToolClasses(ctx->ObjClassList());
        info().Scheduler = &scheduler;
    }
    ~ToolTest() override { info().Scheduler = nullptr; }

    TMakeInfo2 &info() { return ctx->MakeInfo(); }

    // A tool of display name aName, made as the palette makes it, its
    // reference point moved to aAt (none: where it is made).
    std::unique_ptr<TDrawObj> place(const QString &aName, std::optional<TRealPoint> aAt = std::nullopt)
    {
        std::unique_ptr<TCommonObj> obj = info().CreateObject(aName);
        auto *draw = dynamic_cast<TDrawObj *>(obj.get());
        EXPECT_NE(draw, nullptr) << aName.toStdString();
        if (!draw)
            return nullptr;
        obj.release();
        std::unique_ptr<TDrawObj> tool(draw);
        if (aAt) {
            const TRealPoint from = tool->Points().empty() ? TRealPoint() : tool->Points()[0];
            tool->Move(TRealPoint(aAt->rx - from.rx, aAt->ry - from.ry));
        }
        if (tool->Maker()) {
            tool->Maker()->SetCenter();
            tool->Maker()->ReMake(nullptr);
        }
        return tool;
    }

    // Drags handle aNo by aOffset as the mouse does: false when the tool
    // refuses the new form (the tool is then unchanged).
    static bool dragHandle(TDrawObj &aTool, int aNo, const TRealPoint &aOffset)
    {
        TGrabRect grabs;
        aTool.PolygonToGrab(grabs);
        TRealPoint offset{std::round(aOffset.rx), std::round(aOffset.ry)};
        if (!aTool.CheckForm(aNo, grabs, offset))
            return false;
        aTool.GrabToPolygon(aTool.FormatGrab(aNo, offset, grabs, aTool.BoundsRect().height() + 1));
        if (aTool.Maker()) {
            aTool.Maker()->SetCenter();
            aTool.Maker()->ReMake(nullptr);
        }
        return true;
    }

    // The tool's reading ("固有値") as text.
    static QString reading(const TCommonObj &aTool)
    {
        QVariant v;
        return aTool.Value(QStringLiteral("固有値"), v) ? v.toString() : QStringLiteral("<none>");
    }

    // The tool drawn on white at aZoom (its points as they are, times aZoom).
    static QImage picture(TDrawObj &aTool, QSize aSize, double aZoom = 1.0)
    {
        QImage image(aSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        TCanvas canvas(p, 96);
        TGrabRect points = aTool.Points();
        for (TRealPoint &pt : points)
            pt = TRealPoint(pt.rx * aZoom, pt.ry * aZoom);
        aTool.ZMDrawObj(canvas, points, aZoom);
        return image;
    }

    static QByteArray recordOf(const TCommonObj &aObj)
    {
        TMetaStream out;
        writeObject(out, aObj);
        return out.data();
    }
    std::unique_ptr<TCommonObj> readBack(const QByteArray &aRecord)
    {
        TMetaStream in(aRecord);
        return readObject(in, info()).obj;
    }

    TManualClock clock{1704067200000};
    TManualScheduler scheduler{clock};
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
};

} // namespace mirtas::test
