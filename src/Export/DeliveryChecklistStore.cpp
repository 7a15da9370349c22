#include "Export/DeliveryChecklistStore.h"

#include "Core/Store/EditorStore.h"
#include "Export/DeliveryChecklistRules.h"
#include "Export/DeliveryMeasurementPlan.h"
#include "Export/ExportReadinessFixes.h"

#include <algorithm>

namespace oryn {

namespace {

// What Transcode makes the delivery format: the broadcast mastering codec.
constexpr const char* kTranscodeFormat = "ProRes 422 HQ";

} // namespace

DeliveryChecklistStore::DeliveryChecklistStore(JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_checks(jobs ? *jobs : JobRegistry::shared())
{
    m_checks.setProgressHandler([this](float fraction) {
        m_progress = fraction;
        Q_EMIT changed();
    });
}

DeliveryChecklistStore::~DeliveryChecklistStore() = default;

void DeliveryChecklistStore::setPlatform(DeliveryPlatform platform)
{
    if (m_platform == platform)
        return;
    m_platform = platform;
    Q_EMIT changed();
}

void DeliveryChecklistStore::setMetadataSource(std::function<std::optional<ProjectMetadata>()> source)
{
    m_metadata = std::move(source);
}

void DeliveryChecklistStore::setMetadataSink(std::function<std::expected<void, QString>(const ProjectMetadata&)> sink)
{
    m_metadataSink = std::move(sink);
}

void DeliveryChecklistStore::runChecks(EditorStore& store)
{
    DeliveryMeasurementPlan plan = DeliveryMeasurementPlan::of(store);
    if (m_metadata)
        if (const std::optional<ProjectMetadata> stored = m_metadata())
            plan.facts.deliveryFormat = stored->deliveryFormat;
    runChecks(plan);
}

void DeliveryChecklistStore::runChecks(const DeliveryMeasurementPlan& plan)
{
    m_checking = true;
    m_progress = 0;
    m_requirements.clear();
    m_passCount = m_failCount = m_warningCount = 0;
    Q_EMIT changed();
    const DeliveryPlatform platform = m_platform;
    m_checks.start(
        [plan](JobContext& job) {
            const auto cancel = job.cancelFlag();
            return plan.measure([&job](double fraction) { job.setProgress(float(fraction)); }, *cancel);
        },
        [this, platform](const DeliveryMeasurements& measured) { publish(platform, measured); });
}

void DeliveryChecklistStore::cancelChecks()
{
    m_checks.cancel();
    if (!m_checking)
        return;
    m_checking = false;
    Q_EMIT changed();
}

void DeliveryChecklistStore::publish(DeliveryPlatform platform, const DeliveryMeasurements& measured)
{
    using St = DeliveryRequirement::DeliveryStatus;
    m_measurements = measured;
    m_shownPlatform = platform;
    m_requirements = DeliveryChecklistRules::build(platform, measured);
    const auto count = [this](St status) {
        return qint64(std::count_if(m_requirements.cbegin(), m_requirements.cend(),
                                    [status](const DeliveryRequirement& r) { return r.status == status; }));
    };
    m_passCount = count(St::pass);
    m_failCount = count(St::fail);
    m_warningCount = count(St::warning);
    m_checking = false;
    m_progress = 1;
    Q_EMIT changed();
}

const DeliveryRequirement* DeliveryChecklistStore::find(const QString& requirementID) const
{
    for (const DeliveryRequirement& r : m_requirements)
        if (r.id == requirementID)
            return &r;
    return nullptr;
}

bool DeliveryChecklistStore::acts(const QString& requirementID) const
{
    const DeliveryRequirement* r = find(requirementID);
    if (!r || !r->fixAction)
        return false;
    if (*r->fixAction == u"Normalize")
        return m_measurements && m_measurements->mixLoudness;
    return *r->fixAction == u"Transcode" && m_metadataSink;
}

std::optional<std::expected<QString, QString>> DeliveryChecklistStore::act(const QString& requirementID,
                                                                           EditorStore& store)
{
    if (!acts(requirementID))
        return std::nullopt;
    if (find(requirementID)->fixAction == u"Transcode") {
        ProjectMetadata metadata = m_metadata ? m_metadata().value_or(ProjectMetadata{}) : ProjectMetadata{};
        if (metadata.title.isEmpty())
            if (const auto timeline = store.currentTimeline())
                metadata.title = timeline->name;
        metadata.deliveryFormat = QString::fromLatin1(kTranscodeFormat);
        if (const auto written = m_metadataSink(metadata); !written)
            return std::unexpected(written.error());
        runChecks(store);
        return QStringLiteral("Delivery format set to %1.").arg(metadata.deliveryFormat);
    }
    auto done = ExportReadinessFixes::normalize(store, m_measurements->mixLoudness->integratedLUFS,
                                                DeliveryChecklistRules::loudnessTarget(m_shownPlatform));
    if (done)
        runChecks(store);
    return done;
}

std::optional<QString> DeliveryChecklistStore::fixTool(const QString& requirementID) const
{
    for (const DeliveryRequirement& r : m_requirements)
        if (r.id == requirementID)
            return r.fixAction ? toolForFix(*r.fixAction) : std::nullopt;
    return std::nullopt;
}

std::optional<QString> DeliveryChecklistStore::toolForFix(const QString& fixAction)
{
    if (fixAction == u"Normalize")
        return QStringLiteral("showAudioNormalizerPanel");
    if (fixAction == u"Reframe")
        return QStringLiteral("showVideoScalerPanel");
    if (fixAction == u"Transcode")
        return QStringLiteral("showAdvancedExportPanel");
    if (fixAction == u"Audio Mix")
        return QStringLiteral("showAudioMixdownPanel");
    if (fixAction == u"Add Captions")
        return QStringLiteral("showCaptionLanesPanel");
    if (fixAction == u"Set Metadata")
        return QStringLiteral("showProjectInfoPanel");
    return std::nullopt;
}

} // namespace oryn
