#pragma once
// Whole numbers written in settings texts.
#include <QStringView>
#include <cstdint>
#include <optional>

namespace mirtas {

// Decimal with an optional sign, or hex written "$1F" / "0x1F" (no sign; up to
// eight digits, read as the 32-bit pattern, so "$FFFFFFFF" is -1). Surrounding
// blanks are ignored. Anything else, or a value outside 32 bits, gives nullopt.
std::optional<std::int32_t> parseInteger(QStringView text);

} // namespace mirtas
