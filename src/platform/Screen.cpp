#include "platform/Screen.h"
