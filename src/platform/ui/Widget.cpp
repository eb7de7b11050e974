/*
 * Hit-tests points against rect; a NaN coordinate fails its comparisons and misses.
 */
#include "platform/ui/Widget.h"

bool Widget::Contains(float px, float py) const {
    return px >= rect.x && px < rect.x + rect.w && py >= rect.y && py < rect.y + rect.h;
}
