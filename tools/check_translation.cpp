// Build-time check of a compiled translation (the .mo file msgfmt made of po/LANGUAGE.po): every
// entry translates a text the game has, every character of a translation has a Windows-1251
// byte, and every character of a text the game draws in its own font has a glyph there. Each
// fault is named with the character and the text it is in; any fault fails the build.
//
// Usage: check_translation NAME.po CATALOG.mo
#include "language/message_catalog.h"
#include "platform/resources.h"
#include "resources/cp1251.h"
#include "resources/text_lists.h"
#include "state/font.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// How a text reaches the player: in the game's font, or through the system (window, message
// boxes, terminal), which has every character.
enum class Shown { InFont, BySystem };

std::map<std::string, Shown> gameTexts() {
    std::map<std::string, Shown> texts;
    for (const char* text : texts::kFontTexts) {
        texts.emplace(text, Shown::InFont);
    }
    for (const char* text : texts::kWindowAndMessageBoxTexts) {
        texts.emplace(text, Shown::BySystem);
    }
    for (const char* text : texts::kTerminalTexts) {
        texts.emplace(text, Shown::BySystem);
    }
    return texts;
}

// A character as a translator reads it: as written (a line break as "\n") and its code point.
std::string named(std::string_view utf8, char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string out = "\"";
    out.append(c == '\n' ? std::string_view("\\n") : utf8);
    out.append("\" (");
    out.append(code);
    out.append(")");
    return out;
}

// The faults of one translation, each printed; their number.
int checkTranslation(const std::string& poName, const CatalogEntry& entry, Shown shown) {
    const std::string_view text = entry.translation;
    const auto* bytes = reinterpret_cast<const char8_t*>(text.data());
    int faults = 0;
    for (size_t i = 0; i < text.size();) {
        const cp1251_detail::Utf8Step step = cp1251_detail::utf8StepAt(bytes, text.size(), i);
        if (step.bytes == 0) {
            std::fprintf(stderr, "%s: the translation of \"%s\" is not UTF-8\n", poName.c_str(),
                         entry.source.c_str());
            return faults + 1;
        }
        const std::string character = named(text.substr(i, step.bytes), step.codePoint);
        i += step.bytes;
        const std::optional<unsigned char> byte = cp1251ByteOf(step.codePoint);
        if (!byte || *byte == 0) {
            std::fprintf(stderr,
                         "%s: the translation of \"%s\" uses %s, which Windows-1251 lacks\n",
                         poName.c_str(), entry.source.c_str(), character.c_str());
            ++faults;
        } else if (shown == Shown::InFont && *byte != ' ' && glyphTable.glyphs[*byte].width == 0) {
            std::fprintf(stderr,
                         "%s: the translation of \"%s\" uses %s, which the game's font does not "
                         "draw\n",
                         poName.c_str(), entry.source.c_str(), character.c_str());
            ++faults;
        }
    }
    return faults;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: check_translation NAME.po CATALOG.mo\n");
        return 2;
    }
    const std::string poName = argv[1];
    const std::optional<MessageCatalog> catalog = readMessageCatalog(argv[2]);
    if (!catalog) {
        std::fprintf(stderr, "%s: %s is not a catalog the game can read\n", poName.c_str(),
                     argv[2]);
        return 1;
    }
    if (!unpackFontImage(findResource(kResourceRcData, kFontResourceId))) {
        std::fprintf(stderr, "check_translation: the font is missing\n");
        return 1;
    }
    const std::map<std::string, Shown> texts = gameTexts();
    int faults = 0;
    for (const CatalogEntry& entry : catalog->entries) {
        const std::optional<std::string> source = utf8ToCp1251(entry.source);
        const auto found = source ? texts.find(*source) : texts.end();
        if (found == texts.end()) {
            std::fprintf(stderr,
                         "%s: \"%s\" is not a text of the game (scripts/update-translations "
                         "brings the translation up to date)\n",
                         poName.c_str(), entry.source.c_str());
            ++faults;
            continue;
        }
        faults += checkTranslation(poName, entry, found->second);
    }
    if (faults > 0) {
        std::fprintf(stderr, "%s: %d fault%s, the translation is refused\n", poName.c_str(), faults,
                     faults == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
