/*
 * Splits INI text into classified lines, finds and replaces entries among them, and joins the
 * lines again. parseIniText cuts at line feeds and passes readLine the section in force, which a
 * well-formed heading changes for the lines after it. iniValue and setIniValue both go by the last
 * matching entry, so a value just set is the one found next. formatIniText looks at nothing but
 * the text member, so code that changes a name or a value has to rebuild text with it.
 */
#include "settings/ini_text.h"

#include <algorithm>

namespace {

// A carriage return counts as a space: a text written on another system may end its lines with
// one or more.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

bool isName(std::string_view text) {
    // all_of is true for no characters, so the empty name needs its own test: "[]" and "= 5"
    // become damaged lines.
    return !text.empty() && std::all_of(text.begin(), text.end(), isNameCharacter);
}

// Any byte but the control characters (UTF-8 beyond ASCII is text).
bool isValueText(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

IniLine readLine(std::string_view raw, const std::string& section, int number) {
    IniLine line;
    line.text = std::string(raw);
    line.section = section;
    line.number = number;
    const std::string_view text = trimmed(raw);
    // The length counts the spaces around the text too: 1024 bytes are still read, 1025 are
    // damaged.
    if (raw.size() > kMaxIniLineBytes) {
        line.kind = IniLine::Damaged;
    } else if (text.empty()) {
        line.kind = IniLine::Blank;
    } else if (text.front() == ';' || text.front() == '#') {
        line.kind = IniLine::Comment;
    } else if (text.front() == '[') {
        // A lone "[" does not end in ']', so size() - 2 is taken from two characters up. "[ title
        // ]" gives "title"; "[title] ; note" gives no name and is damaged.
        const std::string_view name =
            text.back() == ']' ? trimmed(text.substr(1, text.size() - 2)) : std::string_view();
        line.kind = isName(name) ? IniLine::Section : IniLine::Damaged;
        line.section = std::string(name);
    } else if (const size_t equals = text.find('='); equals != std::string_view::npos) {
        const std::string_view name = trimmed(text.substr(0, equals));
        const std::string_view value = trimmed(text.substr(equals + 1));
        if (isName(name) && isValueText(value)) {
            line.kind = IniLine::Entry;
            line.name = std::string(name);
            line.value = std::string(value);
        } else {
            line.kind = IniLine::Damaged;
        }
    } else {
        line.kind = IniLine::Damaged;
    }
    // A refused heading has put its own name into section by now; the line goes back to the
    // section it stands in.
    if (line.kind == IniLine::Damaged) {
        line.section = section;
    }
    return line;
}

} // namespace

IniText parseIniText(std::string_view text) {
    IniText result;
    std::string section;
    int number = 0;
    // A final line feed uses the text up, so "a\n" gives one line and no blank second one.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        IniLine line = readLine(raw, section, ++number);
        if (line.kind == IniLine::Section) {
            section = line.section;
        }
        result.lines.push_back(std::move(line));
    }
    return result;
}

std::optional<std::string> iniValue(const IniText& text, std::string_view section,
                                    std::string_view name) {
    std::optional<std::string> found;
    for (const IniLine& line : text.lines) {
        if (line.kind == IniLine::Entry && sameName(line.section, section) &&
            sameName(line.name, name)) {
            found = line.value;
        }
    }
    return found;
}

void setIniValue(IniText& text, std::string_view section, std::string_view name,
                 std::string_view value) {
    std::vector<IniLine>& lines = text.lines;
    IniLine entry;
    entry.kind = IniLine::Entry;
    entry.section = std::string(section);
    entry.name = std::string(name);
    entry.value = std::string(value);
    entry.text = entry.name + " = " + entry.value;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->kind == IniLine::Entry && sameName(line->section, section) &&
            sameName(line->name, name)) {
            // The line keeps its spelling of the name and its number: "Volume=50" set to 70
            // becomes "Volume = 70".
            entry.name = line->name;
            entry.text = entry.name + " = " + entry.value;
            entry.number = line->number;
            *line = std::move(entry);
            return;
        }
    }
    // After the last line of the section's last run, blank lines that close it aside.
    size_t at = 0;
    bool found = false;
    bool inSection = false;
    // With "[sound]", "game = on", a blank line and "[keys]", at ends as 2, so a new sound entry
    // goes in above the blank line.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == IniLine::Section) {
            inSection = sameName(lines[i].section, section);
            found = found || inSection;
        }
        if (inSection && lines[i].kind != IniLine::Blank) {
            at = i + 1;
        }
    }
    if (!found) {
        if (!lines.empty() && lines.back().kind != IniLine::Blank) {
            lines.push_back(IniLine{});
        }
        IniLine heading;
        heading.kind = IniLine::Section;
        heading.section = std::string(section);
        heading.text = "[" + heading.section + "]";
        lines.push_back(std::move(heading));
        at = lines.size();
    }
    // The place is an index because push_back may have moved the lines. The added line's number
    // stays 0 until the text is parsed again.
    lines.insert(lines.begin() + static_cast<long>(at), std::move(entry));
}

std::string formatIniText(const IniText& text) {
    std::string out;
    for (const IniLine& line : text.lines) {
        out += line.text;
        out += '\n';
    }
    return out;
}
