/*
 * Turns the language and country numbers of the language files into English names, native display
 * names and a QLocale. Language numbers index the kLanguages table directly, while country numbers
 * are looked up by a linear search of kCountries; a number missing from either gives a numbered
 * "Unknown" name. englishDisplayName builds the upper-case menu names that older configurations
 * refer to. locale and nativeDisplayName first map the language number to the locale data's
 * language through its English name. When that data lacks the language, they fall back to the C
 * locale or to the English display name.
 */
#include "languagenames.h"

#include <QHash>
#include <QLocale>

#include <iterator>

namespace languagenames {

namespace {

// Index = language number.
const char *const kLanguages[] = {
    "Default", "C", "Abkhazian", "Oromo", "Afar", "Afrikaans", "Albanian", "Amharic",
    "Arabic", "Armenian", "Assamese", "Aymara", "Azerbaijani", "Bashkir", "Basque",
    "Bengali", "Bhutani", "Bihari", "Bislama", "Breton", "Bulgarian", "Burmese",
    "Byelorussian", "Cambodian", "Catalan", "Chinese", "Corsican", "Croatian", "Czech",
    "Danish", "Dutch", "English", "Esperanto", "Estonian", "Faroese", "Fiji", "Finnish",
    "French", "Frisian", "Gaelic", "Galician", "Georgian", "German", "Greek",
    "Greenlandic", "Guarani", "Gujarati", "Hausa", "Hebrew", "Hindi", "Hungarian",
    "Icelandic", "Indonesian", "Interlingua", "Interlingue", "Inuktitut", "Inupiak",
    "Irish", "Italian", "Japanese", "Javanese", "Kannada", "Kashmiri", "Kazakh",
    "Kinyarwanda", "Kirghiz", "Korean", "Kurdish", "Rundi", "Laothian", "Latin",
    "Latvian", "Lingala", "Lithuanian", "Macedonian", "Malagasy", "Malay", "Malayalam",
    "Maltese", "Maori", "Marathi", "Moldavian", "Mongolian", "Nauru", "Nepali",
    "Norwegian", "Occitan", "Oriya", "Pashto", "Persian", "Polish", "Portuguese",
    "Punjabi", "Quechua", "RhaetoRomance", "Romanian", "Russian", "Samoan", "Sangho",
    "Sanskrit", "Serbian", "SerboCroatian", "Sesotho", "Setswana", "Shona", "Sindhi",
    "Singhalese", "Siswati", "Slovak", "Slovenian", "Somali", "Spanish", "Sundanese",
    "Swahili", "Swedish", "Tagalog", "Tajik", "Tamil", "Tatar", "Telugu", "Thai",
    "Tibetan", "Tigrinya", "Tonga", "Tsonga", "Turkish", "Turkmen", "Twi", "Uigur",
    "Ukrainian", "Urdu", "Uzbek", "Vietnamese", "Volapuk", "Welsh", "Wolof", "Xhosa",
    "Yiddish", "Yoruba", "Zhuang", "Zulu",
};

// One known country: the number used in file names, its English name and its two-letter code.
struct Country
{
    int number;
    const char *name;
    const char *iso; // ISO 3166 code, which finds the country's locale data
};

// The countries that language files commonly name.
const Country kCountries[] = {
    {10, "Argentina", "AR"}, {13, "Australia", "AU"}, {14, "Austria", "AT"},
    {21, "Belgium", "BE"}, {30, "Brazil", "BR"}, {38, "Canada", "CA"}, {43, "Chile", "CL"},
    {44, "China", "CN"}, {47, "Colombia", "CO"}, {54, "Croatia", "HR"},
    {57, "Czech Republic", "CZ"}, {58, "Denmark", "DK"}, {64, "Egypt", "EG"},
    {73, "Finland", "FI"}, {74, "France", "FR"}, {82, "Germany", "DE"}, {85, "Greece", "GR"},
    {97, "Hong Kong", "HK"}, {98, "Hungary", "HU"}, {100, "India", "IN"},
    {101, "Indonesia", "ID"}, {102, "Iran", "IR"}, {104, "Ireland", "IE"},
    {105, "Israel", "IL"}, {106, "Italy", "IT"}, {108, "Japan", "JP"},
    {114, "Republic of Korea", "KR"}, {126, "Macau", "MO"}, {130, "Malaysia", "MY"},
    {139, "Mexico", "MX"}, {151, "Netherlands", "NL"}, {154, "New Zealand", "NZ"},
    {161, "Norway", "NO"}, {169, "Peru", "PE"}, {170, "Philippines", "PH"},
    {172, "Poland", "PL"}, {173, "Portugal", "PT"}, {177, "Romania", "RO"},
    {178, "Russian Federation", "RU"}, {186, "Saudi Arabia", "SA"}, {190, "Singapore", "SG"},
    {191, "Slovakia", "SK"}, {195, "South Africa", "ZA"}, {197, "Spain", "ES"},
    {205, "Sweden", "SE"}, {206, "Switzerland", "CH"}, {208, "Taiwan", "TW"},
    {211, "Thailand", "TH"}, {217, "Turkey", "TR"}, {222, "Ukraine", "UA"},
    {223, "United Arab Emirates", "AE"}, {224, "United Kingdom", "GB"},
    {225, "United States", "US"}, {232, "Viet Nam", "VN"},
};

// Scans the table in order and returns the first entry with that number. Any number not listed
// gives null, including 0, which no entry uses.
const Country *findCountry(int number)
{
    for (const Country &c : kCountries)
        if (c.number == number)
            return &c;
    return nullptr;
}

// Two files whose numbers have no name must not share one menu entry.
QString unknown(int number)
{
    // The number is padded with zeros to three digits but never cut, so 7 gives "Unknown 007" and
    // 1234 gives "Unknown 1234".
    return QStringLiteral("Unknown ") + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

} // namespace

QString language(int number)
{
    // Numbers 0 and 1 are valid here and give "Default" and "C"; only numbers outside the table
    // become "Unknown".
    if (number < 0 || number >= int(std::size(kLanguages)))
        return unknown(number);
    return QString::fromLatin1(kLanguages[number]);
}

QString country(int number)
{
    const Country *c = findCountry(number);
    return c ? QString::fromLatin1(c->name) : unknown(number);
}

// For example, (31, 225) gives "ENGLISH (UNITED STATES)", (25, 44) gives "CHINESE (Simp)" and (42,
// 0) gives "GERMAN".
QString englishDisplayName(int languageNumber, int countryNumber)
{
    QString name = language(languageNumber).toUpper();
    // Countries 44 (China) and 208 (Taiwan) get a mixed-case script tag in place of the country
    // name. Country 0 adds nothing at all.
    if (countryNumber == 44)
        name += QStringLiteral(" (Simp)");
    else if (countryNumber == 208)
        name += QStringLiteral(" (Trad)");
    else if (countryNumber != 0)
        name += QStringLiteral(" (") + country(countryNumber).toUpper() + QLatin1Char(')');
    return name;
}

namespace {

// The locale data's language for one of our language numbers, found by its English name.
QLocale::Language localeLanguage(int number)
{
    // Numbers 0 and 1 ("Default", "C") and out-of-range numbers have no locale language.
    if (number < 2 || number >= int(std::size(kLanguages)))
        return QLocale::AnyLanguage;
    // Built once, on the first call, from the English name of every locale language after C. If
    // two enum values share a name, the later one replaces the earlier. A table name that is not
    // spelled exactly as the locale data spells it finds nothing and gives AnyLanguage.
    static const QHash<QString, QLocale::Language> byName = [] {
        QHash<QString, QLocale::Language> h;
        for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l)
            h.insert(QLocale::languageToString(QLocale::Language(l)), QLocale::Language(l));
        return h;
    }();
    return byName.value(QString::fromLatin1(kLanguages[number]), QLocale::AnyLanguage);
}

// The language's own name for itself as a whole. The locale data names a few
// languages only by region ("American English", "español de España"); the
// world-wide locale, where one exists, or this table gives the plain name.
QString plainNativeName(QLocale::Language language)
{
    if (language == QLocale::Spanish)
        return QStringLiteral("español");
    const QLocale world(language, QLocale::World);
    // A QLocale built for a pair the data lacks falls back to another locale. Both the language
    // and the territory are therefore checked to confirm that a world-wide locale really exists.
    if (world.language() == language && world.territory() == QLocale::World)
        return world.nativeLanguageName();
    return QLocale(language).nativeLanguageName();
}

QString capitalized(const QString &name, const QLocale &locale)
{
    if (name.isEmpty())
        return name;
    // Only the first UTF-16 unit is upper-cased, using the rules of the given locale; "español"
    // becomes "Español".
    return locale.toUpper(name.left(1)) + name.mid(1);
}

} // namespace

QLocale locale(int languageNumber, int countryNumber)
{
    const QLocale::Language language = localeLanguage(languageNumber);
    // QLocale(language) reports a different language when the locale data has none for it, so this
    // test catches languages that Qt names but has no data for.
    if (language == QLocale::AnyLanguage || QLocale(language).language() != language)
        return QLocale::c();
    const Country *c = findCountry(countryNumber);
    // Country 0, or a number missing from kCountries, gives the language's default locale.
    if (countryNumber == 0 || !c)
        return QLocale(language);
    const QLocale withCountry(language, QLocale::codeToTerritory(QString::fromLatin1(c->iso)));
    // If the language/country pair falls back to another language, the language alone is used
    // instead.
    return withCountry.language() == language ? withCountry : QLocale(language);
}

QString nativeDisplayName(int languageNumber, int countryNumber)
{
    const QLocale::Language language = localeLanguage(languageNumber);
    if (language == QLocale::AnyLanguage || QLocale(language).language() != language)
        return englishDisplayName(languageNumber, countryNumber);
    // Locale data without the language's own name falls back to the English one.
    const QString plain = plainNativeName(language);
    // A blank native name falls back to the English display name, so the menu never shows an empty
    // entry.
    if (plain.trimmed().isEmpty())
        return englishDisplayName(languageNumber, countryNumber);
    // With no country the plain name stands alone; for example (42, 0) gives "Deutsch".
    if (countryNumber == 0)
        return capitalized(plain, QLocale(language));

    const Country *c = findCountry(countryNumber);
    const QLocale::Territory territory =
        c ? QLocale::codeToTerritory(QString::fromLatin1(c->iso)) : QLocale::AnyTerritory;
    const QLocale locale(language, territory);
    // If the country is unknown, or the locale data has no such language and country pair, or that
    // pair has no native name, the result is the plain name followed by the upper-case English
    // country name.
    if (territory == QLocale::AnyTerritory || locale.territory() != territory
        || locale.nativeLanguageName().trimmed().isEmpty())
        return capitalized(plain, QLocale(language)) + QStringLiteral(" (")
               + country(countryNumber).toUpper() + QLatin1Char(')');
    QString name = capitalized(locale.nativeLanguageName(), locale);
    // A name of its own ("British English") already tells the variant. Chinese names
    // say the script, which is what tells the variants apart in the script's home
    // country; elsewhere, and for every other language, the country follows.
    const bool hanScript = locale.script() == QLocale::SimplifiedHanScript
                           || locale.script() == QLocale::TraditionalHanScript;
    // The regional name differs from the plain one only when the locale data gives the variant a
    // name of its own; such a name gets no country suffix.
    const bool ownName = !hanScript && locale.nativeLanguageName() != plain;
    // True when the default territory for the language and script is the requested country, which
    // is where the script alone tells the variants apart.
    const bool hanHome = hanScript && QLocale(language, locale.script(), QLocale::AnyTerritory).territory() == territory;
    if (!ownName && !hanHome) {
        // The country's own name, capitalized for the locale, is preferred. When it is blank, the
        // upper-case English name from kCountries is used instead.
        const QString territoryName = locale.nativeTerritoryName().trimmed();
        name += QStringLiteral(" (")
                + (territoryName.isEmpty() ? country(countryNumber).toUpper() : capitalized(territoryName, locale))
                + QLatin1Char(')');
    }
    return name;
}

} // namespace languagenames
