#pragma once

#include "Core/Models/Color/ColorMatchAnalysis.h"
#include "Core/Models/Color/ColorMatchReference.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QObject>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The colour match panel's state: the reference, the last analysis or its
/// message, the strength and the three match options.
///
/// An analysis measures a frame a tenth into the selected clip's range and one of
/// the reference (see `ColorMatchMeasure`) on a worker of the job registry; the
/// result comes back on the GUI thread. A newer analysis or `cancel()` drops a
/// running one. A reference of a kind the image reader cannot take is refused
/// when it is chosen, with a message.
class ColorMatchStore : public QObject {
    Q_OBJECT
public:
    explicit ColorMatchStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~ColorMatchStore() override;

    const ColorMatchReference& reference() const { return m_reference; }
    void setReference(const ColorMatchReference& reference);
    const std::optional<ColorMatchAnalysis>& analysis() const { return m_analysis; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    const std::optional<QString>& errorMessage() const { return m_error; }
    double strength() const { return m_strength; }
    void setStrength(double strength);
    bool matchLuma() const { return m_luma; }
    bool matchColor() const { return m_color; }
    bool matchSaturation() const { return m_saturation; }
    void setMatches(bool luma, bool color, bool saturation);

    /// The analysis scaled by the strength and options; none without an analysis.
    std::optional<ColorMatchAnalysis> effectiveAnalysis() const;

    void analyze(const std::optional<ClipAnalysisSource>& source);
    void cancel();

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<std::expected<ColorMatchAnalysis, QString>>> m_slot;
    ColorMatchReference m_reference;
    std::optional<ColorMatchAnalysis> m_analysis;
    bool m_isAnalyzing = false;
    std::optional<QString> m_error;
    double m_strength = 1.0;
    bool m_luma = true;
    bool m_color = true;
    bool m_saturation = true;
};

} // namespace oryn
