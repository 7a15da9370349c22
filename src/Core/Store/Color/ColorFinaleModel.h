#pragma once

#include "Core/Store/Color/ColorGrade.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

struct Clip;

/// The colour finale's view modes and grading orders; the raw value is the label.
enum class ColorFinaleMode { single, comparison, gallery };
enum class GradingOrder { linearToLog, logToDisplay, custom };
inline constexpr std::array<ColorFinaleMode, 3> kAllColorFinaleModes{
    ColorFinaleMode::single, ColorFinaleMode::comparison, ColorFinaleMode::gallery};
inline constexpr std::array<GradingOrder, 3> kAllGradingOrders{GradingOrder::linearToLog, GradingOrder::logToDisplay,
                                                               GradingOrder::custom};
QString colorFinaleModeName(ColorFinaleMode mode);
std::optional<ColorFinaleMode> colorFinaleModeFromName(const QString& name);
QString gradingOrderName(GradingOrder order);
std::optional<GradingOrder> gradingOrderFromName(const QString& name);

/// The colour finale panel's state: the view mode and grading order, the grade
/// nodes (the selected clip's colour effects), five global adjustments, "Apply to
/// All Clips" and the status line. Main thread only; every change emits `changed`.
class ColorFinaleModel : public QObject {
    Q_OBJECT
public:
    explicit ColorFinaleModel(QObject* parent = nullptr);

    /// The clip's colour effects in stack order, each a node.
    static QList<ColorGrade> nodesOf(const Clip& clip);
    /// Adds the global values to the clip's grade (its dedicated "color_grade",
    /// made when it has none), on the grade's scale and within its range:
    /// exposure × 50, contrast, (saturation − 1) × 100, warmth as temperature,
    /// tint. False when nothing would change.
    bool addGlobals(Clip& clip) const;
    /// All five at their neutral values.
    bool globalsAreNeutral() const;

    ColorFinaleMode mode = ColorFinaleMode::single;
    GradingOrder gradingOrder = GradingOrder::logToDisplay;
    double exposure = 0;
    double contrast = 0;
    double saturation = 1.0;
    double warmth = 0;
    double tint = 0;
    bool applyToAll = false;

    const QList<ColorGrade>& grades() const { return m_grades; }
    void setGrades(const QList<ColorGrade>& grades);
    const QString& status() const { return m_status; }
    void setStatus(const QString& status);
    int activeCount() const;

    /// Flips `isApplied` of the first node of `id`; an unknown id changes nothing.
    void toggleGrade(const QString& id);
    /// "Color finale applied (<active> nodes active)".
    void applyGrade();
    /// Announces a change of one of the plain fields.
    void touch() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    QList<ColorGrade> m_grades;
    QString m_status;
};

} // namespace oryn
