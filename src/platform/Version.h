#pragma once
// Book records store their version as a float32. Every comparison takes the
// literal it is compared with to float32 as well, exactly as a Single field
// compared with a constant converted to Single: a record written as 2.11f is
// "version 2.11", and 2.2f is not below 2.2. Compare versions only through
// these helpers, never with the double literal directly.

namespace mirtas {

constexpr bool VersionIs(float stored, double v) { return stored == static_cast<float>(v); }
constexpr bool VersionAtLeast(float stored, double v) { return stored >= static_cast<float>(v); }
constexpr bool VersionBelow(float stored, double v) { return stored < static_cast<float>(v); }

} // namespace mirtas
