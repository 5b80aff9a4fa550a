// INI text as people write it: sections, "name = value" lines, comments; read line by line and
// written back with every line the program does not understand kept as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of an INI text.
struct IniLine {
    enum Kind {
        Blank,   // nothing but spaces
        Comment, // starts with ';' or '#'
        Section, // "[name]"
        Entry,   // "name = value"
        Damaged, // anything else: kept as it is, never read
    };
    Kind kind = Blank;
    std::string text;    // the line as it was read (without its line break)
    std::string section; // Section and Entry: the section it is in ("" before the first)
    std::string name;    // Entry: the name, spaces around it taken off
    std::string value;   // Entry: the value, spaces around it taken off
    int number = 0;      // the line's number in the text, from 1
};

// A whole INI text, line by line in their order.
struct IniText {
    std::vector<IniLine> lines;
};

// The most bytes of an INI text that are read: a settings file is a few hundred.
constexpr size_t kMaxIniTextBytes = 64 * 1024;
// Lines longer than this are damaged: no setting needs one.
constexpr size_t kMaxIniLineBytes = 1024;

// The lines of the text. A section name or an entry name is letters, digits, '-', '_' and '.';
// a value any text without control characters. Lines of other kinds are damaged.
IniText parseIniText(std::string_view text);

// The value of the last entry of that name in the section, compared without regard to the case
// of ASCII letters; nothing when there is none.
std::optional<std::string> iniValue(const IniText& text, std::string_view section,
                                    std::string_view name);

// Gives the entry its value: the last line that holds it is rewritten, or a line is added at the
// end of the section's last run of lines (the section added at the end when it has none).
void setIniValue(IniText& text, std::string_view section, std::string_view name,
                 std::string_view value);

// The text of the lines, each ending in a line break: a line read and not changed as it was read.
std::string formatIniText(const IniText& text);
