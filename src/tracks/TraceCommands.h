#pragma once
// The commands a trace and its path shapes answer through Data, and how
// their arguments travel in the QVariant: a point as the list [x, y], an
// object as the list [object, tag] (the object as a TCommonObj pointer).
#include "platform/RealPoint.h"

#include <QString>
#include <QStringView>
#include <QVariant>

namespace mirtas {
class TCommonObj;
}

namespace mirtas::tracecmd {

// Kinds of path, as commands to a trace (each sets the kind traced).
inline constexpr QStringView DragPath = u"ドラッグ軌跡";
inline constexpr QStringView PenPath = u"ペン軌跡";
inline constexpr QStringView TrayPath = u"トレー軌跡";
inline constexpr QStringView AnimPath = u"アニメ軌跡";
// Tracing starts, breaks off (a drag ends), ends (a pen or tray path ends).
inline constexpr QStringView Start = u"トレース開始";
inline constexpr QStringView Break = u"トレース中断";
inline constexpr QStringView End = u"トレース終了";
// The trace's last path shape was undone: it forgets the shape.
inline constexpr QStringView Clear = u"トレースクリア";
// An animation run starts and ends.
inline constexpr QStringView AnimStart = u"スタート";
inline constexpr QStringView AnimStop = u"ストップ";

// Commands to a path shape: arguments (object, Left, Top, Right, Bottom).
inline constexpr QStringView ShapeAdd = u"図形追加";
inline constexpr QStringView ShapeUpdate = u"図形更新";
inline constexpr QStringView ShapeUndo = u"図形UNDO";

// The display names of the trace and of the path shape classes.
inline constexpr QStringView TraceName = u"トレース";
inline constexpr QStringView FreeShapeName = u"フリー軌跡";

// The tag the followers send after an object.
inline constexpr int kObjectTag = 7;

inline QVariant PointArg(const TRealPoint &aPoint) { return QVariantList{aPoint.rx, aPoint.ry}; }
QVariant ObjectArg(TCommonObj *aObj, int aTag = kObjectTag);

// The point of [x, y] (two numbers first); false otherwise.
bool PointOf(const QVariant &aArg, TRealPoint &aPoint);
// The object first in the list (or the variant itself); none otherwise.
TCommonObj *ObjectOf(const QVariant &aArg);

} // namespace mirtas::tracecmd
