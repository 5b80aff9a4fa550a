// Reading gettext catalogs: the game's own, catalogs written byte by byte in both byte orders,
// and files that are not catalogs or lie about their sizes, which are refused whole.
#include "language/message_catalog.h"
#include "tests/language/catalog_writer.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<CatalogPair>;

// Flattens the entries into pairs, in catalog order, so that whole catalogs can be compared with
// == and printed on failure.
Entries entriesOf(const MessageCatalog& catalog) {
    Entries out;
    for (const CatalogEntry& e : catalog.entries) {
        out.push_back({e.source, e.translation});
    }
    return out;
}

// A refused file gives no value, while an accepted catalog without usable entries gives an empty
// list, so tests can tell the two apart.
std::optional<Entries> parsed(const std::vector<uint8_t>& bytes) {
    const std::optional<MessageCatalog> catalog = parseMessageCatalog(bytes);
    if (!catalog) {
        return std::nullopt;
    }
    return entriesOf(*catalog);
}

// Overwrites four bytes low byte first, which matches catalogBytes by default and not its
// highByteFirst form. Nothing checks the range, so at + 3 must lie inside bytes.
void putWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
    }
}

TEST(MessageCatalog, TheBuiltEnglishCatalogTranslatesTheMenu) {
    // The directory macro has to be a string literal, because it is joined with the rest of the
    // path at compile time.
    const std::optional<MessageCatalog> catalog =
        readMessageCatalog(BRIK_BUILD_LOCALE_DIR "/en/LC_MESSAGES/brikavela.mo");
    ASSERT_TRUE(catalog.has_value());
    const Entries entries = entriesOf(*catalog);
    EXPECT_NE(std::find(entries.begin(), entries.end(), CatalogPair{"Новая игра", "New game"}),
              entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), CatalogPair{"Выход", "Exit"}),
              entries.end());
    for (const CatalogPair& e : entries) {
        EXPECT_FALSE(e.first.empty()) << "the header is no entry";
    }
}

// Three entries are written and two come back: the header is read for its character set and then
// dropped. The result must not depend on the byte order.
TEST(MessageCatalog, EntriesReadAsWrittenInEitherByteOrder) {
    const Entries written = {catalogHeader(), {"Да", "Yes"}, {"Нет", "No"}};
    for (bool highByteFirst : {false, true}) {
        SCOPED_TRACE(highByteFirst);
        EXPECT_EQ(parsed(catalogBytes(written, highByteFirst)),
                  (Entries{{"Да", "Yes"}, {"Нет", "No"}}));
    }
}

// Texts with a NUL inside need an explicit length, or std::string would stop at the NUL. Each
// Cyrillic letter takes two bytes in UTF-8, so "клетка", a NUL and "клетки" make 12 + 1 + 12 = 25.
// Of the plural forms only the first pair survives, as "клетка" and "cell".
TEST(MessageCatalog, WhatTheGameDoesNotLookUpIsLeftOut) {
    const Entries written = {
        catalogHeader(),
        {"ctx\x04Да", "Yes in a context"}, // a context: the game uses none
        {"Нет", ""},                       // not translated
        {std::string("\0Нет", 7), "No"},   // an empty first form
        {std::string("клетка\0клетки", 25), std::string("cell\0cells", 10)}, // plural forms
    };
    EXPECT_EQ(parsed(catalogBytes(written)), (Entries{{"клетка", "cell"}}));
}

// The name is matched without regard to case. CHARSET is what an unfilled gettext template
// carries, and it is accepted along with ASCII.
TEST(MessageCatalog, HeadersOfAnotherCharacterSetAreRefused) {
    for (const char* charset : {"UTF-8", "utf-8", "ASCII", "CHARSET"}) {
        EXPECT_TRUE(parsed(catalogBytes({catalogHeader(charset), {"a", "b"}}))) << charset;
    }
    for (const char* charset : {"KOI8-R", "CP1251", "ISO-8859-5"}) {
        EXPECT_FALSE(parsed(catalogBytes({catalogHeader(charset), {"a", "b"}}))) << charset;
    }
    EXPECT_TRUE(parsed(catalogBytes({{"a", "b"}}))) << "no header at all";
}

TEST(MessageCatalog, BrokenFilesAreRefusedWhole) {
    // With two entries the source table starts at 28, the translation table at 28 + 16 = 44 and
    // the texts at 60. The offsets patched below rely on this layout, so adding an entry here
    // would move them.
    const std::vector<uint8_t> good = catalogBytes({catalogHeader(), {"Да", "Yes"}});
    ASSERT_TRUE(parsed(good));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Each case damages a fresh copy of the good catalog in one way, so a refusal can only come
    // from that change.
    auto with = [&](const char* name, auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        cases.push_back({name, bytes});
    };
    with("empty", [](auto& b) { b.clear(); });
    // One byte less than the 28-byte header.
    with("header cut short", [](auto& b) { b.resize(27); });
    with("another magic", [](auto& b) { b[0] ^= 1; });
    with("revision 2", [](auto& b) { putWord(b, 4, 2u << 16); });
    // Two entries take 16 bytes, and 0xFFFFFFF0 + 16 wraps to 0 in 32 bits, so a bounds check done
    // in that width would let this table through.
    with("source table past the end", [](auto& b) { putWord(b, 12, 0xFFFFFFF0u); });
    with("translation table past the end", [](auto& b) { putWord(b, 16, 0xFFFFFFF0u); });
    // 0x40000000 entries of 8 bytes come to 2^33, which is 0 in 32 bits, so the size of the tables
    // must be worked out in a wider type or by division.
    with("more entries than the tables hold", [](auto& b) { putWord(b, 8, 0x40000000u); });
    // Entry 1's translation: its length and offset in the translation table at 28 + 16.
    with("text past the end", [](auto& b) { putWord(b, 28 + 16 + 12, 0xFFFFFF00u); });
    // Adding 1 for the closing NUL to this length also wraps to 0.
    with("text length past the end", [](auto& b) { putWord(b, 28 + 16 + 8, 0xFFFFFFFFu); });
    // The last byte of the file is the NUL after "Yes", the final text written.
    with("text without its NUL", [](auto& b) { b.back() = 'x'; });
    with("file cut inside the texts", [](auto& b) { b.resize(b.size() - 2); });
    for (const Case& c : cases) {
        EXPECT_FALSE(parsed(c.bytes)) << c.name;
    }
    std::vector<uint8_t> revisionOne = good;
    putWord(revisionOne, 4, 1u << 16);
    EXPECT_TRUE(parsed(revisionOne)) << "revision 1 has the same tables";
}

class CatalogFiles : public ::testing::Test {
  protected:
    ScratchDirectory scratch_{"brik_catalog"};

    // The file is closed when the statement ends, so it can be read back at once.
    static void write(const char* path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// Each refusal has its own cause: no such file, a directory, a FIFO and too many bytes.
TEST_F(CatalogFiles, OnlyARegularFileOfACatalogsSizeIsRead) {
    write("good.mo", catalogBytes({catalogHeader(), {"Да", "Yes"}}));
    EXPECT_TRUE(readMessageCatalog("good.mo"));
    EXPECT_FALSE(readMessageCatalog("missing.mo"));
    ASSERT_EQ(::mkdir("folder.mo", 0700), 0);
    EXPECT_FALSE(readMessageCatalog("folder.mo"));
    // A FIFO with no writer would block a plain open: it is refused at once instead.
    ASSERT_EQ(::mkfifo("fifo.mo", 0600), 0);
    EXPECT_FALSE(readMessageCatalog("fifo.mo"));
    // A catalog padded past the limit: good bytes, but too many of them.
    std::vector<uint8_t> large = catalogBytes({catalogHeader(), {"Да", "Yes"}});
    // The zeros follow the last text and no table entry points at them, so the size is the only
    // thing that changes.
    large.resize(kMaxCatalogBytes + 1, 0);
    write("large.mo", large);
    EXPECT_FALSE(readMessageCatalog("large.mo"));
    // Cutting the same bytes back to exactly the limit shows that the limit itself is still
    // allowed.
    large.resize(kMaxCatalogBytes);
    write("limit.mo", large);
    EXPECT_TRUE(readMessageCatalog("limit.mo"));
}

} // namespace
