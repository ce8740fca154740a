#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Profiles that follow the application in front: an ordered list of
// "application -> profile", what to do when no rule matches, and an on/off
// switch. The program and k3ctl share one file of them in the user's folder.
//
// The file is text, one setting per line, read top to bottom:
//
//   # comments and blank lines are ignored
//   enabled=true
//   nomatch=stay            (or a profile: nomatch=P02)
//   rule=P03 firefox        (profile, then the application up to the line's end)
//
// Rules keep the order of their lines; the first that matches wins. A line
// that cannot be read is skipped with a warning; a missing file means no rules.
namespace autoprofile {

// Profiles are counted from 0 inside the program and shown as P01, P02, ...
constexpr int kMaxProfiles = 10;

struct Rule
{
    QString application;   // a window class (X11 WM_CLASS instance or class) or a Wayland app id
    int profile = 0;       // 0 .. kMaxProfiles - 1
    bool operator==(const Rule &o) const { return application == o.application && profile == o.profile; }
};

struct Rules
{
    bool enabled = true;
    // The profile to go to when no rule matches; empty: stay on the current one.
    std::optional<int> noMatch;
    QList<Rule> rules;

    // The rule for `names` (the names of one window: instance and class, or an
    // app id), compared without regard to case; -1 when none matches.
    int indexOf(const QStringList &names) const;
    // Where the window `names` leads: a rule's profile, else the no-match
    // profile; empty when it stays, or when the rules are off.
    std::optional<int> profileFor(const QStringList &names) const;
    // Position of the rule for `application` (case-insensitive), -1 when none.
    int find(const QString &application) const;
    // Adds a rule at the end, or gives the existing rule for the application the new profile.
    void set(const QString &application, int profile);

    // Text of the file, in the form load() reads.
    QString toText() const;

    bool operator==(const Rules &o) const { return enabled == o.enabled && noMatch == o.noMatch && rules == o.rules; }
};

// "P03" for profile 2.
QString profileLabel(int profile);
// Reads "P01".."P10" (any case) or a number 0..9 counted from 0, below `count`.
std::optional<int> parseProfile(const QString &text, int count = kMaxProfiles);
// An application name that a rule can hold: not empty, one line, no leading
// or trailing blanks, at most 255 characters.
bool isValidApplication(const QString &application);

// Reads rules from text; `warnings` receives one line per entry skipped.
Rules parse(const QString &text, QStringList *warnings = nullptr);
// Reads the file at `path`; a missing file gives no rules, without a warning.
Rules load(const QString &path, QStringList *warnings = nullptr);
// Writes the file whole through a temporary: a failed write keeps the old one.
bool save(const QString &path, const Rules &rules, QString *error = nullptr);

// The rules file of a runtime folder (the folder holding "modules").
QString rulesPath(const QString &runtimeFolder);

} // namespace autoprofile
