#pragma once

#include <QLocale>
#include <QString>

// English names of the language and country numbers used in the codes of the
// language files ("lang_" + 3 digits language + 3 digits country + ".ini").
// The numbering is the one the language files have always used; a number
// without a name gives "Unknown" and the number ("Unknown 250").
namespace languagenames {
QString language(int number);
QString country(int number);

// "CHINESE (Simp)", "ENGLISH (UNITED STATES)": the names the language menu once showed,
// which the language positions of older configurations refer to.
QString englishDisplayName(int language, int country);

// The language in its own tongue and script, from the locale data where it has the
// language ("Deutsch", "Português (Brasil)", "繁體中文"); otherwise the English name.
QString nativeDisplayName(int language, int country);

// The locale of a language file; the C locale when the locale data lacks the language.
QLocale locale(int language, int country);
} // namespace languagenames
