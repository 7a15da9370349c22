#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QObject>

#include <array>
#include <optional>

namespace oryn {

/// The video tab's KEN BURNS section for one inspected clip: a switch, six presets
/// and the start and end framings (zoom 80…200 %, offsets -50…50).
///
/// Every change is reported at once; a slider's reports carry its merge key, so a
/// drag is one undo step. A preset reports its values itself and then once more for
/// each framing value it changed, as each slider does when its value moves; the
/// repeats change nothing in the document. Switching off reports "off" and keeps
/// the values for switching on again.
///
/// Main thread only.
class VideoKenBurnsModel : public QObject {
    Q_OBJECT
public:
    enum class Field { startScale, endScale, startX, startY, endX, endY };
    struct Preset {
        const char* name;
        std::array<double, 6> values;
    };
    static const std::array<Preset, 6>& presets();
    /// The field's range: 80…200 for the zooms, -50…50 for the offsets.
    static std::pair<double, double> range(Field field);

    VideoKenBurnsModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    double value(Field field) const { return m_values[static_cast<size_t>(field)]; }
    const std::array<double, 6>& values() const { return m_values; }
    /// Limited to the field's range; a value that is not finite is ignored.
    void setValue(Field field, double value);
    void applyPreset(size_t index);
    void clipChanged(const std::optional<Clip>& clip);

Q_SIGNALS:
    void changed();

private:
    void seed();
    void commit(const QString& mergeKey);

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    bool m_enabled = false;
    std::array<double, 6> m_values{100, 115, 0, 0, 0, 0};
};

} // namespace oryn
