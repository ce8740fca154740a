/*
 * Reads, matches and writes the profile rules. parse reads text line by line, checks values with
 * parseSwitch, parseProfile and isValidApplication, and drops duplicate applications through find.
 * Its warnings carry 1-based line numbers. load applies existence and size limits before calling
 * parse. toText writes text that parse reads back, and save stores it through QSaveFile.
 */
#include "rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace autoprofile {

namespace {

// A rules file is a few lines; anything far larger is not one.
constexpr qint64 kMaxFileBytes = 1 << 20;
// Counted in UTF-16 code units, as QString::size counts.
constexpr int kMaxApplicationLength = 255;

// Compared case-insensitively. Anything else, such as "yes", gives no value, so the caller warns
// and keeps the earlier setting.
std::optional<bool> parseSwitch(const QString &text)
{
    const QString t = text.toLower();
    if (t == QLatin1String("true") || t == QLatin1String("on") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("off") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace

// Rules form the outer loop and names the inner one. With rules [firefox, code] and names {"code",
// "firefox"}, the result is 0: the rule order decides, not the order of the names. Empty names
// never match.
int Rules::indexOf(const QStringList &names) const
{
    for (int i = 0; i < rules.size(); ++i)
        for (const QString &n : names)
            if (!n.isEmpty() && n.compare(rules.at(i).application, Qt::CaseInsensitive) == 0)
                return i;
    return -1;
}

std::optional<int> Rules::profileFor(const QStringList &names) const
{
    if (!enabled)
        return std::nullopt;
    const int i = indexOf(names);
    // When no rule matches, noMatch is returned, and it may itself be empty.
    return i >= 0 ? std::optional<int>(rules.at(i).profile) : noMatch;
}

int Rules::find(const QString &application) const
{
    return indexOf({application});
}

// find ignores case, so set("Firefox", 2) on an existing "firefox" rule changes the profile but
// keeps the stored spelling.
void Rules::set(const QString &application, int profile)
{
    const int i = find(application);
    if (i >= 0)
        rules[i].profile = profile;
    else
        rules.append({application, profile});
}

QString Rules::toText() const
{
    QString text = QStringLiteral("# Profiles that follow the application in front. Rules are tried from the\n"
                                  "# top; an application is a window class or a Wayland app id (any case).\n");
    text += QStringLiteral("enabled=%1\n").arg(enabled ? QStringLiteral("true") : QStringLiteral("false"));
    // Written as a label or "stay", the two forms parse accepts.
    text += QStringLiteral("nomatch=%1\n").arg(noMatch ? profileLabel(*noMatch) : QStringLiteral("stay"));
    for (const Rule &r : rules)
        text += QStringLiteral("rule=%1 %2\n").arg(profileLabel(r.profile), r.application);
    return text;
}

QString profileLabel(int profile)
{
    // Shown 1-based and padded to two digits: profile 2 gives "P03", profile 9 gives "P10".
    return QStringLiteral("P%1").arg(profile + 1, 2, 10, QLatin1Char('0'));
}

std::optional<int> parseProfile(const QString &text, int count)
{
    // The clamp keeps "P11".."P99" out even when a larger count is passed.
    count = qBound(0, count, kMaxProfiles);
    // Digits only: "P+1" or " 3" name no profile.
    const auto digits = [](const QString &t) {
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    int n = -1;
    // "p03" gives 2 and "P10" gives 9. A lone digit counts from 0, so "3" gives 3. "P00" gives -1
    // and is refused. A bare "10" fits neither branch.
    if (text.size() == 3 && text.at(0).toLower() == QLatin1Char('p') && digits(text.mid(1)))
        n = text.mid(1).toInt() - 1;
    else if (text.size() == 1 && digits(text))
        n = text.toInt();
    if (n < 0 || n >= count)
        return std::nullopt;
    return n;
}

bool isValidApplication(const QString &application)
{
    if (application.isEmpty() || application.size() > kMaxApplicationLength)
        return false;
    // What a line of the file keeps: no blanks at either end (reading trims
    // them), nothing that ends a line.
    if (application.front().isSpace() || application.back().isSpace())
        return false;
    // Tabs, newlines, other controls and the Unicode line and paragraph separators are refused, so
    // toText never writes a rule that breaks across lines.
    for (QChar c : application)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            return false;
    return true;
}

Rules parse(const QString &text, QStringList *warnings)
{
    Rules rules;
    const auto warn = [warnings](int line, const QString &why) {
        if (warnings)
            *warnings << QStringLiteral("line %1: %2").arg(line).arg(why);
    };
    // Trimming each piece also drops the '\r' of CRLF files.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const int number = i + 1;
        // '#' and ';' start a comment only at the start of a trimmed line. Later on a line they
        // are part of the value.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            warn(number, QStringLiteral("not a setting, skipped: \"%1\"").arg(line));
            continue;
        }
        // The key ignores case and surrounding blanks, so "Enabled = on" is read.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("enabled")) {
            if (const auto on = parseSwitch(value))
                rules.enabled = *on;
            else
                warn(number, QStringLiteral("enabled must be true or false, skipped: \"%1\"").arg(value));
        } else if (key == QLatin1String("nomatch")) {
            // Repeated enabled or nomatch lines follow the last one read.
            if (value.compare(QLatin1String("stay"), Qt::CaseInsensitive) == 0)
                rules.noMatch.reset();
            else if (const auto p = parseProfile(value))
                rules.noMatch = p;
            else
                warn(number, QStringLiteral("nomatch must be stay or P01 to P10, skipped: \"%1\"").arg(value));
        } else if (key == QLatin1String("rule")) {
            // Only the first space separates the two parts, so "rule=P02 my app" holds "my app". A
            // tab instead of a space leaves "P02\tapp" whole, and parseProfile refuses it.
            const qsizetype space = value.indexOf(QLatin1Char(' '));
            const auto profile = parseProfile(space < 0 ? value : value.left(space));
            // Without a space the application is empty, which isValidApplication refuses.
            const QString app = space < 0 ? QString() : value.mid(space + 1).trimmed();
            if (!profile || !isValidApplication(app)) {
                warn(number, QStringLiteral("a rule is a profile P01 to P10 and an application, skipped: \"%1\"")
                                 .arg(value));
            } else if (rules.find(app) >= 0) {
                warn(number, QStringLiteral("a second rule for %1, skipped").arg(app));
            } else {
                rules.rules.append({app, *profile});
            }
        } else {
            warn(number, QStringLiteral("unknown setting, skipped: \"%1\"").arg(key));
        }
    }
    return rules;
}

Rules load(const QString &path, QStringList *warnings)
{
    QFile file(path);
    // Default Rules are on, with no rules and no noMatch, so profileFor returns empty for every
    // window.
    if (!file.exists())
        return Rules{};
    if (file.size() > kMaxFileBytes) {
        if (warnings)
            *warnings << QStringLiteral("%1 is larger than %2 bytes; no rules read").arg(path).arg(kMaxFileBytes);
        return Rules{};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (warnings)
            *warnings << QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return Rules{};
    }
    // Capping the read guards against a file that grew after the size check.
    return parse(QString::fromUtf8(file.read(kMaxFileBytes)), warnings);
}

bool save(const QString &path, const Rules &rules, QString *error)
{
    // The mkpath result is not checked; a failure shows up as open failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes a temporary file, and commit replaces the target only after every step
    // succeeded.
    if (!file.open(QIODevice::WriteOnly) || file.write(rules.toText().toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString rulesPath(const QString &runtimeFolder)
{
    return runtimeFolder + QStringLiteral("/modules/setting/autoprofile.ini");
}

} // namespace autoprofile
