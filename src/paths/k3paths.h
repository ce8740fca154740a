#pragma once

#include <QString>

// Where the run-time data lies. Every path the program uses begins with
// "./modules/"; this decides which folder "." is.
//
// - Build tree or portable copy: a "modules" folder beside the executable.
//   The executable's folder is the working directory, as it always was.
// - Installed (bin/k3config beside share/k3config/modules): the shipped data is
//   read-only and shared by every user, so "." is the user's own folder,
//   <XDG data home>/k3config. Its modules/ holds the user's files
//   (configuration, profiles, macros), seeded from share/k3config/seed on first
//   start, and links to the shipped read-only data (definitions, languages,
//   images, sounds, the updater).
namespace k3paths {

struct Layout
{
    bool installed = false;
    QString runtimeFolder;    // the working directory: holds "modules"
    QString shippedModules;   // the data shipped with the program
    QString seedModules;      // installed only: first contents of the user's files
};

// Layout for an executable in `programFolder` (empty: this process's folder).
// Looks, nothing more.
Layout locate(const QString &programFolder = QString());

// <XDG data home>/k3config, the same for the program and the command-line tool
// whatever their executables are called.
QString userFolder();

// Brings the user's modules folder up to date with the shipped data: links
// every shipped entry that is not the user's (repointed when the install
// moved), copies the user's files that are missing from the seed. Never writes
// a shipped file, never replaces a file or folder the user has. False, with the
// reason in `error`, when the folder cannot be made.
bool prepareUserFolder(const Layout &layout, QString *error = nullptr);

// locate(), prepareUserFolder() when installed, then makes the runtime folder
// the working directory. Called once at start by the program and the tool.
// Should the user's folder fail, runs from the shipped data (read-only).
Layout enterRuntimeFolder();

} // namespace k3paths
