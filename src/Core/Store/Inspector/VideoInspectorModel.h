#pragma once

#include "Core/Models/Color/GradeParams.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/ColorBoardMapping.h"
#include "Core/Store/Inspector/ORYNColorCorrectionMode.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QObject>

#include <QSizeF>
#include <memory>

#include <optional>

namespace oryn {

template <class T>
class JobSlot;

/// The video tab's colour state for one inspected clip, and its commits.
///
/// The model is made for one clip and seeded from it once. Every change is sent
/// at once through the grade commit (the seven light values scaled by the mix),
/// so the picture follows a drag live; the commit carries a merge key per control
/// (empty for one-click actions such as a look), and the store folds the changes
/// of one drag or one key-repeat series into one undo step.
///
/// The document can change under the model (undo, redo, another panel). When the
/// clip's stored grade stops matching what the model last sent, the grade values
/// are read again and the mix returns to 100, so the sliders never show a grade
/// the clip does not have and the next commit never brings back an undone one.
///
/// Main thread only.
class VideoInspectorModel : public QObject {
    Q_OBJECT
public:
    static constexpr double kMixLower = 0;
    static constexpr double kMixUpper = 200;

    /// Seeds the values from `clip` (or the defaults without one), and the detected
    /// scene from `autoGrade`, whose values are not shown until applied; seeding
    /// reports nothing.
    VideoInspectorModel(std::optional<Clip> clip, std::optional<GradeParams> autoGrade,
                        VideoInspectorCallbacks callbacks, QObject* parent = nullptr);
    ~VideoInspectorModel() override;

    const std::optional<Clip>& clip() const { return m_clip; }
    const VideoInspectorCallbacks& callbacks() const { return m_callbacks; }
    double value(VideoGradeControl control) const { return m_values[control]; }
    const VideoGradeValues& values() const { return m_values; }
    /// Sets one grade value; a value that is not finite is ignored. A change is
    /// committed. Values outside -100…100 are kept as given.
    void setValue(VideoGradeControl control, double value);

    /// Grade mix in percent, 0…200.
    double gradeMix() const { return m_gradeMix; }
    /// Clamped to 0…200; not-finite values are ignored. A change is committed.
    void setGradeMix(double percent);
    /// Back to 100 and commits, whatever the mix was.
    void resetGradeMix();

    /// Keeps 15 % of temperature and tint (signs kept) and commits.
    void autoWhiteBalance();
    /// Temperature and tint to 0 and commits.
    void resetWhiteBalance();
    /// A look preset: the six light values from the preset and hue 0, committed as
    /// one undo step of its own (scaled by the mix like every commit).
    void applyLook(double exposure, double contrast, double brightness, double highlights, double shadows,
                   double saturation);
    /// The colour wheels' puck offsets in points (width right, height down): shadows,
    /// brightness and highlights follow the wheels' heights, hue the midtones width,
    /// each limited to -100…100; then commits.
    void applyWheels(QSizeF shadows, QSizeF midtones, QSizeF highlights);

    /// The colour board moved: the tab's values follow the pucks (unlimited) and are
    /// committed under the board's key, so a drag is one step; a reset of the board
    /// is a step of its own.
    void applyBoard(ColorBoardTab tab, const ColorBoardPucks& pucks, bool reset);

    /// AI COLOR. Copy holds the six light values; Paste puts them back and commits
    /// as a step of its own; Reset sets them and the white balance to 0 and clears
    /// the scene; an analysed or automatic grade sets the six values and the white
    /// balance (hue and mix stay) and commits as a step of its own.
    bool hasCopiedGrade() const { return m_copied.has_value(); }
    void copyGrade();
    void pasteGrade();
    void resetGrade();
    /// Measures the clip's media at `path` off the main thread, then applies the grade.
    void autoGrade(const std::optional<QString>& path);
    bool isAnalyzing() const { return m_analyzing; }
    /// An analysed grade arrived: applied as described above.
    void applyAnalysedGrade(const GradeParams& grade);
    /// The editor's automatic grade changed: it renames the scene, and grades the
    /// clip only while none of its six light values is set.
    void automaticGradeChanged(const std::optional<GradeParams>& grade);

    ORYNColorCorrectionMode colorCorrectionMode() const { return m_mode; }
    void setColorCorrectionMode(ORYNColorCorrectionMode mode);
    /// Scene name of an adopted automatic grade; empty otherwise.
    const QString& detectedSceneName() const { return m_detectedSceneName; }

    /// What the grade commit sends now: the light values × mix / 100, the white balance as is.
    VideoGradeValues reportedValues() const;
    /// The inspected clip as the document holds it now (call on every document change).
    void clipChanged(const std::optional<Clip>& clip);

Q_SIGNALS:
    /// Any state value changed.
    void changed();

private:
    void seedGrade(const std::optional<Clip>& clip, const std::optional<GradeParams>& autoGrade);
    /// Sends the grade; `mergeKey` names the control (empty: a step of its own).
    void commitColorGrade(const QString& mergeKey);

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    VideoGradeValues m_values;
    double m_gradeMix = 100;
    ORYNColorCorrectionMode m_mode = ORYNColorCorrectionMode::wheels;
    QString m_detectedSceneName;
    /// The clip's stored grade as last seen or sent.
    VideoGradeValues m_documentValues;
    std::optional<std::array<double, 6>> m_copied;
    bool m_analyzing = false;
    std::unique_ptr<JobSlot<GradeParams>> m_analysis;
};

} // namespace oryn
