#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>

namespace oryn {

/// Where the HTTP services run. Each text is derived once, on first read, from the
/// environment and the installation's configuration, and then kept for the life
/// of the process. Texts are joined without checking; readers parse them.
class ServiceConfiguration {
public:
    struct Values {
        QString apiHost;
        QString apiScheme;
        QString protectedAI;
        QString channelRef;
        QString mediaGen;
        QString mediaGenToken;
        bool operator==(const Values&) const = default;
    };

    /// Derives the texts from an environment snapshot and an information table
    /// (only its "ORYN_API_HOST" entry is read).
    static Values resolve(const QProcessEnvironment& environment, const QMap<QString, QString>& info);

    /// The process's values, resolved on first use from the real environment.
    static const Values& current();

    static QString apiHost() { return current().apiHost; }
    static QString apiScheme() { return current().apiScheme; }
    static QString protectedAI() { return current().protectedAI; }
    static QString channelRef() { return current().channelRef; }
    static QString mediaGen() { return current().mediaGen; }
    static QString mediaGenToken() { return current().mediaGenToken; }

    /// The installation's information table: "ORYN_API_HOST" when the build set
    /// ORYN_INFO_API_HOST, else empty.
    static QMap<QString, QString> installationInfo();

    static constexpr const char* kDefaultHost = "localhost";
    static constexpr const char* kDefaultScheme = "https";
};

} // namespace oryn
