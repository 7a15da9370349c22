#pragma once

#include "Creator/BriefTargetRange.h"
#include "Creator/CreatorBrief.h"
#include "Creator/DurationMode.h"

#include <QObject>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

class CreatorBriefStore;

/// The duration finalizer's state over the brief stored under one key (the current
/// timeline's id): the platform's target range, the recommended length, a custom
/// length, and writing the chosen one back into the brief. Without a brief the
/// range is 15 s to 10 min and the recommendation 60 s, and nothing can be applied.
///
/// Main thread only; changed() follows every change, the brief store's included.
class DurationFinalizerModel : public QObject {
    Q_OBJECT

public:
    DurationFinalizerModel(CreatorBriefStore& briefs, QString projectID, QObject* parent = nullptr);

    const QString& projectID() const { return m_projectID; }
    std::optional<CreatorBrief> brief() const;

    DurationMode mode() const { return m_mode; }
    void setMode(DurationMode mode);
    double userSetSeconds() const { return m_userSetSeconds; }
    void setUserSetSeconds(double seconds);
    /// True after an apply, until the mode or the custom length changes.
    bool applied() const { return m_applied; }

    BriefTargetRange range() const;
    /// Half the range's start to one and a half times its end.
    BriefTargetRange sliderBounds() const;
    double recommendedSeconds() const;
    double resolvedSeconds() const;
    bool isWithinRange() const;
    /// "15s – 1m".
    QString rangeLabel() const;

    /// The panel came on screen: the custom length starts at the brief's (when
    /// above 0), else at the recommendation.
    void appear();
    /// Stores the resolved length in the brief ("Brief saved" in the activity log).
    /// The reason when there is no brief or it could not be saved; then nothing
    /// counts as applied.
    std::expected<void, QString> apply();

Q_SIGNALS:
    void changed();

private:
    CreatorBriefStore& m_briefs;
    QString m_projectID;
    DurationMode m_mode = DurationMode::aiRecommended;
    double m_userSetSeconds = 60;
    bool m_applied = false;
};

} // namespace oryn
