#include "platform/services/Screen.h"
