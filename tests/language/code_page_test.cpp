// Windows-1251 at run time, compared byte for byte with the C library's own converter (iconv),
// which the game does not use.
#include "resources/cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// One Windows-1251 byte in UTF-8 by iconv; empty when iconv has no character for it.
std::string iconvUtf8Of(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert from CP1251";
        return "";
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) {
        return "";
    }
    return std::string(out, sizeof out - outLeft);
}

TEST(CodePage, EveryByteIsTheCharacterIconvKnowsItAs) {
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string expected = iconvUtf8Of(static_cast<unsigned char>(b));
        const std::string one(1, static_cast<char>(b));
        if (expected.empty()) {
            EXPECT_EQ(b, kCp1251Unassigned);
            EXPECT_EQ(cp1251ToUtf8(one), "\xEF\xBF\xBD");
            continue;
        }
        EXPECT_EQ(cp1251ToUtf8(one), expected);
        // And back: every assigned byte is the code page's byte of its character.
        EXPECT_EQ(utf8ToCp1251(expected), one);
    }
}

TEST(CodePage, Utf8TextsConvertWholeOrNotAtAll) {
    EXPECT_EQ(utf8ToCp1251("Новая игра"), "\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0");
    EXPECT_EQ(utf8ToCp1251("Ёж №1 — «да»"), "\xA8\xE6 \xB9"
                                            "1 \x97 \xAB\xE4\xE0\xBB");
    EXPECT_EQ(utf8ToCp1251(""), "");
    const char* refused[] = {
        "Ναι",              // Greek letters
        "caf\xC3\xA9",      // é is not in the code page
        "\xD0",             // a sequence cut short
        "\x80",             // a lone continuation byte
        "\xC0\xAF",         // an overlong '/'
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
    };
    for (const char* text : refused) {
        EXPECT_FALSE(utf8ToCp1251(text)) << text;
    }
    EXPECT_FALSE(utf8ToCp1251(std::string("a\0b", 3))) << "a NUL would end the text";
}

TEST(CodePage, ASingleCharacterIsReadAsOne) {
    EXPECT_EQ(soleCodePointOf("ф"), U'ф');
    EXPECT_EQ(soleCodePointOf("a"), U'a');
    EXPECT_EQ(soleCodePointOf("€"), U'€');
    EXPECT_FALSE(soleCodePointOf(""));
    EXPECT_FALSE(soleCodePointOf("фы"));
    EXPECT_FALSE(soleCodePointOf("\xD1"));
}

} // namespace
