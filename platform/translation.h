// The texts the user reads, in the reader's language. Czech texts are the program's own and
// stand in the sources; English comes from the gettext catalogue compiled from po/en.po
// (share/locale/en/LC_MESSAGES/zorvan.mo). The catalogue is read here rather than through
// the C library's gettext, which translates only under a locale the system has generated.
#pragma once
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

// Reads a compiled catalogue; false, with nothing changed, when it is missing or broken.
bool use_catalogue(const std::string& mo_file);
// Back to the Czech texts.
void use_czech();
// The language the texts are shown in now.
Language language_in_use();

// The catalogue of a copy whose executable is program_path: <prefix>/share/locale of an
// installed copy, else locale/ beside the executable (the build folder).
std::string catalogue_for(const std::string& program_path);

// At start-up: the environment's language, and for English the catalogue; false when English
// was wanted and its catalogue could not be read (the texts stay Czech).
bool use_environment_language(const std::string& program_path);

}  // namespace translation

// The text in the reader's language: the catalogue's translation, or the Czech text itself.
const char* tr(const char* czech);
std::string tr(const std::string& czech);

// A translated sentence with its values put in: each {name} of the text replaced by its value,
// in one pass, so that a value (a path, a nickname) is never read as a name; a translation may
// use any of the names, in any order, or none.
std::string filled(const std::string& text, std::initializer_list<std::pair<const char*, std::string>> values);
