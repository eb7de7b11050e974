/*
 * Keeps the named materials in one table that a static reset empties, and answers unknown names
 * with a default material.
 */
#include "platform/render/Material.h"

#include <map>

namespace {

std::map<std::string, Material, std::less<>>& Table() {
    static std::map<std::string, Material, std::less<>> table;
    return table;
}

StaticReset reset{[] { Table().clear(); }};

}  // namespace

void Materials::Define(const std::string& name, const Material& material) {
    Table()[name] = material;
}

// A reference to a found entry dangles once the table is cleared.
const Material& Materials::Find(std::string_view name) {
    static const Material plain;
    auto it = Table().find(name);
    return it == Table().end() ? plain : it->second;
}

bool Materials::Has(std::string_view name) {
    return Table().count(name) > 0;
}
