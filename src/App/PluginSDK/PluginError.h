#pragma once

#include <QString>

namespace oryn {

/// Why the plugin registry refused something, with the text shown for it.
struct PluginError {
    enum class Code {
        sandboxViolation,
        alreadyInstalled,
        incompatibleVersion,
        missingManifest,
        unreadableManifest,
        /// The id or name holds an invisible character, or passes for another plugin's.
        misleadingIdentity,
    };

    Code code = Code::alreadyInstalled;
    /// The violation's detail, or why the manifest could not be read or its identity
    /// is refused.
    QString detail;

    QString description() const;
};

} // namespace oryn
