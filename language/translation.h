// The texts of the interface's language: every text the player reads is looked up here.
//
// The game's own language is Russian: the Windows-1251 texts of resources/texts.h marked
// translatable(...) are the source texts (the msgids), and with no catalog in use they are shown
// as they are. A catalog (po/LANGUAGE.po, built into LANGUAGE/LC_MESSAGES/brikavela.mo) gives
// their translations, converted to Windows-1251 when it is taken into use. A new text is a
// translatable(...) constant, translated(...) where it is used, and its entry in po/ (see
// scripts/update-translations).
#pragma once

#include "language/message_catalog.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Makes the catalog's translations the interface's texts, in Windows-1251. An entry whose source
// or translation the code page cannot hold is left out, so that text stays in the source
// language. Returns the number of entries taken. Texts handed out before stay valid.
int useTranslations(const MessageCatalog& catalog);

// Back to the source texts.
void useSourceTexts();

// Back to the source texts, and every catalog taken into use so far released: the texts handed
// out from them are no longer valid. For a process that keeps none of them, as a fuzz target
// between two inputs.
void releaseTranslations();

// True while a catalog's translations are in use.
bool translationsInUse();

// The text the interface shows for a source text: its translation in the catalog in use, or the
// source text itself (also for null and the empty text). The result stays valid for the whole
// run, whatever catalog is used later.
const char* translated(const char* source);

// A text with named values put in: every "{name}" of the pattern whose name is given becomes its
// value; anything else stays as it is. Patterns are translated before: the order of the values
// is the translation's.
std::string withValues(std::string_view pattern,
                       const std::vector<std::pair<std::string_view, std::string>>& values);
