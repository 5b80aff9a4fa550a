// Windows-1251 at run time: to and from UTF-8.
#include "resources/cp1251.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Lets run-time text use the same decoder as the compile-time literals. The bytes are not copied,
// so the pointer lasts only as long as the view's text.
const char8_t* asUtf8(std::string_view text) {
    return reinterpret_cast<const char8_t*>(text.data());
}

// Appends one to four bytes by the size of c: U+0416 takes the two-byte branch and becomes D0 96.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// Letters are computed and the rest of the upper half looked up: 0xC6 gives 0x0410 + 6 = U+0416,
// while 0x88 reads entry 8, U+20AC.
char32_t codePointOfCp1251(unsigned char byte) {
    using namespace cp1251_detail;
    if (byte < kFirstUpperByte) {
        return byte;
    }
    if (byte >= kFirstLetterByte) {
        return kFirstLetter + (byte - kFirstLetterByte);
    }
    return kUpperHalf[byte - kFirstUpperByte];
}

// U+0000 yields byte 0, not an empty result, so a caller building zero-terminated text must reject
// it itself.
std::optional<unsigned char> cp1251ByteOf(char32_t codePoint) {
    const int byte = cp1251_detail::byteOfCodePoint(codePoint);
    if (byte < 0) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(byte);
}

std::optional<std::string> utf8ToCp1251(std::string_view utf8) {
    std::string out;
    // Each character read becomes one byte, so the result is never longer than the input.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const cp1251_detail::Utf8Step step =
            cp1251_detail::utf8StepAt(asUtf8(utf8), utf8.size(), i);
        const std::optional<unsigned char> byte =
            step.bytes != 0 ? cp1251ByteOf(step.codePoint) : std::nullopt;
        // Stopping on a malformed sequence also keeps the loop finite, since its step of 0 bytes
        // would never advance i. Empty input skips the loop and gives an empty string.
        if (!byte || *byte == 0) {
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
        i += step.bytes;
    }
    return out;
}

std::optional<char32_t> soleCodePointOf(std::string_view utf8) {
    // utf8StepAt reads its first byte unchecked, so it needs at least one.
    if (utf8.empty()) {
        return std::nullopt;
    }
    const cp1251_detail::Utf8Step step = cp1251_detail::utf8StepAt(asUtf8(utf8), utf8.size(), 0);
    // A first character shorter than the text means more follows, as with a letter and a separate
    // combining accent.
    if (step.bytes == 0 || step.bytes != utf8.size()) {
        return std::nullopt;
    }
    return step.codePoint;
}

std::string cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251) {
        const char32_t codePoint = codePointOfCp1251(static_cast<unsigned char>(c));
        // Code point 0 comes from both a NUL and the unassigned byte; checking c keeps a real NUL
        // as it is.
        appendUtf8(out, codePoint == 0 && c != '\0' ? kReplacement : codePoint);
    }
    return out;
}
