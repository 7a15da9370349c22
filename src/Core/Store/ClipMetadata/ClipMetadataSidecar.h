#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class ProjectSidecarStore;

/// One named JSON document of a project's sidecar folder, as the clip metadata
/// panels keep theirs ("clip-tags.json", "clip-flags.json", …). Without a package
/// (a project never saved) nothing is read and writes are kept in memory only.
///
/// A file that does not parse is set aside by the sidecar store; one that parses
/// but that the caller cannot use is set aside by setAside() under
/// "<name>-unreadable.json". Both are reported in problems(), and the caller starts
/// empty. Main thread only.
class ClipMetadataSidecar {
public:
    ClipMetadataSidecar(const QString& packagePath, QString documentName);
    ~ClipMetadataSidecar();
    ClipMetadataSidecar(const ClipMetadataSidecar&) = delete;
    ClipMetadataSidecar& operator=(const ClipMetadataSidecar&) = delete;

    /// The document as loaded; none when there is none (or it was set aside).
    const std::optional<Json>& loaded() const { return m_loaded; }
    /// Keeps the loaded document beside under another name and reports `why`.
    void setAside(const QString& why);
    /// Writes `document` at once; the reason when it could not be written.
    std::optional<QString> write(const Json& document);
    const QStringList& problems() const { return m_problems; }
    bool hasPackage() const { return m_sidecar != nullptr; }

private:
    QString m_name;
    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    std::optional<Json> m_loaded;
    QStringList m_problems;
};

} // namespace oryn
