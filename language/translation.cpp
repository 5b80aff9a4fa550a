// The texts of the interface's language: every text the player reads is looked up here.
#include "language/translation.h"

#include "resources/cp1251.h"

#include <deque>
#include <functional>
#include <unordered_map>

namespace {

// Hashes a source text however it is held, so that looking one up allocates nothing (the screens
// look their texts up every frame).
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Source text to translation, both in Windows-1251.
using Translations = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// Every set of translations taken into use, kept to the end of the run: the texts records point
// to (the menu's captions, a message's source) never dangle, even when a test changes the
// language while a menu built in the old one is still open.
std::deque<Translations>& keptTranslations() {
    static std::deque<Translations> kept;
    return kept;
}

const Translations* inUse = nullptr;

} // namespace

int useTranslations(const MessageCatalog& catalog) {
    Translations translations;
    for (const CatalogEntry& entry : catalog.entries) {
        std::optional<std::string> source = utf8ToCp1251(entry.source);
        std::optional<std::string> translation = utf8ToCp1251(entry.translation);
        if (source && translation) {
            translations.emplace(std::move(*source), std::move(*translation));
        }
    }
    const int taken = static_cast<int>(translations.size());
    inUse = &keptTranslations().emplace_back(std::move(translations));
    return taken;
}

void useSourceTexts() {
    inUse = nullptr;
}

void releaseTranslations() {
    inUse = nullptr;
    keptTranslations().clear();
}

bool translationsInUse() {
    return inUse != nullptr;
}

const char* translated(const char* source) {
    if (inUse == nullptr || source == nullptr || source[0] == '\0') {
        return source;
    }
    const auto found = inUse->find(std::string_view(source));
    return found != inUse->end() ? found->second.c_str() : source;
}

std::string withValues(std::string_view pattern,
                       const std::vector<std::pair<std::string_view, std::string>>& values) {
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        bool replaced = false;
        if (pattern[i] == '{') {
            for (const auto& [name, value] : values) {
                const size_t end = i + 1 + name.size();
                if (end < pattern.size() && pattern.compare(i + 1, name.size(), name) == 0 &&
                    pattern[end] == '}') {
                    out += value;
                    i = end + 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += pattern[i++];
        }
    }
    return out;
}
