// Which language the interface speaks: the desktop's, read from the locale variables as gettext
// reads them, or the one the command line asks for; and where its catalog is.
//
// The variables themselves decide, not the C library's locale, so the choice holds on systems
// where that locale is not generated (many have only C.UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's own language, whose texts are the sources of every catalog.
inline constexpr std::string_view kSourceLanguage = "ru";
// The language of every desktop whose language has no catalog.
inline constexpr std::string_view kFallbackLanguage = "en";
// The file name of the game's catalogs in LANGUAGE/LC_MESSAGES/ of a locale directory.
inline constexpr std::string_view kCatalogFileName = "brikavela.mo";

// The variables gettext reads, as the environment has them (unset and empty alike are "").
struct LocaleVariables {
    std::string language;   // LANGUAGE: a list of languages, most wanted first, split by ':'
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG
};

// The process's own locale variables.
LocaleVariables localeVariablesFromEnvironment();

// The languages the desktop asks for, most wanted first, as gettext takes them: the locale is the
// first of LC_ALL, LC_MESSAGES and LANG that is set; when there is none, or it is C or POSIX,
// the list is empty (the untranslated texts). Otherwise LANGUAGE's entries come first, then the
// locale itself.
std::vector<std::string> wantedLanguages(const LocaleVariables& variables);

// The language part of a locale name: "en" of "en_GB.UTF-8@euro", "C" of "C.UTF-8".
std::string languageOf(std::string_view locale);

// The names a catalog of a locale may be kept under, most specific first, as gettext looks for
// them: "pt_BR@x", "pt_BR", "pt@x", "pt" for "pt_BR.UTF-8@x".
std::vector<std::string> catalogNamesOf(std::string_view locale);

// Where a game kept in programDirectory finds its catalogs: an installed one in
// ../share/locale (bin/ or games/ beside share/), one run from its build tree in locale/.
std::vector<std::string> localeDirectoriesBeside(const std::string& programDirectory);

// The locale directories of the running program; none when its path cannot be read.
std::vector<std::string> localeDirectoriesOfThisProgram();

// What the interface speaks (the name its catalog is kept under, or the source language) and the
// catalog it takes its texts from (empty for the source texts).
struct LanguageChoice {
    std::string language;
    std::string catalogPath;
};

// The catalog of a locale name (its catalog names in turn, each in every directory), or nothing.
std::optional<LanguageChoice> findCatalog(std::string_view locale,
                                          const std::vector<std::string>& localeDirectories);

// The language the desktop asks for: the first wanted language that is the source language (or
// C or POSIX) or has a catalog; no wanted language at all is the source language; wanted
// languages of which none has a catalog get the fallback language, or the source language when
// its catalog is missing too.
LanguageChoice desktopLanguage(const LocaleVariables& variables,
                               const std::vector<std::string>& localeDirectories);

// The language the command line asks for by its name; nothing when it is neither the source
// language nor one with a catalog.
std::optional<LanguageChoice> requestedLanguage(std::string_view name,
                                                const std::vector<std::string>& localeDirectories);

// The languages there are: the source language, then every one with a catalog, by name.
std::vector<std::string> availableLanguages(const std::vector<std::string>& localeDirectories);

// Takes the chosen language's texts into use. False when its catalog cannot be read; the source
// texts are used then.
bool useLanguage(const LanguageChoice& choice);
