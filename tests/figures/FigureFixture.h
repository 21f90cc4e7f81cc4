#pragma once
// A fresh application context per test with the model's classes, the figure
// family and the line figures registered, at 96 dpi and zoom 1.
#include "figures/RegisterFigures.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/MakeInfo.h"
#include "model/ObjectRecord.h"
#include "model/RegisterModel.h"
#include "model/SysInfo.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"

#include <gtest/gtest.h>
#include <memory>

namespace mirtas::test {

class FigureTest : public ::testing::Test {
protected:
    FigureTest() : ctx(std::make_unique<TAppContext>(clock, messages))
    {
        registerModelClasses(ctx->ObjClassList());
        registerFigureClasses(ctx->ObjClassList());
    }

    TMakeInfo2 &info() { return ctx->MakeInfo(); }

    // A figure of class T with its bounds and centres computed.
    template <typename T>
    std::unique_ptr<T> make()
    {
        auto obj = MakeObj<T>(info());
        obj->Maker()->CreateName(false);
        obj->Maker()->SetCenter();
        return obj;
    }
    // The same with the given outline.
    template <typename T>
    std::unique_ptr<T> make(const TGrabRect &aPoints)
    {
        auto obj = make<T>();
        obj->GrabToPolygon(aPoints);
        obj->Maker()->SetCenter();
        return obj;
    }

    // The figure as a record, and read back from it in the current mode.
    static QByteArray recordOf(const TCommonObj &aObj)
    {
        TMetaStream out;
        writeObject(out, aObj);
        return out.data();
    }
    std::unique_ptr<TCommonObj> roundTrip(const TCommonObj &aObj) { return readBack(recordOf(aObj)); }
    std::unique_ptr<TCommonObj> readBack(const QByteArray &aRecord)
    {
        TMetaStream in(aRecord);
        return readObject(in, info()).obj;
    }

    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
};

} // namespace mirtas::test
