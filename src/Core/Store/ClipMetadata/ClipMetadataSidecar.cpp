#include "Core/Store/ClipMetadata/ClipMetadataSidecar.h"

#include "Core/Store/History/ProjectSidecarStore.h"

#include <QLoggingCategory>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcClipMetadata, "oryn.clipmetadata")
}

ClipMetadataSidecar::ClipMetadataSidecar(const QString& packagePath, QString documentName)
    : m_name(std::move(documentName))
{
    if (packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(packagePath);
    m_loaded = m_sidecar->loadOnly(m_name);
    m_problems = m_sidecar->problems();
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcClipMetadata).noquote() << problem;
}

ClipMetadataSidecar::~ClipMetadataSidecar() = default;

void ClipMetadataSidecar::setAside(const QString& why)
{
    const QString problem = QStringLiteral("Could not read “%1”: %2").arg(m_name, why);
    m_problems << problem;
    qCWarning(lcClipMetadata).noquote() << problem;
    if (m_sidecar && m_loaded) {
        QString aside = m_name;
        aside.chop(5);
        (void)m_sidecar->setAside(m_name, aside + QStringLiteral("-unreadable.json"), *m_loaded);
    }
    m_loaded.reset();
}

std::optional<QString> ClipMetadataSidecar::write(const Json& document)
{
    if (!m_sidecar)
        return std::nullopt;
    m_sidecar->setDocument(m_name, document);
    if (const auto saved = m_sidecar->save(); !saved) {
        qCWarning(lcClipMetadata).noquote() << saved.error();
        return saved.error();
    }
    return std::nullopt;
}

} // namespace oryn
