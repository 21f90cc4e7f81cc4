#pragma once
// The small enumerations and sets the object model shares: modes, kind flags
// of classes (TObjType), action kinds of objects (TActKind), search kinds and
// the phases of the interaction. Sets are stored as 32-bit words, bit n =
// element n, exactly as the records keep them.
#include "stream/ObjParam.h"

#include <cstdint>

namespace mirtas {

enum TSysMode : std::uint8_t { smAuthor = 0, smExec = 1, smCustom = 2 };

enum TObjMode : std::uint8_t {
    omNon = 0, omCreate = 1, omActive = 2, omSpoit = 3, omCoating = 4, omLink = 5,
    omRotate = 6, omEdit = 7, omProperty = 8, omSizing = 9, omMoving = 10, omQuit = 11
};

enum TGrabState : std::uint8_t {
    gsNone = 0, gsNormal = 1, gsOpen = 2, gsStandby = 3, gsRubber = 4, gsSizing = 5,
    gsMoving = 6, gsMultiSelect = 7, gsMultiMoving = 8, gsKeyin = 9, gsSpoit = 10, gsCoating = 11
};

// Kind flags of a class (TObjInfo.FormType).
enum TObjType : std::uint8_t {
    otNon = 0, otLine = 1, otAtLine = 2, otSurface = 3, otStamp = 4, otText = 5, otLink = 6,
    otAction = 7, otAuthor = 8, otExec = 9, otBoth = 10, otSystem = 11, otNoThumb = 12,
    otNoSave = 13, otTable = 14, otMovie = 15, otEvent = 16, otMath = 17, otCenter = 18,
    otComplex = 19, otConductor = 20, otUnchAreas = 21, otFile = 22, otPicture = 23,
    otPage = 24, otBook = 25, otUser = 26, otReserve4 = 27, otDummy = 28, otReserve5 = 29,
    otReserve6 = 30, otReserve7 = 31
};
using TFormType = std::uint32_t;

// What an object allows and what it is linked to do (Param.ActType).
enum TActKind : std::uint8_t {
    atNon = 0, atShow = 1, atAction = 2, atDrag = 3, atSize = 4, atRotate = 5, atLineColor = 6,
    atFaceColor = 7, atSelectable = 8, etReserve0 = 9, atAdsorb = 10, atAdsorbPos = 11,
    awUnCollide = 12, atCenter = 13, awPage = 14, awTrace = 15, awAction = 16, awUrl = 17,
    awAnimate = 18, awSound = 19, awMPEG = 20, awButton = 21, awCustom = 22, awUser = 23,
    etAll = 24, etOrder = 25, etOrder2 = 26, etOriginal = 27, etReserve1 = 28, etReserve2 = 29,
    awTray = 30, awNoSave = 31
};

// Which nodes a hit test may return.
// k_All finds every node; k_noRock skips locked nodes; k_DrawObj skips
// locked nodes and those that cannot be shown; k_Visible finds visible
// nodes only (locked ones included); k_Coat finds paintable surfaces;
// k_Item finds the part of a composite at the point.
enum TSearch : std::uint8_t {
    k_All = 0, k_noRock = 1, k_DrawObj = 2, k_Visible = 3, k_Coat = 4, k_Item = 5
};
constexpr TSearch k_allObj = k_All;

// One element of a 32-bit set.
constexpr std::uint32_t setOf(unsigned element) { return element < 32 ? (1u << element) : 0u; }
constexpr bool inSet(std::uint32_t set, unsigned element) { return (set & setOf(element)) != 0; }
constexpr std::uint32_t include(std::uint32_t set, unsigned element) { return set | setOf(element); }
constexpr std::uint32_t exclude(std::uint32_t set, unsigned element) { return set & ~setOf(element); }

template <typename... E>
constexpr std::uint32_t setOf(unsigned first, E... rest)
{
    return setOf(first) | setOf(unsigned(rest)...);
}

} // namespace mirtas
