#pragma once

#include "commandline.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace k3ctl {

class Keyboard;
struct Environment;

// What a command prints: `json` with --json, `text` otherwise.
struct Result
{
    QJsonObject json;
    QString text;
};

// Why a command cannot run or did not complete, with its exit status.
struct Failure
{
    int exitCode;
    QString reason;
};

// The part of a command that uses the keyboard. Everything it takes from the
// command line and from files was checked before it was made.
using Job = std::function<std::optional<Failure>(Keyboard &, Result &)>;

// Checks the arguments of `inv.command` and reads the files it needs, without
// touching the keyboard. Sets `job`, or returns why the command cannot run.
// `warnings` receives what is worth saying but does not stop the command.
std::optional<Failure> prepare(const Invocation &inv, const Environment &env, QStringList &warnings, Job &job);

} // namespace k3ctl
