#pragma once

#include "Core/Models/Color/ColorSwatch.h"
#include "Core/Models/Color/PaletteSampleMode.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The palette extractor panel's state: the palette, its settings and the
/// selected swatch. A run samples the clip's range and clusters the pixels on a
/// worker of the job registry (see `PaletteExtraction`); the palette comes back on
/// the GUI thread. A clip whose pictures cannot be read gets no palette but
/// `failureMessage()`. A newer run or `cancel()` drops a running one.
class ColorPaletteStore : public QObject {
    Q_OBJECT
public:
    explicit ColorPaletteStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~ColorPaletteStore() override;

    const QList<ColorSwatch>& palette() const { return m_palette; }
    bool isExtracting() const { return m_isExtracting; }
    const std::optional<QString>& failureMessage() const { return m_failure; }
    int swatchCount() const { return m_swatchCount; }
    void setSwatchCount(int count);
    PaletteSampleMode sampleMode() const { return m_mode; }
    void setSampleMode(PaletteSampleMode mode);
    const std::optional<QString>& selectedSwatchID() const { return m_selected; }
    void select(const QString& swatchID);

    QString exportHex() const;
    QString exportCSS() const;
    QString exportASE() const;

    void extract(const std::optional<ClipAnalysisSource>& source);
    void cancel();

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<std::expected<QList<ColorSwatch>, QString>>> m_slot;
    QList<ColorSwatch> m_palette;
    bool m_isExtracting = false;
    std::optional<QString> m_failure;
    int m_swatchCount = 6;
    PaletteSampleMode m_mode = PaletteSampleMode::keyframes;
    std::optional<QString> m_selected;
};

} // namespace oryn
