#pragma once
// Registers the line figures: 直線, 実直線, 折れ線, 実折れ線, 開曲線, 閉曲線,
// 矢印, 楕円弧 and 双曲線.
namespace mirtas {

class TObjClassList;

void registerLineClasses(TObjClassList &aList);

} // namespace mirtas
