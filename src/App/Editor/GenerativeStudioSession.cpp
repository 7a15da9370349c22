#include "App/Editor/GenerativeStudioSession.h"

#include "AI/Director/MediaGenerationClient.h"
#include "AI/Studio/GenerativeAudioPreview.h"
#include "AI/Studio/GenerativeStudioStore.h"
#include "App/Editor/EditorSession.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Media/GeneratedMediaImport.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Net/HttpClient.h"

#include <QDir>

namespace oryn {

GenerativeStudioSession& GenerativeStudioSession::of(EditorSession& session)
{
    if (auto* existing = session.findChild<GenerativeStudioSession*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new GenerativeStudioSession(session);
}

GenerativeStudioSession::GenerativeStudioSession(EditorSession& session)
    : QObject(&session)
    , m_session(session)
{
    GenerativeStudioStore::StudioServices services;
    services.client = &MediaGenerationClient::shared();
    services.scheduler = &session.scheduler();
    services.http = &HttpClient::shared();
    services.generatedMediaFolder = [this] { return generatedMediaFolder(); };
    services.importer = [this](const QString& path, GenerativeStudioStore::ImportDone done) {
        GeneratedMediaImport::import(m_session.store(), path, this, [done](const auto& imported) {
            if (!imported)
                return done(std::unexpected(imported.error()));
            done(ImportedGeneratedMedia{imported->asset.id, imported->asset.filePath, imported->durationSeconds});
        });
    };
    m_store = std::make_unique<GenerativeStudioStore>(std::move(services));
    m_preview = std::make_unique<GenerativeAudioPreview>(session.scheduler());
}

GenerativeStudioSession::~GenerativeStudioSession() = default;

QString GenerativeStudioSession::generatedMediaFolder() const
{
    // A read-only window's media go where a project without a package keeps them.
    if (const QString media = ProjectWriteGate::writableMediaFolder(m_session.store(), m_session.projectFilePath());
        !media.isEmpty())
        return QDir(media).filePath(QStringLiteral("generated"));
    const auto support = StandardLocations::applicationSupport(u"Generated Media");
    return support ? *support : QString();
}

} // namespace oryn
