// The texts the user reads, in the reader's language. Czech texts are the program's own and
// stand in the sources; English comes from the gettext catalogue compiled from po/en.po
// (share/locale/en/LC_MESSAGES/zorvan.mo), which db/catalogue_place.h finds and reads. It is
// parsed here rather than by the C library's gettext, which translates only under a locale the
// system has generated. Whatever a catalogue holds, a translation is text of somebody else's:
// each place that shows one escapes and bounds it as it would a module's text.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// Marks a text for the catalogue where a table holds it; tr() translates it where it is shown.
#define N_(text) text

namespace translation {

enum class Language { kCzech, kEnglish };

// The language as gettext chooses it: a locale of C or POSIX (or none) keeps the Czech texts
// and ignores LANGUAGE; otherwise the first Czech or English entry of LANGUAGE, then the locale
// of LC_ALL, LC_MESSAGES or LANG. Czech for cs, English for every other language.
Language language_of(const std::function<const char*(const char*)>& getenv);

// The locale of a category as the C library takes it from the environment: LC_ALL, else the
// category's own variable (LC_MESSAGES, LC_CTYPE), else LANG; empty when none is set.
std::string locale_of(const char* category, const std::function<const char*(const char*)>& getenv);

// The English catalogue is 15 KB; a catalogue may be this long, which leaves room for any
// translation and keeps a file planted in its place from taking the memory.
constexpr size_t kMaxCatalogueBytes = 1024 * 1024;

// Uses a compiled catalogue, given as its bytes; false, with nothing changed, when it is broken,
// longer than kMaxCatalogueBytes, or its texts overlap (a compiled catalogue holds each text
// once, so what it gives never takes more memory than the file).
bool use_compiled_catalogue(const std::string& mo_bytes);
// Back to the Czech texts.
void use_czech();
// The language the texts are shown in now.
Language language_in_use();

}  // namespace translation

// The text in the reader's language: the catalogue's translation, or the Czech text itself.
const char* tr(const char* czech);
std::string tr(const std::string& czech);

// A translated sentence with its values put in: each {name} of the text replaced by its value,
// in one pass, so that a value (a path, a nickname) is never read as a name; a translation may
// use any of the names, in any order, or none. The sentence ends where it would outgrow
// kMaxFilledBytes, so a translation that repeats a name thousands of times stays small.
constexpr size_t kMaxFilledBytes = 64 * 1024;  // sixteen paths of PATH_MAX: more than any sentence holds
std::string filled(const std::string& text, std::initializer_list<std::pair<const char*, std::string>> values);
