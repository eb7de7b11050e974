#include "gameplay/FocusPoint.h"
