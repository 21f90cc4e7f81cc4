#include "text/Balloon.h"
