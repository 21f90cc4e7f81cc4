#pragma once
// The display names that behaviour outside a class's own files is keyed on,
// and the names of the values objects answer through Value and Data. A class
// registers under its display name (see AClassList.h); code elsewhere that
// must recognise it, or make one, names it through these constants.
#include <QStringView>

namespace mirtas::names {

// Objects
inline constexpr QStringView Action = u"アクション";
inline constexpr QStringView AnimEdit = u"アニメ編集";
inline constexpr QStringView Animator = u"アニメーター";
inline constexpr QStringView Button = u"ボタン";
inline constexpr QStringView Clock = u"時計";
inline constexpr QStringView Conductor = u"伝送路";
inline constexpr QStringView CopyPaste = u"コピー＆複数ペースト";
inline constexpr QStringView Distributor = u"分配器";
inline constexpr QStringView Group = u"グループ";
inline constexpr QStringView OriginInput = u"オリジ入力";
inline constexpr QStringView Original = u"オリジナル";
inline constexpr QStringView PageControl = u"ページ制御";
inline constexpr QStringView Pin = u"留針";
inline constexpr QStringView ReferCross = u"基準線";
inline constexpr QStringView Sound = u"音声";
inline constexpr QStringView Still = u"静止画";
inline constexpr QStringView TextEdit = u"文字編集";
inline constexpr QStringView Thumbnail = u"サムネール";
// Every class whose display name holds this is a table cell.
inline constexpr QStringView CellPart = u"セル";

} // namespace mirtas::names

namespace mirtas::valuenames {

// The file an object shows or plays.
inline constexpr QStringView FileName = u"ファイル名";
// An object's own value (a length, an area, an angle ...).
inline constexpr QStringView OwnValue = u"固有値";
// The unit the own value is given in ("mm", "cm²", "度"), where a class has one.
inline constexpr QStringView OwnValueUnit = u"固有値単位";
// Asked of a text object: whether its text may be edited now.
inline constexpr QStringView EditStart = u"編集開始";

} // namespace mirtas::valuenames
