#pragma once

#include "Core/Engine/WebHandoff/WebHandoffBundleContent.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace oryn {

/// A project handed over by the web front-end: a name, texts and the media it
/// expects. The system only reads this format; a package keeps a byte-for-byte
/// copy as "web_handoff.json".
struct WebHandoffBundle {
    QString schemaVersion;
    QString source;
    QString openIn;
    bool mediaRelinkRequired = false;
    std::optional<QString> note;
    WebHandoffBundleContent bundle;

    bool operator==(const WebHandoffBundle&) const = default;

    /// The only version the system accepts.
    static constexpr const char* kSchemaVersion = "oryn.project.handoff.v1";

    /// Decodes a hand-off file and accepts it only with the supported version;
    /// anything else (not JSON, a missing or mistyped field, another version) is
    /// not a hand-off bundle.
    static std::optional<WebHandoffBundle> decodeAccepted(QByteArrayView text);
    /// The same for a file on disk; an unreadable file is not a bundle either.
    static std::optional<WebHandoffBundle> readAccepted(const QString& filePath);
};

JsonStatus fromJson(const Json& j, WebHandoffBundle& out);

} // namespace oryn
