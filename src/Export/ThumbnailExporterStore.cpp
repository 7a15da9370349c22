/*
 * Places candidate stills along a timeline by rule and writes the selected ones as image files.
 * generateFrames fills the candidate list from the mode and the timeline's length without reading
 * a picture. exportSelected checks the request, copies the selected candidates and settings into a
 * job, and lets that job render, encode and write one still after another. Progress and outcome
 * come back through the job slot into the store's fields, followed by signals. One function builds
 * the file names both for the check beforehand and for the write, so the two see the same paths.
 */
#include "Export/ThumbnailExporterStore.h"

#include "Core/Engine/Timeline/TimelineStill.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/ExportTargetGuard.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Media/StillImageEncoder.h"

#include <QDir>
#include <QUuid>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace oryn {

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Candidates start out selected, so an export right after generating writes the whole list.
ThumbnailFrame candidate(double seconds, const QString& label)
{
    return ThumbnailFrame{newId(), seconds, label, 0.5, true};
}

// Without a timeline 300 seconds stand in, so the placing rules still have a length to work with.
// A rate of zero or below, or one that is not a number, gives 0 instead of a division: 1800 frames
// at 30 are 60 seconds.
double durationOf(const std::optional<Timeline>& t)
{
    if (!t)
        return 300.0;
    return t->frameRate > 0 ? double(t->durationFrames) / t->frameRate : 0.0;
}

StillImageEncoder::StillFormat encoderKind(ThumbnailExportFormat format)
{
    switch (format) {
    case ThumbnailExportFormat::jpeg: return StillImageEncoder::StillFormat::jpeg;
    case ThumbnailExportFormat::png: return StillImageEncoder::StillFormat::png;
    case ThumbnailExportFormat::tiff: return StillImageEncoder::StillFormat::tiff;
    case ThumbnailExportFormat::webp: return StillImageEncoder::StillFormat::webp;
    }
    return StillImageEncoder::StillFormat::png;
}

} // namespace

// modeFromRawValue searches this list, so a mode left out here could not be read back from its
// text.
QList<ThumbnailExportMode> ThumbnailExport::allModes()
{
    return {ThumbnailExportMode::everyNSeconds, ThumbnailExportMode::atMarkers, ThumbnailExportMode::manual,
            ThumbnailExportMode::bestMoments};
}

QList<ThumbnailExportFormat> ThumbnailExport::allFormats()
{
    return {ThumbnailExportFormat::jpeg, ThumbnailExportFormat::png, ThumbnailExportFormat::tiff,
            ThumbnailExportFormat::webp};
}

QString ThumbnailExport::rawValue(ThumbnailExportMode mode)
{
    switch (mode) {
    case ThumbnailExportMode::everyNSeconds: return QStringLiteral("Every N Seconds");
    case ThumbnailExportMode::atMarkers: return QStringLiteral("At Markers");
    case ThumbnailExportMode::manual: return QStringLiteral("Manual Selection");
    case ThumbnailExportMode::bestMoments: return QStringLiteral("AI Best Frames");
    }
    return {};
}

QString ThumbnailExport::rawValue(ThumbnailExportFormat format)
{
    switch (format) {
    case ThumbnailExportFormat::jpeg: return QStringLiteral("JPEG");
    case ThumbnailExportFormat::png: return QStringLiteral("PNG");
    case ThumbnailExportFormat::tiff: return QStringLiteral("TIFF");
    case ThumbnailExportFormat::webp: return QStringLiteral("WebP");
    }
    return {};
}

std::optional<ThumbnailExportMode> ThumbnailExport::modeFromRawValue(const QString& raw)
{
    for (auto m : allModes())
        if (rawValue(m) == raw)
            return m;
    return std::nullopt;
}

// The match is exact, case included: "WebP" is found, "webp" gives no value.
std::optional<ThumbnailExportFormat> ThumbnailExport::formatFromRawValue(const QString& raw)
{
    for (auto f : allFormats())
        if (rawValue(f) == raw)
            return f;
    return std::nullopt;
}

QString ThumbnailExport::fileExtension(ThumbnailExportFormat format)
{
    switch (format) {
    case ThumbnailExportFormat::png: return QStringLiteral("png");
    case ThumbnailExportFormat::tiff: return QStringLiteral("tiff");
    case ThumbnailExportFormat::jpeg: return QStringLiteral("jpg");
    case ThumbnailExportFormat::webp: return QStringLiteral("webp");
    }
    return {};
}

QString ThumbnailExport::expandHome(const QString& path, const QString& home)
{
    if (path == QLatin1String("~"))
        return home;
    // mid(1) drops the tilde and keeps the slash, so "~/Pictures" with the home "/home/u" becomes
    // "/home/u/Pictures".
    if (path.startsWith(QLatin1String("~/")))
        return home + path.mid(1);
    return path;
}

// The number keeps names apart when times round alike: 1.001 s and 1.004 s both read "1.00", yet
// end in _001 and _002. It is padded to three digits and simply grows longer past 999.
QString ThumbnailExport::fileName(const QString& filenameTemplate, double timeSeconds, qsizetype number,
                                  ThumbnailExportFormat format)
{
    QString stem = filenameTemplate;
    stem.replace(QLatin1String("{project}"), QLatin1String("thumb"));
    stem.replace(QLatin1String("{time}"), QString::asprintf("%.2f", timeSeconds));
    // The name is one component of the chosen folder.
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    return stem + QString::asprintf("_%03lld.", static_cast<long long>(number)) + fileExtension(format);
}

ThumbnailExporterStore::ThumbnailExporterStore(QObject* parent)
    : QObject(parent)
    , m_home(QDir::homePath())
{
    m_export.setProgressHandler([this](float fraction) {
        m_progress = fraction;
        Q_EMIT changed();
    });
}

ThumbnailExporterStore::~ThumbnailExporterStore() = default;

void ThumbnailExporterStore::setMode(ThumbnailExportMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

// Rounding comes before clamping, so 0.4 becomes 0 and then 1, and 12.6 becomes 13. The comparison
// uses the kept value, so a change within the same whole second emits nothing.
void ThumbnailExporterStore::setIntervalSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    const double kept = std::clamp(std::round(seconds), 1.0, 60.0);
    if (kept == m_interval)
        return;
    m_interval = kept;
    Q_EMIT changed();
}

void ThumbnailExporterStore::setFormat(ThumbnailExportFormat format)
{
    if (m_format == format)
        return;
    m_format = format;
    Q_EMIT changed();
}

void ThumbnailExporterStore::setJpegQuality(double quality)
{
    // Clamping would let a value that is not a number through, so it is turned away first.
    if (!std::isfinite(quality))
        return;
    const double kept = std::clamp(quality, 0.5, 1.0);
    if (kept == m_jpegQuality)
        return;
    m_jpegQuality = kept;
    Q_EMIT changed();
}

// An index out of range or a selection that is already as asked changes nothing and emits nothing.
void ThumbnailExporterStore::setFrameSelected(int index, bool selected)
{
    if (index < 0 || index >= m_frames.size() || m_frames[index].isSelected == selected)
        return;
    m_frames[index].isSelected = selected;
    Q_EMIT changed();
}

void ThumbnailExporterStore::toggleFrame(int index)
{
    // The range is checked here as well because the frame is read before setFrameSelected gets to
    // check it.
    if (index >= 0 && index < m_frames.size())
        setFrameSelected(index, !m_frames[index].isSelected);
}

// An empty folder is ignored, so the earlier one stays. A leading "~" is stored as given and only
// expanded when exporting.
void ThumbnailExporterStore::setOutputDirectory(const QString& folder)
{
    if (folder.isEmpty() || folder == m_outputDirectory)
        return;
    m_outputDirectory = folder;
    Q_EMIT changed();
}

qsizetype ThumbnailExporterStore::selectedCount() const
{
    return std::count_if(m_frames.begin(), m_frames.end(), [](const ThumbnailFrame& f) { return f.isSelected; });
}

// Replaces the whole candidate list, so earlier selections are lost and the new stills get new
// ids.
void ThumbnailExporterStore::generateFrames(const std::optional<Timeline>& timeline)
{
    m_generating = true;
    m_frames.clear();
    const double d = durationOf(timeline);
    QList<ThumbnailFrame> frames;
    switch (m_mode) {
    case ThumbnailExportMode::everyNSeconds: {
        // A duration or interval that is not a finite, reasonable number would never
        // reach the end (or take forever to): then there are no candidates.
        const double step = m_interval;
        if (!std::isfinite(d) || d <= 0 || !std::isfinite(step) || step <= 0 || d / step > double(kMaxGeneratedFrames))
            break;
        // Each time is the count times the step rather than a running sum, so rounding errors do
        // not add up. The end itself is left out: 30 seconds at a step of 10 give 0, 10 and 20.
        for (qsizetype n = 0;; ++n) {
            const double t = double(n) * step;
            if (t >= d)
                break;
            frames.append(candidate(t, QStringLiteral("Frame %1").arg(n + 1)));
        }
        break;
    }
    case ThumbnailExportMode::atMarkers:
        if (timeline && !timeline->markers.isEmpty()) {
            // A rate below 1 or not finite counts as 1, which keeps the division valid. A marker
            // at frame 45 and 30 frames per second lands at 1.5 seconds.
            const double rate = std::isfinite(timeline->frameRate) ? std::max(timeline->frameRate, 1.0) : 1.0;
            for (const Marker& m : timeline->markers)
                frames.append(candidate(double(m.frame) / rate, m.name));
        } else {
            // With no timeline or no markers five spread positions stand in; for 300 seconds they
            // are 30, 90, 150, 210 and 270.
            for (double f : {0.1, 0.3, 0.5, 0.7, 0.9})
                frames.append(candidate(std::isfinite(d) ? d * f : 0.0, QStringLiteral("Frame")));
        }
        break;
    case ThumbnailExportMode::manual: break;
    case ThumbnailExportMode::bestMoments:
        // Takes the middle of eight equal slices, so neither the first nor the last moment is
        // picked: 80 seconds give 5, 15 and so on up to 75.
        for (int i = 0; i < 8; ++i)
            frames.append(
                candidate(std::isfinite(d) ? d * (i + 0.5) * 0.125 : 0.0, QStringLiteral("AI Pick %1").arg(i + 1)));
        break;
    }
    m_frames = frames;
    m_generating = false;
    Q_EMIT changed();
}

// The checks run from cheap to costly and end the export at the first failure, before any still is
// rendered. An empty selection ends it with no error and a count of zero.
void ThumbnailExporterStore::exportSelected(const std::optional<Timeline>& timeline,
                                            const QList<MediaAsset>& mediaAssets)
{
    m_error.reset();
    m_exportedCount = 0;
    QList<ThumbnailFrame> selected;
    for (const ThumbnailFrame& f : m_frames)
        if (f.isSelected)
            selected.append(f);
    // An early end emits the same two signals as a finished job, so a caller waiting for
    // exportFinished() is not left waiting.
    auto stopHere = [this] {
        Q_EMIT changed();
        Q_EMIT exportFinished();
    };
    if (selected.isEmpty())
        return stopHere();
    if (!timeline) {
        m_error = QStringLiteral("No active timeline — open a project before exporting thumbnails.");
        return stopHere();
    }
    const QString folder = ThumbnailExport::expandHome(m_outputDirectory, m_home);
    std::error_code failure;
    // A folder that already exists is no error here. The overload with an error code reports a
    // failure instead of throwing.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), failure);
    if (failure) {
        m_error = QStringLiteral("Cannot create output folder '%1': %2")
                      .arg(folder, QString::fromLocal8Bit(failure.message().c_str()));
        return stopHere();
    }
    // Every still's name is known before the first is drawn: none may replace a
    // file the timeline plays.
    const QList<ExportSourceFile> sources = ExportTargetGuard::sourcesOf({*timeline}, mediaAssets);
    // Numbers count the selected stills, not all candidates, and must match those the job uses
    // below. A single refused name stops the whole export, so no part of the set is written.
    for (qsizetype k = 0; k < selected.size(); ++k) {
        const QString target =
            QDir(folder).filePath(ThumbnailExport::fileName(m_template, selected[k].timeSeconds, k + 1, m_format));
        if (const auto refused = ExportTargetGuard::refusal(target, sources)) {
            m_error = *refused;
            return stopHere();
        }
    }
    m_exporting = true;
    m_progress = 0;
    Q_EMIT changed();

    QHash<QString, MediaAsset> assets;
    // Should two assets share an id, the later one replaces the earlier.
    for (const MediaAsset& a : mediaAssets)
        assets.insert(a.id, a);
    // The job works on copies, so changing settings or generating new candidates meanwhile does
    // not affect a running export, and the worker never reads the store's fields.
    auto work = [selected, t = *timeline, assets, folder, format = m_format, quality = m_jpegQuality,
                 size = QSize(m_outputWidth, m_outputHeight), nameTemplate = m_template](JobContext& context) {
        ExportOutcome outcome;
        for (qsizetype k = 0; k < selected.size() && !context.isCancelled(); ++k) {
            const ThumbnailFrame& frame = selected[k];
            // A still that fails returns from this inner function only, so the progress below
            // still advances and the next still gets its turn.
            [&] {
                const auto image = TimelineStill::render(t, assets, frame.timeSeconds, size);
                if (!image)
                    return;
                const auto data = StillImageEncoder::encode(*image, encoderKind(format), quality);
                if (!data) {
                    // The first encoding failure is kept; later ones do not overwrite it.
                    if (!outcome.encodeFailure)
                        outcome.encodeFailure = data.error();
                    return;
                }
                // The number follows the position in the selection, not the count written: if the
                // second of three fails, _001 and _003 remain.
                const QString path =
                    QDir(folder).filePath(ThumbnailExport::fileName(nameTemplate, frame.timeSeconds, k + 1, format));
                if (!AtomicFile::write(path, *data))
                    return;
                ++outcome.written;
            }();
            context.setProgress(float(double(k + 1) / double(selected.size())));
        }
        return outcome;
    };
    // An encoding failure is shown even when other stills were written. Stills that failed to
    // render or to be written show only in the count: 3 of 5 written gives a count of 3 and no
    // error, and the message appears when none was.
    m_export.start(std::move(work), [this](const ExportOutcome& outcome) {
        m_exporting = false;
        m_progress = 1;
        m_exportedCount = outcome.written;
        // A format that cannot be written says so rather than blaming the media.
        if (outcome.encodeFailure)
            m_error = *outcome.encodeFailure;
        else if (outcome.written == 0)
            m_error =
                QStringLiteral("No frames could be extracted — verify that the source video files are accessible.");
        Q_EMIT changed();
        Q_EMIT exportFinished();
    });
}

} // namespace oryn
