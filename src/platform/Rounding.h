#pragma once
// The two rounding rules of the model. RoundReal (page geometry) rounds halves
// away from zero; everywhere else numbers round to the nearest whole number
// with halves to even. Both give 0 for NaN and clamp to the result's range, so
// a wild value never turns into undefined behaviour.
#include <cstdint>

namespace mirtas {

int RoundReal(double x);
int RoundEven(double x);
std::int64_t RoundEven64(double x);
// Halves to even, kept real (for values beyond any whole type).
double RoundEvenReal(double x);

} // namespace mirtas
