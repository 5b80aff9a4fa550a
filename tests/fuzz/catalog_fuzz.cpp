// Fuzz target for the gettext catalog reader and the taking of a catalog into use: any bytes are a
// catalog whose every entry has a source text, or a clean refusal; a catalog taken into use looks
// texts up without reading past them.
#include "language/message_catalog.h"
#include "language/translation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "catalog fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<MessageCatalog> catalog =
        parseMessageCatalog(std::span<const uint8_t>(data, size));
    if (!catalog) {
        return 0;
    }
    for (const CatalogEntry& entry : catalog->entries) {
        if (entry.source.empty() || entry.translation.empty()) {
            fail("an entry without a source or a translation");
        }
    }
    useTranslations(*catalog);
    for (const CatalogEntry& entry : catalog->entries) {
        // Texts of the catalog as the game holds them: looked up, they give a text ending inside.
        const char* shown = translated(entry.source.c_str());
        if (shown == nullptr) {
            fail("a lookup gave no text");
        }
    }
    if (translated("")[0] != '\0') {
        fail("the empty text was translated");
    }
    // Each input on its own: what one catalog kept must not pile up over millions of them.
    releaseTranslations();
    return 0;
}
