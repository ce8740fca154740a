#pragma once

#include "commands.h"

class QTextStream;

namespace k3ctl {

// "auto-profile ...": edits the rules file of profiles that follow the
// application in front, or ("run") watches the active window and switches the
// keyboard's profile while k3config does not run. Nothing is written unless
// every argument is good.
std::optional<Failure> autoProfile(const Invocation &inv, const Environment &env, QTextStream &out,
                                   QTextStream &err);

} // namespace k3ctl
