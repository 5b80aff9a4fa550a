// GNU gettext message catalogs (.mo files, as msgfmt writes them): their entries, read safely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One translated text, both sides in UTF-8.
struct CatalogEntry {
    std::string source;      // the text as the game's source writes it (the msgid)
    std::string translation; // what a player of the catalog's language reads instead
};

// The entries of one catalog, in the order the file holds them (msgfmt sorts them by source).
struct MessageCatalog {
    std::vector<CatalogEntry> entries;
};

// A catalog file larger than this is not read: the game's own are a few kilobytes.
constexpr size_t kMaxCatalogBytes = 1 << 20;

// The catalog held in the bytes of a .mo file of either byte order. Kept of it: every entry with
// a translation, its first form when it has plural forms. Left out: the header, entries with a
// context and entries without a translation. Nothing at all when the bytes are not a catalog of
// revision 0 or 1, when a table or text lies outside them or a text is not terminated, or when
// the header names a character set other than UTF-8 (or ASCII, which UTF-8 includes).
std::optional<MessageCatalog> parseMessageCatalog(std::span<const uint8_t> bytes);

// The catalog in a file; nothing when it cannot be read, is larger than kMaxCatalogBytes or
// parseMessageCatalog refuses it.
std::optional<MessageCatalog> readMessageCatalog(const std::string& path);
