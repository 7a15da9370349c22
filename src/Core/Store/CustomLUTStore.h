#pragma once

#include "Core/Engine/CustomLUTLattice.h"
#include "Core/Models/Color/LUTFormat.h"
#include "Core/Models/Color/LUTSize.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The LUT creator's state: name, size, format, the four curves, the three global
/// adjustments, the recorded colour spaces, and the export.
///
/// An export computes the lattice and writes the file on a worker (`JobSlot`),
/// with progress and cancel, from a copy of the settings taken when it starts;
/// the write is atomic, so a failed or cancelled export leaves no partial file and
/// keeps any file that was there. Nothing is persisted: each creator starts from
/// the defaults. Main thread only.
class CustomLUTStore : public QObject {
    Q_OBJECT

public:
    explicit CustomLUTStore(QObject* parent = nullptr);
    CustomLUTStore(JobRegistry& registry, QObject* parent = nullptr);
    ~CustomLUTStore() override;

    /// "Linear", "Rec.709", "Rec.2020", "DCI-P3", "sRGB", "LOG C", "S-Log3", "V-Log".
    static const QStringList& colorspaces();
    /// Two points (0, 0) and (1, 1) with new ids, shared by all four channels.
    static QMap<LUTChannel, QList<LUTCurvePoint>> defaultCurves();

    QString lutName() const { return m_name; }
    void setLutName(const QString& name);
    LUTSize lutSize() const { return m_size; }
    void setLutSize(LUTSize size);
    LUTFormat lutFormat() const { return m_format; }
    void setLutFormat(LUTFormat format);
    LUTChannel editingChannel() const { return m_channel; }
    void setEditingChannel(LUTChannel channel);
    const QMap<LUTChannel, QList<LUTCurvePoint>>& curves() const { return m_curves; }
    QString inputColorspace() const { return m_input; }
    void setInputColorspace(const QString& space);
    QString outputColorspace() const { return m_output; }
    void setOutputColorspace(const QString& space);
    double saturationAdjust() const { return m_saturation; }
    void setSaturationAdjust(double value);
    double contrastAdjust() const { return m_contrast; }
    void setContrastAdjust(double value);
    double hueRotate() const { return m_hue; }
    void setHueRotate(double value);
    bool isExporting() const { return m_exporting; }
    QString status() const { return m_status; }
    void setStatus(const QString& status);
    float exportProgress() const;

    /// Appends a point to the channel's curve and keeps the curve sorted by input
    /// (stable: an equal input lands after the earlier point). Stored as given.
    void addPoint(LUTChannel channel, double input, double output);
    void resetCurve(LUTChannel channel);
    /// Curves and the three adjustments back to their defaults.
    void resetAll();

    /// The settings an export would use now.
    CustomLUTRecipe recipe() const;
    /// The proposed file name: the LUT's name, a full stop and the format's extension.
    QString proposedFileName() const;
    /// Writes the LUT to `path` on a worker; ignored while an export runs.
    void exportTo(const QString& path);
    /// Stops a running export; the file is left as it was.
    void cancelExport();
    /// The text the current format writes, for `recipe` (any thread).
    static QByteArray fileText(LUTFormat format, const QString& name, const CustomLUTRecipe& recipe,
                               JobContext* context = nullptr);

Q_SIGNALS:
    void changed();
    void exportFinished(bool succeeded);

private:
    QString m_name = QStringLiteral("My Custom LUT");
    LUTSize m_size = LUTSize::size33;
    LUTFormat m_format = LUTFormat::cube;
    LUTChannel m_channel = LUTChannel::all;
    QMap<LUTChannel, QList<LUTCurvePoint>> m_curves;
    QString m_input = QStringLiteral("Rec.709");
    QString m_output = QStringLiteral("Rec.709");
    bool m_exporting = false;
    QString m_status;
    double m_saturation = 0;
    double m_contrast = 0;
    double m_hue = 0;
    std::unique_ptr<JobSlot<QString>> m_export; ///< the error, empty on success
};

} // namespace oryn
