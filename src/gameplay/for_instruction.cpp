/*
 * Replaces the object's own text on enable. The selected set picks the array and the current level
 * picks the entry; without a set, a Text or an entry the old text stays.
 */
#include "gameplay/for_instruction.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/Selection.h"
#include "state/TableEntry.h"

void for_instruction::OnEnable() {
    const auto set = Selection::SelectedSet();
    if (!set) return;  // free hunting keeps the scene's text
    Text* own = gameObject()->GetComponent<Text>();
    if (!own) {
        Debug::Warn("for_instruction: no Text on " + gameObject()->name);
        return;
    }
    // The same number indexes Sets() and kSetNames, so the two must keep one order.
    const auto s = static_cast<size_t>(*set);
    if (const std::string* text = Entry(*Sets()[s], GameManager::Instance().CurrentLevel,
                                        std::string("for_instruction: ") + kSetNames[s]))
        own->text = " " + *text;
}
