#pragma once

#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace oryn {

struct Timeline;
struct MediaAsset;

enum class ThumbnailExportMode { everyNSeconds, atMarkers, manual, bestMoments };
enum class ThumbnailExportFormat { jpeg, png, tiff, webp };

namespace ThumbnailExport {
QList<ThumbnailExportMode> allModes();
QList<ThumbnailExportFormat> allFormats();
QString rawValue(ThumbnailExportMode mode);
QString rawValue(ThumbnailExportFormat format);
std::optional<ThumbnailExportMode> modeFromRawValue(const QString& raw);
std::optional<ThumbnailExportFormat> formatFromRawValue(const QString& raw);
/// "jpg" for JPEG and WebP (written as JPEG), "png", "tiff".
QString fileExtension(ThumbnailExportFormat format);
/// A leading "~" (alone or before "/") becomes `home`; a "~" anywhere else stays.
QString expandHome(const QString& path, const QString& home);
/// The stem and number of one exported file, e.g. "thumb_12.50_001.jpg".
QString fileName(const QString& filenameTemplate, double timeSeconds, qsizetype number, ThumbnailExportFormat format);
} // namespace ThumbnailExport

/// One candidate still of the timeline.
struct ThumbnailFrame {
    QString id;
    double timeSeconds = 0;
    QString label;
    double quality = 0.5;
    bool isSelected = true;
    bool operator==(const ThumbnailFrame&) const = default;
};

/// Settings and candidate stills of the thumbnail exporter, and the export that
/// writes the selected ones as image files. Candidates are placed by rule; pixels
/// are read only when exporting, one frame after another off the GUI thread.
class ThumbnailExporterStore : public QObject {
    Q_OBJECT
public:
    /// More candidates than this at once means the interval is too small to be meant.
    static constexpr qsizetype kMaxGeneratedFrames = 100000;

    explicit ThumbnailExporterStore(QObject* parent = nullptr);
    /// Stops a running export after its current frame, without waiting for it.
    ~ThumbnailExporterStore() override;

    ThumbnailExportMode mode() const { return m_mode; }
    void setMode(ThumbnailExportMode mode);
    double intervalSeconds() const { return m_interval; }
    /// Kept within 1…60 in whole seconds; a value that is not a number is ignored.
    void setIntervalSeconds(double seconds);
    ThumbnailExportFormat format() const { return m_format; }
    void setFormat(ThumbnailExportFormat format);
    double jpegQuality() const { return m_jpegQuality; }
    /// Kept within 0.5…1.0.
    void setJpegQuality(double quality);
    int outputWidth() const { return m_outputWidth; }
    int outputHeight() const { return m_outputHeight; }
    const QList<ThumbnailFrame>& frames() const { return m_frames; }
    void setFrameSelected(int index, bool selected);
    void toggleFrame(int index);
    bool isGenerating() const { return m_generating; }
    bool isExporting() const { return m_exporting; }
    double exportProgress() const { return m_progress; }
    const QString& outputDirectory() const { return m_outputDirectory; }
    void setOutputDirectory(const QString& folder);
    const QString& filenameTemplate() const { return m_template; }
    const std::optional<QString>& exportError() const { return m_error; }
    int exportedCount() const { return m_exportedCount; }
    qsizetype selectedCount() const;

    void generateFrames(const std::optional<Timeline>& timeline);
    /// Starts writing the selected frames; the outcome arrives in the fields above
    /// and `exportFinished()`.
    void exportSelected(const std::optional<Timeline>& timeline, const QList<MediaAsset>& mediaAssets);

    /// The home folder "~" stands for; the user's home unless a test sets one.
    void setHomeDirectory(const QString& home) { m_home = home; }

Q_SIGNALS:
    void changed();
    void exportFinished();

private:
    ThumbnailExportMode m_mode = ThumbnailExportMode::bestMoments;
    double m_interval = 10.0;
    ThumbnailExportFormat m_format = ThumbnailExportFormat::jpeg;
    double m_jpegQuality = 0.92;
    int m_outputWidth = 1920;
    int m_outputHeight = 1080;
    QList<ThumbnailFrame> m_frames;
    bool m_generating = false;
    bool m_exporting = false;
    double m_progress = 0;
    QString m_outputDirectory = QStringLiteral("~/Desktop/Thumbnails");
    QString m_template = QStringLiteral("{project}_{time}");
    std::optional<QString> m_error;
    int m_exportedCount = 0;
    QString m_home;
    // Exports run one after another, so two never write the same folder at once; a
    // new export stops the one before it after its current frame.
    /// Stills written, and why the first one that could not be encoded was not.
    struct ExportOutcome {
        int written = 0;
        std::optional<QString> encodeFailure;
    };
    JobSlot<ExportOutcome> m_export{JobRegistry::serial(QStringLiteral("oryn.export.thumbnails"))};
};

} // namespace oryn
