#pragma once

#include "Export/AdvancedExportConfig.h"

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

namespace oryn {

/// The settings the advanced export panel edits: the record, the three built-in
/// presets, the chosen preset's name ("Custom" until one is applied), the output
/// file name as typed, a file-size estimate, and the state of a running export.
/// Lives with its panel; nothing is persisted. Main thread only; changed() fires
/// once per change that altered something.
class AdvancedExportStore : public QObject {
    Q_OBJECT
public:
    using Preset = std::pair<QString, AdvancedExportConfig>;

    explicit AdvancedExportStore(QObject* parent = nullptr);

    const AdvancedExportConfig& config() const { return m_config; }
    void setConfig(const AdvancedExportConfig& config);
    const QList<Preset>& presets() const { return m_presets; }
    const QString& selectedPresetName() const { return m_selectedPresetName; }
    double estimatedFileSizeMB() const { return m_estimatedFileSizeMB; }
    const QString& outputFileName() const { return m_outputFileName; }
    void setOutputFileName(const QString& name);
    bool isExporting() const { return m_isExporting; }
    double exportProgress() const { return m_exportProgress; }
    /// A render of these settings started (true) or ended (false); the progress
    /// goes back to 0 when it starts.
    void setExporting(bool exporting);
    void setExportProgress(double fraction);

    /// Replaces the presets with "Web H.264", "ProRes 422 Edit" and "AV1 Streaming".
    void buildPresets();
    /// d × (video Mbit/s + audio kbit/s ÷ 1000) × 0.125, with d at least 1 s (a
    /// duration that is not a number counts as 1 s).
    void updateEstimate(double durationSeconds);
    /// Loads the preset of exactly that name, records it and recomputes the
    /// estimate; an unknown name changes nothing.
    void applyPreset(const QString& name, double durationSeconds);
    /// "~N MB" below 1000 MB, else "~N.N GB" (÷ 1024).
    QString estimatedLabel() const;

    /// The third preset's name: it says "(Coming Soon)" only while no AV1 encoder exists here.
    static QString av1PresetName();

Q_SIGNALS:
    void changed();

private:
    AdvancedExportConfig m_config;
    QList<Preset> m_presets;
    QString m_selectedPresetName = QStringLiteral("Custom");
    double m_estimatedFileSizeMB = 0;
    QString m_outputFileName;
    bool m_isExporting = false;
    double m_exportProgress = 0;
};

} // namespace oryn
