#include "AI/Director/EditLikeThisVideoEngine.h"

#include "AI/Director/ProductionLabels.h"
#include "AI/Director/StyleTransferParameterMap.h"
#include "Platform/Foundation/Uuid.h"

#include <QUuid>

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcEditLikeThisVideo, "oryn.EditLikeThisVideo")

void log(const QString& line)
{
    qCDebug(lcEditLikeThisVideo).noquote() << line;
}

QString platformLabel(TargetPlatform platform)
{
    return platform == TargetPlatform::shorts ? QStringLiteral("YouTube Shorts") : QStringLiteral("YouTube");
}

} // namespace

EditLikeThisVideoEngine::EditLikeThisVideoEngine(QObject* parent)
    : QObject(parent)
{
}

EditLikeThisVideoEngine::~EditLikeThisVideoEngine() = default;

EditLikeThisVideoEngine& EditLikeThisVideoEngine::shared()
{
    static EditLikeThisVideoEngine engine;
    return engine;
}

QString EditLikeThisVideoEngine::styleLabel(ProductionStyle style)
{
    return ProductionLabels::style(style);
}

void EditLikeThisVideoEngine::setServices(EditLikeThisVideoServices services)
{
    m_services = std::move(services);
}

void EditLikeThisVideoEngine::publish()
{
    m_activeRequest = m_request;
    Q_EMIT activeRequestChanged();
}

void EditLikeThisVideoEngine::setProgress(double percent)
{
    if (percent == m_progressPercent)
        return;
    m_progressPercent = percent;
    Q_EMIT progressPercentChanged();
}

void EditLikeThisVideoEngine::setMessage(const QString& message)
{
    if (message == m_progressMessage)
        return;
    m_progressMessage = message;
    Q_EMIT progressMessageChanged();
}

void EditLikeThisVideoEngine::setStatus(StyleTransferStatus status)
{
    m_request.status = status;
    publish();
}

void EditLikeThisVideoEngine::end()
{
    m_history.prepend(m_request);
    Q_EMIT historyChanged();
    m_isProcessing = false;
    m_cancelRequested = false;
    Q_EMIT isProcessingChanged();
}

void EditLikeThisVideoEngine::fail(const QString& error, const QString& message)
{
    m_request.status = StyleTransferStatus::failed;
    m_request.error = error;
    publish();
    setMessage(message);
    end();
    log(message);
}

bool EditLikeThisVideoEngine::stopIfCancelled()
{
    if (!m_cancelRequested)
        return false;
    fail(QStringLiteral("Cancelled by user"), QStringLiteral("Cancelled"));
    return true;
}

void EditLikeThisVideoEngine::cancel()
{
    if (m_isProcessing)
        m_cancelRequested = true;
}

void EditLikeThisVideoEngine::editLikeThisVideo(const QString& url, const QString& projectID)
{
    if (m_isProcessing)
        return;
    m_cancelRequested = false;
    m_request = StyleTransferRequest{};
    m_request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_request.sourceURL = url;
    m_request.targetProjectID = projectID;
    m_request.requestedAt = QDateTime::currentDateTimeUtc();
    m_request.status = StyleTransferStatus::pending;
    publish();
    m_isProcessing = true;
    Q_EMIT isProcessingChanged();
    setProgress(0);

    if (!m_services.isComplete()) {
        const QString error = QStringLiteral("The channel reference service or the AI director is not available");
        fail(error, QStringLiteral("Failed: ") + error);
        return;
    }
    setStatus(StyleTransferStatus::fetchingStyle);
    setMessage(QStringLiteral("Resolving URL and fetching style..."));
    setProgress(0.1);
    log(QStringLiteral("Style transfer started for ") + url);
    if (stopIfCancelled())
        return;
    m_services.resolveURL(url, this, [this](std::optional<QString> channelId) { afterResolve(std::move(channelId)); });
}

void EditLikeThisVideoEngine::afterResolve(std::optional<QString> channelId)
{
    if (!channelId) {
        const QString error = QStringLiteral("Could not resolve YouTube URL to channel");
        fail(error, QStringLiteral("Failed: ") + error);
        return;
    }
    setProgress(0.2);
    if (stopIfCancelled())
        return;
    m_services.analyzeStyleDNA(*channelId, this,
                               [this](std::optional<RemoteStyleDNA> dna) { afterStyleDNA(std::move(dna)); });
}

void EditLikeThisVideoEngine::afterStyleDNA(std::optional<RemoteStyleDNA> dna)
{
    if (!dna) {
        const QString error = m_services.lastError().value_or(QStringLiteral("StyleDNA analysis failed"));
        fail(error, QStringLiteral("Failed: ") + error);
        return;
    }
    const QString channel = dna->channelName;
    setProgress(0.4);
    setStatus(StyleTransferStatus::analyzingDNA);
    setMessage(QStringLiteral("Analyzing editing DNA from ") + channel + QStringLiteral("..."));
    setProgress(0.45);
    log(QStringLiteral("StyleDNA received for ") + channel);
    if (stopIfCancelled())
        return;

    const StyleDNASnapshot snapshot = StyleDNASnapshot::from(*dna);
    m_request.styleDNA = snapshot;
    publish();
    setProgress(0.5);
    m_services.applyStyleDNA(*dna);

    setStatus(StyleTransferStatus::buildingPlan);
    setMessage(QStringLiteral("Building production plan..."));
    setProgress(0.55);
    log(QStringLiteral("Mapping StyleDNA to production parameters"));
    if (stopIfCancelled())
        return;

    const ProductionStyle style = StyleTransferParameterMap::mapToProductionStyle(snapshot);
    const TargetPlatform platform = StyleTransferParameterMap::targetPlatform(snapshot);
    std::optional<qint64> duration;
    // Whole seconds, within the range a plan can hold.
    if (dna->avgVideoDurationSeconds > 0)
        duration = static_cast<qint64>(std::min(std::trunc(dna->avgVideoDurationSeconds), 9.0e15));
    ProductionPlan plan =
        ProductionPlan::fresh(m_request.targetProjectID, style, platform, InterventionMode::fullAuto, duration);
    plan.remoteStyleDNA = *dna;
    const QString styleText = styleLabel(style);
    const QString platformText = platformLabel(platform);
    m_services.installPlan(
        plan, QStringLiteral("Production plan created: ") + styleText + QStringLiteral(" → ") + platformText);

    m_request.productionPlanID = plan.id;
    publish();
    setProgress(0.6);
    log(QStringLiteral("Plan created: ") + plan.id + QStringLiteral(" (") + styleText + QStringLiteral(" / ")
        + platformText + QStringLiteral(")"));

    // The plan waits in the director until the user starts it there: say so.
    setStatus(StyleTransferStatus::producing);
    setMessage(QStringLiteral("Handing the plan in ") + channel + QStringLiteral(" style to the AI director..."));
    setProgress(0.7);
    log(QStringLiteral("Plan is AIDirector's active plan; production waits for the user"));
    if (stopIfCancelled())
        return;

    m_request.status = StyleTransferStatus::completed;
    m_request.completedAt = QDateTime::currentDateTimeUtc();
    publish();
    setProgress(1.0);
    setMessage(QStringLiteral("Production plan ready in the AI director"));
    log(QStringLiteral("Edit Like This Video complete for ") + channel);
    end();
}

} // namespace oryn
