/*
 * Finds resources by scanning one table from the front, so the first match wins. Both lookups ask
 * activeTable() which table to scan and return views of the entry's bytes, not copies.
 */
#include "platform/resources.h"

#include <cctype>

namespace {

std::span<const ResourceEntry> overrideTable;
bool overridden = false;

std::span<const ResourceEntry> activeTable() {
    // Tests the flag, not the span, so an empty override table still hides the compiled one.
    if (overridden) {
        return overrideTable;
    }
    return {kCompiledResources, kCompiledResourceCount};
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower needs the cast: a negative char other than EOF is undefined behaviour.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::span<const uint8_t> findResource(std::string_view type, int id) {
    for (const ResourceEntry& entry : activeTable()) {
        if (entry.name.empty() && entry.id == id && sameNameIgnoringCase(entry.type, type)) {
            return {entry.data, entry.size};
        }
    }
    return {};
}

std::span<const uint8_t> findResource(std::string_view type, std::string_view name) {
    // Entries without a name would otherwise match an empty one.
    if (name.empty()) {
        return {};
    }
    for (const ResourceEntry& entry : activeTable()) {
        if (sameNameIgnoringCase(entry.name, name) && sameNameIgnoringCase(entry.type, type)) {
            return {entry.data, entry.size};
        }
    }
    return {};
}

void overrideResources(std::span<const ResourceEntry> table) {
    // Only a view is kept: the table must outlive the override.
    overrideTable = table;
    overridden = true;
}

void restoreResources() {
    overridden = false;
}
