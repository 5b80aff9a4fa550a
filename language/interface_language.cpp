// Which language the interface speaks, and where its catalog is.
#include "language/interface_language.h"

#include "language/message_catalog.h"
#include "language/translation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one give the same result, so callers need to test only for empty
// text.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Empty parts are dropped: "de::fr" gives "de" and "fr", and an empty list gives no parts.
std::vector<std::string> splitList(std::string_view list) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (end > start) {
            parts.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

bool isCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX";
}

// The untranslated texts: the source language, and the C locale in a list of languages.
bool speaksSourceTexts(std::string_view locale) {
    // Cutting to the language first lets "C.UTF-8" count as the C locale too.
    const std::string language = languageOf(locale);
    return language == kSourceLanguage || isCLocale(language);
}

// A locale name that can safely be part of a path: letters, digits and "_@.-", not starting with
// a dot (never "..", nor a hidden folder).
bool plainLocaleName(std::string_view name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '@' || c == '.' || c == '-';
    });
}

fs::path catalogPathIn(const std::string& directory, const std::string& name) {
    return fs::path(directory) / name / "LC_MESSAGES" / kCatalogFileName;
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    // The form with an error code does not throw: a path that is missing or cannot be examined
    // simply counts as no file.
    return fs::is_regular_file(path, error);
}

LanguageChoice sourceLanguage() {
    // The empty catalog path is what tells useLanguage to show the source texts.
    return {std::string(kSourceLanguage), ""};
}

} // namespace

LocaleVariables localeVariablesFromEnvironment() {
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

// The first non-empty one of LC_ALL, LC_MESSAGES and LANG is the locale, and the LANGUAGE list
// goes ahead of it: "de:fr" with LANG "pl_PL.UTF-8" gives de, fr, pl_PL.UTF-8.
std::vector<std::string> wantedLanguages(const LocaleVariables& variables) {
    std::string locale = variables.lcAll;
    if (locale.empty()) {
        locale = variables.lcMessages;
    }
    if (locale.empty()) {
        locale = variables.lang;
    }
    // gettext ignores LANGUAGE under the C locale: the program's own texts are shown.
    if (locale.empty() || isCLocale(locale)) {
        // Only the exact names end here. "C.UTF-8" goes on, so a LANGUAGE list is still honoured
        // under it.
        return {};
    }
    std::vector<std::string> wanted = splitList(variables.language);
    wanted.push_back(locale);
    return wanted;
}

std::string languageOf(std::string_view locale) {
    return std::string(locale.substr(0, locale.find_first_of("_.@")));
}

// Names run from the closest to the loosest, without the encoding: "sr_RS.UTF-8@latin" gives
// sr_RS@latin, sr_RS, sr@latin, sr. A bare "de" yields four equal candidates, of which one is
// kept.
std::vector<std::string> catalogNamesOf(std::string_view locale) {
    const size_t modifierAt = locale.find('@');
    const std::string modifier =
        modifierAt == std::string_view::npos ? "" : std::string(locale.substr(modifierAt));
    const std::string_view base = locale.substr(0, modifierAt);
    const std::string withTerritory(base.substr(0, base.find('.')));
    const std::string language = languageOf(locale);
    std::vector<std::string> names;
    for (const std::string& name :
         {withTerritory + modifier, withTerritory, language + modifier, language}) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

// The order is the order of search: for "/opt/game/bin" first "/opt/game/share/locale", then
// "/opt/game/bin/locale".
std::vector<std::string> localeDirectoriesBeside(const std::string& programDirectory) {
    const fs::path directory(programDirectory);
    return {(directory.parent_path() / "share" / "locale").string(),
            (directory / "locale").string()};
}

std::vector<std::string> localeDirectoriesOfThisProgram() {
    std::error_code error;
    // The link names the running executable, so the result does not depend on the working
    // directory. If it cannot be read, the list is empty and no catalog will be found.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) {
        return {};
    }
    return localeDirectoriesBeside(program.parent_path().string());
}

std::optional<LanguageChoice> findCatalog(std::string_view locale,
                                          const std::vector<std::string>& localeDirectories) {
    if (!plainLocaleName(locale)) {
        return std::nullopt;
    }
    // Names are the outer loop, so a closer name in a later directory wins over a looser name in
    // the first one.
    for (const std::string& name : catalogNamesOf(locale)) {
        for (const std::string& directory : localeDirectories) {
            const fs::path path = catalogPathIn(directory, name);
            if (isRegularFile(path)) {
                return LanguageChoice{name, path.string()};
            }
        }
    }
    return std::nullopt;
}

LanguageChoice desktopLanguage(const LocaleVariables& variables,
                               const std::vector<std::string>& localeDirectories) {
    const std::vector<std::string> wanted = wantedLanguages(variables);
    if (wanted.empty()) {
        return sourceLanguage();
    }
    for (const std::string& locale : wanted) {
        // Tested before any catalog is looked for: a source language in the list ends the search
        // there, even when a later entry has a catalog.
        if (speaksSourceTexts(locale)) {
            return sourceLanguage();
        }
        if (std::optional<LanguageChoice> found = findCatalog(locale, localeDirectories)) {
            return *found;
        }
    }
    // Reached only when a language was wanted and none of the list had a catalog; without a
    // fallback catalog either, the source texts remain.
    return findCatalog(kFallbackLanguage, localeDirectories).value_or(sourceLanguage());
}

// Unlike desktopLanguage, it does not fall back: an unknown name gives nothing, so the caller can
// tell. The plain-name test comes first because "C./x" would otherwise be cut to "C" and accepted.
std::optional<LanguageChoice> requestedLanguage(std::string_view name,
                                                const std::vector<std::string>& localeDirectories) {
    if (plainLocaleName(name) && speaksSourceTexts(name)) {
        return sourceLanguage();
    }
    return findCatalog(name, localeDirectories);
}

std::vector<std::string> availableLanguages(const std::vector<std::string>& localeDirectories) {
    std::vector<std::string> found;
    for (const std::string& directory : localeDirectories) {
        std::error_code error;
        // A directory that cannot be opened sets error and is passed over; a failure while
        // stepping ends that directory but keeps the names found so far.
        for (fs::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (plainLocaleName(name) && name != kSourceLanguage &&
                isRegularFile(catalogPathIn(directory, name))) {
                found.push_back(name);
            }
        }
    }
    // Sorting has to come first, as unique removes only neighbouring duplicates, such as a
    // language present in two directories. The source language is put in afterwards to stay at the
    // front.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    found.insert(found.begin(), std::string(kSourceLanguage));
    return found;
}

// False means that the catalog could not be read. The source texts are switched on in that case as
// well, so no earlier translation stays in use.
bool useLanguage(const LanguageChoice& choice) {
    if (choice.catalogPath.empty()) {
        useSourceTexts();
        return true;
    }
    const std::optional<MessageCatalog> catalog = readMessageCatalog(choice.catalogPath);
    if (!catalog) {
        useSourceTexts();
        return false;
    }
    useTranslations(*catalog);
    return true;
}
