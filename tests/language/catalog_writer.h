// Writes small GNU .mo catalogs byte by byte for the tests, from the file format as gettext's
// manual lays it out (not from the game's reader): a 28-byte header, the table of source texts,
// the table of translations, then the texts, each followed by a NUL.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One entry as written: source and translation, NULs (plural forms) and \x04 (a context) as given.
using CatalogPair = std::pair<std::string, std::string>;

// The header entry msgfmt writes, naming a character set.
inline CatalogPair catalogHeader(const std::string& charset = "UTF-8") {
    return {"", "Content-Type: text/plain; charset=" + charset + "\n"};
}

// The bytes of a catalog of these entries, low byte first unless highByteFirst.
inline std::vector<uint8_t> catalogBytes(const std::vector<CatalogPair>& entries,
                                         bool highByteFirst = false, uint32_t revision = 0) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            const int shift = highByteFirst ? 24 - 8 * k : 8 * k;
            out.push_back(static_cast<uint8_t>(v >> shift));
        }
    };
    const auto n = static_cast<uint32_t>(entries.size());
    const uint32_t sources = 28;
    const uint32_t translations = sources + 8 * n;
    uint32_t text = translations + 8 * n;
    put(0x950412de);
    put(revision);
    put(n);
    put(sources);
    put(translations);
    put(0); // no hash table
    put(text);
    std::string texts;
    std::vector<std::pair<uint32_t, uint32_t>> table[2];
    for (int side = 0; side < 2; ++side) {
        for (const CatalogPair& entry : entries) {
            const std::string& s = side == 0 ? entry.first : entry.second;
            table[side].push_back({static_cast<uint32_t>(s.size()), text});
            texts += s;
            texts += '\0';
            text += static_cast<uint32_t>(s.size()) + 1;
        }
    }
    for (const auto& side : table) {
        for (const auto& [length, offset] : side) {
            put(length);
            put(offset);
        }
    }
    out.insert(out.end(), texts.begin(), texts.end());
    return out;
}
