// Compile-time conversion of readable UTF-8 source texts into the game's Windows-1251 bytes.
#pragma once

#include <cstddef>

// A zero-terminated Windows-1251 text in static storage; converts to the const char* that
// records point to.
template <size_t N> struct Text1251 {
    char bytes[N]{};
    size_t length = 0;

    constexpr operator const char*() const { return bytes; }
    constexpr const char* c_str() const { return bytes; }
};

namespace cp1251_detail {

// Windows-1251 byte of one Unicode code point. Throwing inside constant evaluation makes a
// text that cannot be encoded a build error.
consteval unsigned char encodeCodePoint(char32_t c) {
    if (c < 0x80) {
        return static_cast<unsigned char>(c);
    }
    if (c >= 0x0410 && c <= 0x044F) { // А..я
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    }
    switch (c) {
    case 0x0401:
        return 0xA8; // Ё
    case 0x0451:
        return 0xB8; // ё
    case 0x2116:
        return 0xB9; // №
    case 0x00AB:
        return 0xAB; // «
    case 0x00BB:
        return 0xBB; // »
    case 0x2013:
        return 0x96; // –
    case 0x2014:
        return 0x97; // —
    default:
        throw "character has no Windows-1251 code";
    }
}

} // namespace cp1251_detail

// Converts a UTF-8 literal (u8"...") to Windows-1251 at compile time.
template <size_t N> consteval Text1251<N> toCp1251(const char8_t (&utf8)[N]) {
    Text1251<N> out{};
    size_t o = 0;
    for (size_t i = 0; i + 1 < N;) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        size_t extra = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            c = lead & 0x07;
            extra = 3;
        } else {
            throw "invalid UTF-8";
        }
        if (i + extra + 1 > N - 1 + 1) {
            throw "truncated UTF-8";
        }
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) {
                throw "invalid UTF-8";
            }
            c = (c << 6) | (cont & 0x3F);
        }
        i += extra + 1;
        out.bytes[o++] = static_cast<char>(cp1251_detail::encodeCodePoint(c));
    }
    out.bytes[o] = '\0';
    out.length = o;
    return out;
}
