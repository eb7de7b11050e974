/*
 * Reads the balance once per frame and recolours each label: with 100, a price of 100 stays
 * normal, 101 warns.
 */
#include "frontend/PriceWarning.h"

#include "frontend/gun_new_selection.h"

void PriceWarning::Update() {
    if (!balance) return;
    const int have = balance();
    for (const Ref<Text>& label : prices) {
        Text* price = label.Get();
        if (!price) continue;
        const int cost = gun_new_selection::PlainInteger(price->text);
        price->color = cost >= 0 && have < cost ? warning : normal;
    }
}
