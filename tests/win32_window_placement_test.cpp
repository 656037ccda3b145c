#include "win32_test_support.h"
