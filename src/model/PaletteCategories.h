#pragma once
// The palette categories a class registers under (TObjInfo::ClassName). The
// four shown in the object palette are chosen by the palette commands; the
// others are never offered there.
#include <QStringView>

namespace mirtas::categories {

inline constexpr QStringView Figures = u"図形";
inline constexpr QStringView Tools = u"教具";
inline constexpr QStringView Stamps = u"スタンプ";
inline constexpr QStringView Text = u"文字";
inline constexpr QStringView Functions = u"機能";
inline constexpr QStringView Action = u"アクション";
inline constexpr QStringView Window = u"ウィンドウ";
inline constexpr QStringView Dummy = u"ダミー";
inline constexpr QStringView System = u"System";

} // namespace mirtas::categories
