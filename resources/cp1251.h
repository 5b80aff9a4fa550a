// The game's code page, Windows-1251: readable UTF-8 source texts converted at compile time, and
// conversions both ways at run time for texts that come from outside (translations, the keyboard)
// or go out (the terminal, the system's message boxes).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A zero-terminated Windows-1251 text in static storage; converts to the const char* that
// records point to.
template <size_t N> struct Text1251 {
    char bytes[N]{};
    size_t length = 0;

    constexpr operator const char*() const { return bytes; }
    constexpr const char* c_str() const { return bytes; }
};

// The one byte Windows-1251 leaves without a character; it stands for a character that has no
// byte of its own, and the font has no glyph for it.
constexpr unsigned char kCp1251Unassigned = 0x98;

namespace cp1251_detail {

// The Unicode code points of the bytes 0x80..0xBF; 0xC0..0xFF are А..я in order, below 0x80
// ASCII. 0x98 has none.
inline constexpr char32_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};
constexpr unsigned kFirstUpperByte = 0x80;
constexpr unsigned kFirstLetterByte = 0xC0;
constexpr char32_t kFirstLetter = 0x0410; // А
constexpr char32_t kLastLetter = 0x044F;  // я

// The Windows-1251 byte of a code point, or -1 when it has none.
constexpr int byteOfCodePoint(char32_t c) {
    if (c < kFirstUpperByte) {
        return static_cast<int>(c);
    }
    if (c >= kFirstLetter && c <= kLastLetter) {
        return static_cast<int>(kFirstLetterByte + (c - kFirstLetter));
    }
    for (unsigned i = 0; i < 64; ++i) {
        if (kUpperHalf[i] != 0 && kUpperHalf[i] == c) {
            return static_cast<int>(kFirstUpperByte + i);
        }
    }
    return -1;
}

// Reads the UTF-8 sequence at text[i] (i < size): its code point, and how many bytes it takes;
// 0 bytes for a sequence that is not well-formed UTF-8 (a stray continuation byte, a truncated
// or overlong sequence, a surrogate or a value beyond U+10FFFF).
struct Utf8Step {
    char32_t codePoint = 0;
    size_t bytes = 0;
};
constexpr Utf8Step utf8StepAt(const char8_t* text, size_t size, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    size_t extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return {};
    }
    if (size - i <= extra) {
        return {};
    }
    for (size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return {};
    }
    return {c, extra + 1};
}

} // namespace cp1251_detail

// Converts a UTF-8 literal (u8"...") to Windows-1251 at compile time; a character the code page
// lacks is a build error.
template <size_t N> consteval Text1251<N> toCp1251(const char8_t (&utf8)[N]) {
    Text1251<N> out{};
    size_t o = 0;
    for (size_t i = 0; i + 1 < N;) {
        const cp1251_detail::Utf8Step step = cp1251_detail::utf8StepAt(utf8, N - 1, i);
        if (step.bytes == 0) {
            throw "invalid UTF-8";
        }
        const int byte = cp1251_detail::byteOfCodePoint(step.codePoint);
        if (byte < 0) {
            throw "character has no Windows-1251 code";
        }
        out.bytes[o++] = static_cast<char>(byte);
        i += step.bytes;
    }
    out.bytes[o] = '\0';
    out.length = o;
    return out;
}

// The same conversion for a text the player reads in the interface's language: it is the source
// text of a translation (the key of its catalog entry), and the tools that gather texts for
// translators look for this name.
template <size_t N> consteval Text1251<N> translatable(const char8_t (&utf8)[N]) {
    return toCp1251(utf8);
}

// The Unicode code point of a Windows-1251 byte; 0 for the unassigned 0x98.
char32_t codePointOfCp1251(unsigned char byte);

// The Windows-1251 byte of a code point, or nothing when the code page lacks it.
std::optional<unsigned char> cp1251ByteOf(char32_t codePoint);

// A UTF-8 text in Windows-1251, or nothing when it is not well-formed UTF-8 or holds a character
// the code page lacks (a NUL included: texts are zero-terminated).
std::optional<std::string> utf8ToCp1251(std::string_view utf8);

// The code point of a UTF-8 text of exactly one character, or nothing.
std::optional<char32_t> soleCodePointOf(std::string_view utf8);

// A Windows-1251 text in UTF-8; the unassigned byte becomes U+FFFD.
std::string cp1251ToUtf8(std::string_view cp1251);
