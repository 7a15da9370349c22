#pragma once

#include "AI/Pacing/PacingGrade.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace oryn {

struct PerceptionGraph;
struct Timeline;
template <class T>
class JobSlot;

/// The pacing grader panel's store: the creator style to grade against and the last
/// grade. An analysis clears the results, grades on a worker (a long timeline never
/// holds up the GUI thread) and publishes the grade; a newer analysis wins. The
/// target of a grade is the one chosen when it started. Main thread.
class PacingGraderStore : public QObject {
    Q_OBJECT

public:
    explicit PacingGraderStore(QObject* parent = nullptr);
    ~PacingGraderStore() override;

    /// The creator styles and their target cuts per minute, in the table's order.
    static const QList<std::pair<QString, double>>& profileTargets();
    /// The target for a style name; 6.0 for a name the table lacks.
    static double targetFor(const QString& profile);

    const QString& selectedProfile() const { return m_profile; }
    /// Changes only the choice: the target moves at the next analysis.
    void setSelectedProfile(const QString& profile);

    bool isAnalyzing() const { return m_analyzing; }
    const PacingGrade& grade() const { return m_grade; }

    void analyze(const std::optional<Timeline>& timeline, const std::optional<PerceptionGraph>& graph);

Q_SIGNALS:
    void changed();

private:
    QString m_profile = QStringLiteral("Clean Tech Review");
    bool m_analyzing = false;
    PacingGrade m_grade;
    std::unique_ptr<JobSlot<PacingGrade>> m_job;
};

} // namespace oryn
