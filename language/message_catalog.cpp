// GNU gettext message catalogs (.mo files, as msgfmt writes them): their entries, read safely.
#include "language/message_catalog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The catalog's magic number, as read low byte first from a file written low byte first; a file
// written high byte first reads as its mirror image.
constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;
// Revisions 0 and 1 share the tables read here (1 adds system-dependent texts, not used).
constexpr uint32_t kHighestMajorRevision = 1;

// Offsets of the header's fields.
constexpr size_t kRevisionAt = 4;
constexpr size_t kCountAt = 8;
constexpr size_t kSourcesAt = 12;
constexpr size_t kTranslationsAt = 16;
constexpr size_t kHeaderBytes = 28;
// A table entry: the text's length, then its offset.
constexpr size_t kTableEntryBytes = 8;

// Separates a context from its text, and plural forms from each other.
constexpr char kContextSeparator = '\x04';
constexpr char kFormSeparator = '\0';

struct Reader {
    std::span<const uint8_t> bytes;
    bool swapped = false;

    uint32_t at(size_t offset) const {
        const uint8_t* p = bytes.data() + offset;
        if (swapped) {
            return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
        }
        return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }

    // The text table entry `index` of the table at tableOffset points to, with all its forms;
    // nothing when it does not lie wholly inside the bytes, terminator included.
    std::optional<std::string_view> text(uint64_t tableOffset, uint32_t index) const {
        const uint64_t entry = tableOffset + uint64_t{index} * kTableEntryBytes;
        if (entry + kTableEntryBytes > bytes.size()) {
            return std::nullopt;
        }
        const uint64_t length = at(entry);
        const uint64_t offset = at(entry + 4);
        if (offset + length >= bytes.size() || bytes[offset + length] != 0) {
            return std::nullopt;
        }
        return std::string_view(reinterpret_cast<const char*>(bytes.data() + offset), length);
    }
};

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The character set the header's Content-Type names; empty when it names none.
std::string headerCharset(std::string_view header) {
    const std::string text = lowered(header);
    const size_t at = text.find("charset=");
    if (at == std::string::npos) {
        return "";
    }
    const size_t start = at + std::string_view("charset=").size();
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != ';' && text[end] != ' ') {
        ++end;
    }
    return text.substr(start, end - start);
}

bool readableCharset(const std::string& charset) {
    return charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "ascii" ||
           charset == "us-ascii" || charset == "ansi_x3.4-1968" || charset == "charset";
}

std::string_view firstForm(std::string_view text) {
    return text.substr(0, text.find(kFormSeparator));
}

} // namespace

std::optional<MessageCatalog> parseMessageCatalog(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes) {
        return std::nullopt;
    }
    Reader reader{bytes, false};
    if (reader.at(0) == kSwappedMagic) {
        reader.swapped = true;
    } else if (reader.at(0) != kMagic) {
        return std::nullopt;
    }
    if ((reader.at(kRevisionAt) >> 16) > kHighestMajorRevision) {
        return std::nullopt;
    }
    const uint32_t count = reader.at(kCountAt);
    const uint64_t sources = reader.at(kSourcesAt);
    const uint64_t translations = reader.at(kTranslationsAt);
    MessageCatalog catalog;
    for (uint32_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> source = reader.text(sources, i);
        const std::optional<std::string_view> translation = reader.text(translations, i);
        if (!source || !translation) {
            return std::nullopt;
        }
        if (source->empty()) {
            if (!readableCharset(headerCharset(*translation))) {
                return std::nullopt;
            }
            continue;
        }
        const std::string_view original = firstForm(*source);
        const std::string_view text = firstForm(*translation);
        if (original.find(kContextSeparator) != std::string_view::npos || original.empty() ||
            text.empty()) {
            continue;
        }
        catalog.entries.push_back({std::string(original), std::string(text)});
    }
    return catalog;
}

std::optional<MessageCatalog> readMessageCatalog(const std::string& path) {
    // Not blocking: a FIFO in the catalog's place must not hang the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::vector<uint8_t> bytes;
    bool whole = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<uint64_t>(info.st_size) <= kMaxCatalogBytes) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
        }
        whole = done == bytes.size();
    }
    ::close(fd);
    if (!whole) {
        return std::nullopt;
    }
    return parseMessageCatalog(bytes);
}
