#pragma once

#include <QString>

namespace datafiles {

// Copies `source` over `target` through a temporary file in the target's folder.
// The target is replaced only when the whole copy succeeded; otherwise it keeps
// its old content and false is returned. A source that is not a regular file
// of at most kMaxFileBytes is refused. Reasons are logged under "k3.files".
bool copyReplacing(const QString &source, const QString &target);

} // namespace datafiles
