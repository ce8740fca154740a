/*
 * Holds the tool's command table and parses a command line against it. commands() builds the table
 * once, as a function-local static, and findCommand, generalHelp and parseCommandLine all read it.
 * findCommand hands out pointers into that list, and these stay valid for the whole run.
 * parseCommandLine first pools the options of every command, so an option is recognised wherever
 * it appears. Only once the command word is known does it check that this command takes the
 * options given. parseNumber is the shared range check for numeric arguments, decimal or
 * hexadecimal.
 */
#include "commandline.h"

namespace k3ctl {

namespace {

// These are the value options of 'led'. prepareLed looks each one up in Invocation::options by the
// names in its own kLedNames, so both lists must spell the same words. An option missing here is
// refused before prepareLed runs.
const QStringList kLedOptions = {QStringLiteral("type"),      QStringLiteral("brightness"),
                                 QStringLiteral("speed"),     QStringLiteral("direction"),
                                 QStringLiteral("color"),     QStringLiteral("bl0"),
                                 QStringLiteral("bl1")};

} // namespace

const QList<CommandInfo> &commands()
{
    // Built on the first call and kept for the program's life. The order here is the order in
    // which generalHelp lists the commands. Each entry holds the name, the summary, the full help,
    // then the value options and the flag options.
    static const QList<CommandInfo> list = {
        {"version", "firmware version and keyboard layout bits",
         "usage: k3ctl version\n"
         "\n"
         "Shows the keyboard's firmware version (\"unknown\" when it reports 0) and\n"
         "its two keyboard layout bits (0 to 3).\n",
         {}, {}},
        {"profile", "show the current profile, or switch to another",
         "usage: k3ctl profile\n"
         "       k3ctl profile set N\n"
         "\n"
         "Without arguments, shows the keyboard's current profile; \"set N\" makes\n"
         "profile N current. Profiles are numbered from 0, as the keyboard numbers\n"
         "them: 0 to 9 on the K3 with its ten profiles (the count comes from the\n"
         "program's hardware definition).\n",
         {}, {}},
        {"led", "show or set the lighting effect (LED type)",
         "usage: k3ctl led\n"
         "       k3ctl led set [--type N] [--brightness N] [--speed N] [--direction N]\n"
         "                     [--color N] [--bl0 N] [--bl1 N]\n"
         "\n"
         "Shows or sets the keyboard's lighting effect, seven values:\n"
         "  --type N        effect: 0 to 11 (0x00 to 0x0b), or user picture 1 to 5\n"
         "                  as 51 to 55 (0x33 to 0x37)\n"
         "  --brightness N  0 to 63\n"
         "  --speed N       0 to 7; 1 is the fastest\n"
         "  --direction N   0 right, 1 left\n"
         "  --color N       colour slot 0 to 6, or 7 for a loop through all seven\n"
         "  --bl0 N         first backlight byte, 0 to 255\n"
         "  --bl1 N         second backlight byte, 0 to 255\n"
         "Values not given keep what the keyboard has. Numbers are decimal or\n"
         "hexadecimal with 0x.\n",
         kLedOptions, {}},
        {"colors", "show or set the seven user colours",
         "usage: k3ctl colors\n"
         "       k3ctl colors set SLOT=R,G,B|SLOT=#RRGGBB ...\n"
         "\n"
         "Shows or sets the seven user colours, slots 0 to 6, each component 0 to\n"
         "255. Slots not given keep their colour. The keyboard keeps 6 bits per\n"
         "component, so a colour reads back rounded down to a multiple of 4\n"
         "(255 reads back as 252).\n"
         "Example: k3ctl colors set 0=255,0,0 3=#00ff80\n",
         {}, {}},
        {"keymatrix", "dump the key matrix",
         "usage: k3ctl keymatrix\n"
         "\n"
         "Dumps the key matrix: the 16-bit key code of each of the 128 matrix\n"
         "positions, in hexadecimal. Bits 12 to 15 tell the kind: 0 a standard key\n"
         "(a USB usage code), 3 a consumer-page function, 4 a macro (repeat mode in\n"
         "bits 8 to 11, macro slot in bits 0 to 7).\n",
         {}, {}},
        {"sensitivity", "show the button sensitivity",
         "usage: k3ctl sensitivity\n"
         "\n"
         "Shows the keyboard's button sensitivity value.\n",
         {}, {}},
        {"options", "show the keyboard options",
         "usage: k3ctl options\n"
         "\n"
         "Shows the keyboard's three option bytes: the first is the keyboard mode,\n"
         "the other two are further options.\n",
         {}, {}},
        {"macro", "write a macro file into a keyboard macro slot",
         "usage: k3ctl macro write SLOT FILE\n"
         "\n"
         "Encodes the macro in FILE and writes it into the keyboard's macro slot\n"
         "SLOT, numbered from 0 (0 to 7 with the program's hardware definition).\n"
         "FILE is a macro file of the program's macro folder (modules/macro/NAME.bin)\n"
         "or an exported .mc file. The encoded macro must fit the slot's 128 bytes:\n"
         "4 bytes, plus 2 per key press or release and 4 per pause. Steps the\n"
         "keyboard cannot take (an unknown key name, a pause of 0) are left out\n"
         "with a warning, as the program leaves them out.\n",
         {}, {}},
        {"picture", "paint, show or clear a user picture (per-key colours)",
         "usage: k3ctl picture set N IMAGE\n"
         "       k3ctl picture get N\n"
         "       k3ctl picture clear N\n"
         "\n"
         "The keyboard keeps five user pictures, N = 1 to 5, with a colour for each\n"
         "key; they belong to the current profile.\n"
         "  set N IMAGE  paints picture N from an image (PNG, JPEG, BMP, ...): the\n"
         "               image is laid over the keyboard's outline and each key takes\n"
         "               the mean colour of the image under its cap. The picture is\n"
         "               stored in the current profile's file, where the program\n"
         "               finds it, sent to the keyboard and put in force.\n"
         "  get N        shows each key's name and colour as stored in the profile.\n"
         "  clear N      makes every key of picture N black, stores and sends it;\n"
         "               the lighting effect in force stays.\n"
         "The keyboard keeps 6 bits per component: it shows a colour rounded down\n"
         "to a multiple of 4.\n",
         {}, {}},
        {"reset", "restore the keyboard's factory data",
         "usage: k3ctl reset --yes\n"
         "\n"
         "Restores the keyboard's factory data. Nothing is sent without --yes.\n",
         {}, {QStringLiteral("yes")}},
        {"auto-profile", "profiles that follow the application in front",
         "usage: k3ctl auto-profile add APP PROFILE\n"
         "       k3ctl auto-profile remove APP\n"
         "       k3ctl auto-profile list [--json]\n"
         "       k3ctl auto-profile default stay|PROFILE\n"
         "       k3ctl auto-profile on|off\n"
         "       k3ctl auto-profile run\n"
         "\n"
         "Rules switch the keyboard's profile when an application comes to the\n"
         "front. APP is a window class (the instance or class of X11's WM_CLASS)\n"
         "or a Wayland app id, compared without regard to case; PROFILE is P01 to\n"
         "P10 as the program shows them, or 0 to 9 as 'k3ctl profile' counts them.\n"
         "  add      a rule at the end, or a new profile for an application's rule\n"
         "  remove   the rule for APP\n"
         "  list     the rules, in the order they are tried\n"
         "  default  when no rule matches: stay on the current profile, or go to PROFILE\n"
         "  on, off  switch following on or off\n"
         "  run      watch the active window and switch the keyboard (no window;\n"
         "           stops with Ctrl+C). While k3config runs it does the switching\n"
         "           and this waits; it takes over again when k3config quits.\n"
         "           One runs at a time.\n"
         "The rules are the program's: modules/setting/autoprofile.ini in its data\n"
         "folder (~/.local/share/k3config when installed). A wrong argument\n"
         "changes nothing (exit 2).\n",
         {}, {}},
        {"help", "show help for a command",
         "usage: k3ctl help [COMMAND]\n",
         {}, {}},
    };
    return list;
}

// Exact, case-sensitive match on the name; returns nullptr for an unknown name. The pointer points
// into the static table.
const CommandInfo *findCommand(const QString &name)
{
    for (const CommandInfo &c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

QString generalHelp()
{
    QString text = QStringLiteral(
        "usage: k3ctl [--json] [--force] COMMAND [ARGUMENTS]\n"
        "\n"
        "Reads and changes the settings of a K3 keyboard.\n"
        "\n"
        "Commands:\n");
    // The field width of -12 left-aligns the name in 12 columns so the summaries line up. A name
    // of 12 characters or more simply pushes its summary to the right.
    for (const CommandInfo &c : commands())
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(c.name), -12).arg(QLatin1String(c.summary));
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  --json      print the result as one JSON object\n"
        "  --force     run even while the configuration program holds the keyboard\n"
        "  -h, --help  show help; after a command, that command's help\n"
        "\n"
        "Exit status: 0 done, 1 keyboard or file error, 2 wrong usage (nothing sent).\n");
    return text;
}

QString parseCommandLine(const QStringList &args, Invocation &inv)
{
    // Options from all commands are pooled here, so 'k3ctl --type 3 led set' parses even though
    // the option comes before the command. Whether the command takes them is checked near the end.
    QStringList valueOptions, flagOptions;
    for (const CommandInfo &c : commands()) {
        valueOptions += c.valueOptions;
        flagOptions += c.flagOptions;
    }
    // After '--' every argument is a word, even one that starts with a dash.
    bool optionsEnded = false;
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (optionsEnded) {
            words << a;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (a == QLatin1String("--json")) {
            inv.json = true;
        } else if (a == QLatin1String("--force")) {
            inv.force = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            inv.help = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            // For '--speed=3', eq is 7 and mid(2, 5) gives 'speed'. With no '=', the name is the
            // whole rest of the argument.
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            const QString name = a.mid(2, eq < 0 ? -1 : eq - 2);
            QString value;
            // A value option takes the text after '=' (which may be empty) or else the next
            // argument. That next argument is consumed even if it looks like an option: '--type
            // --json' gives type the value '--json'.
            if (valueOptions.contains(name)) {
                if (eq >= 0)
                    value = a.mid(eq + 1);
                else if (i + 1 < args.size())
                    value = args.at(++i);
                else
                    return QStringLiteral("option --%1 needs a value").arg(name);
            } else if (flagOptions.contains(name)) {
                // A flag is stored with an empty value; only its presence counts.
                if (eq >= 0)
                    return QStringLiteral("option --%1 takes no value").arg(name);
            } else {
                return QStringLiteral("unknown option %1").arg(a);
            }
            // A repeated option is refused even when both copies carry the same value.
            if (inv.options.contains(name))
                return QStringLiteral("option --%1 given twice").arg(name);
            inv.options.insert(name, value);
        } else if (a.size() > 1 && a.startsWith(QLatin1Char('-')) && !a.at(1).isDigit()) {
            return QStringLiteral("unknown option %1").arg(a);
        } else {
            // Negative numbers stay words, so their range check can name them.
            words << a;
        }
    }
    // The first word is the command, so options may come before or after it.
    if (!words.isEmpty())
        inv.command = words.takeFirst();
    inv.words = words;
    // With -h and no command the line is good: the empty command is left for the caller to answer
    // with the general help.
    if (inv.command.isEmpty())
        return inv.help ? QString() : QStringLiteral("no command given");
    const CommandInfo *info = findCommand(inv.command);
    if (!info)
        return QStringLiteral("unknown command '%1'").arg(inv.command);
    // The global flags never enter inv.options, so they pass this check for every command.
    for (auto it = inv.options.cbegin(); it != inv.options.cend(); ++it)
        if (!info->valueOptions.contains(it.key()) && !info->flagOptions.contains(it.key()))
            return QStringLiteral("option --%1 does not apply to '%2'").arg(it.key(), inv.command);
    return QString();
}

// The text is parsed as a 64-bit value, so an out-of-int number such as 99999999999 fails the
// range check instead of wrapping. The 0x prefix is case-insensitive: '0X1f' reads as 31.
// Hexadecimal needs the prefix, and '0x' alone fails because nothing is left to parse. `value` is
// written only on success.
bool parseNumber(const QString &text, int min, int max, const QString &what, int &value, QString &error)
{
    bool ok = false;
    qlonglong n = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = text.mid(2).toLongLong(&ok, 16);
    else
        n = text.toLongLong(&ok, 10);
    if (!ok || n < min || n > max) {
        // The message repeats the text exactly as given, so 'brightness must be a number from 0 to
        // 63, not '70'' shows what was typed.
        error = QStringLiteral("%1 must be a number from %2 to %3, not '%4'").arg(what).arg(min).arg(max).arg(text);
        return false;
    }
    value = int(n);
    return true;
}

} // namespace k3ctl
