/*
 * Keeps the state of a compression analysis and runs it through a single job slot. A call to
 * analyze clears the last outcome, then either installs the placeholder or starts a worker, whose
 * result lands in the report or in the failure text. Progress arrives through the handler set in
 * the constructor, and changed tells listeners to read the state again. The artifact filter is
 * separate from the runs: it only narrows which zones filteredZones returns.
 */
#include "Core/Store/Video/VideoCompressionStore.h"

#include "Core/Engine/Analysis/CompressionAnalysis.h"
#include "Platform/Foundation/JobSlot.h"

namespace oryn {

VideoCompressionStore::VideoCompressionStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::expected<CompressionReport, QString>>>(jobs))
{
    m_slot->setProgressHandler([this](float fraction) {
        // Progress that comes in after cancel() is ignored, and a repeated fraction emits nothing.
        if (m_isAnalyzing && double(fraction) != m_progress) {
            m_progress = fraction;
            Q_EMIT changed();
        }
    });
}

VideoCompressionStore::~VideoCompressionStore() = default;

QStringList VideoCompressionStore::artifactFilters()
{
    QStringList out{QStringLiteral("All")};
    for (const auto& c : EnumTraits<ArtifactZone::ArtifactType>::cases)
        out.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    return out;
}

void VideoCompressionStore::setSelectedArtifactType(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT changed();
}

QList<ArtifactZone> VideoCompressionStore::filteredZones() const
{
    if (!m_report)
        return {};
    if (m_filter == QLatin1String("All"))
        return m_report->artifactZones;
    QList<ArtifactZone> out;
    for (const ArtifactZone& z : m_report->artifactZones)
        if (rawValue(z.type) == m_filter)
            out.append(z);
    return out;
}

void VideoCompressionStore::analyze(const std::optional<ClipAnalysisSource>& source)
{
    m_report.reset();
    m_failure.reset();
    m_progress = 0;
    if (!source) {
        // Drops a running job first, so its result cannot replace the placeholder.
        m_slot->cancel();
        m_report = CompressionReport::placeholder();
        m_isAnalyzing = false;
        Q_EMIT changed();
        return;
    }
    m_isAnalyzing = true;
    Q_EMIT changed();
    // The source is copied into the job because the worker can outlive the caller's reference.
    m_slot->start(
        [s = *source](JobContext& job) {
            const auto cancel = job.cancelFlag();
            return CompressionAnalysis::run(
                s.filePath, s.startSeconds, s.durationSeconds, [&](double f) { job.setProgress(float(f)); },
                cancel.get());
        },
        [this](std::expected<CompressionReport, QString> measured) {
            if (measured)
                m_report = std::move(*measured);
            else
                m_failure = measured.error();
            // Progress reaches 1 on failure too; failureMessage() tells the two endings apart.
            m_progress = 1;
            m_isAnalyzing = false;
            Q_EMIT changed();
        });
}

void VideoCompressionStore::cancel()
{
    m_slot->cancel();
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

} // namespace oryn
