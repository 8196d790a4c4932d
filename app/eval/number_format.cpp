#include "eval/number_format.h"
