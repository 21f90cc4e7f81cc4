#pragma once
// A fresh lesson context with the model's and the tracks' classes, a lesson
// page to work on, and helpers to drive a trace the way the followers do.
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/ObjectRecord.h"
#include "model/RegisterModel.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"
#include "tracks/PathShapes.h"
#include "tracks/RegisterTracks.h"
#include "tracks/TraceCommands.h"
#include "tracks/TracePoints.h"
#include "tracks/TracksEx.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace mirtas::test {

inline constexpr TColor kRed = 0x0000FF;

class TracksTest : public ::testing::Test {
protected:
    TracksTest() : ctx(std::make_unique<TAppContext>(clock, messages))
    {
        registerModelClasses(ctx->ObjClassList());
        registerTrackClasses(ctx->ObjClassList());
        ctx->SysInfo().SetSysMode(smExec);
        auto fresh = MakeObj<TExecPage>(info());
        info().CreateName(*fresh);
        page = ctx->ExecBook().AdoptPage(std::move(fresh));
    }

    TMakeInfo2 &info() { return ctx->MakeInfo(); }

    // A trace on the page as the free pen makes one: layer 11, red, 3 wide.
    TTracksEx *trace()
    {
        std::unique_ptr<TCommonObj> made = info().CreateObject(tracecmd::TraceName.toString());
        auto *t = dynamic_cast<TTracksEx *>(made.get());
        EXPECT_NE(t, nullptr);
        t->Param.Layer = 11;
        t->Param.LineColor = kRed;
        t->Param.Width = 3;
        page->AddObj(std::move(made));
        return t;
    }
    static bool send(TCommonObj &aObj, QStringView aCommand, const QVariant &aArg = {})
    {
        return aObj.Data(aCommand.toString(), aArg);
    }
    // The objects of the page of a class, in pool order.
    TObjList onPage(QStringView aName) const
    {
        TObjList found;
        for (TCommonObj *o : page->Objs())
            if (o->Param.ObjName == aName)
                found.push_back(o);
        return found;
    }
    // The first n points of an outline.
    static TGrabRect inUse(const TGrabRect &aPoints, int n) { return TGrabRect(aPoints.begin(), aPoints.begin() + n); }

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
    // aObj painted alone on white.
    static QImage painted(TCommonObj &aObj, QSize aSize = {200, 200})
    {
        QImage image(aSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(painter);
        aObj.Paint(canvas);
        painter.end();
        return image;
    }
    static int inkOf(const QImage &aImage)
    {
        int ink = 0;
        for (int y = 0; y < aImage.height(); ++y)
            for (int x = 0; x < aImage.width(); ++x)
                ink += aImage.pixel(x, y) != qRgb(255, 255, 255);
        return ink;
    }

    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
    TMetaPage *page = nullptr;
};

} // namespace mirtas::test
