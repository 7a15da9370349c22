#pragma once

#include <QString>

namespace oryn {

/// Why the plugin registry refused something, with the text shown for it.
struct PluginError {
    enum class Code { sandboxViolation, alreadyInstalled, incompatibleVersion, missingManifest, unreadableManifest };

    Code code = Code::alreadyInstalled;
    /// The violation's detail, or why the manifest could not be read.
    QString detail;

    QString description() const;
};

} // namespace oryn
