#pragma once
// The speech balloon ("吹き出し"): a rounded body with a tail.
#include "text/TextObjects.h"
