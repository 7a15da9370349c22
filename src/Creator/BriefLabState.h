#pragma once

#include "Creator/BriefTargetRange.h"
#include "Creator/CreatorBrief.h"

#include <QList>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

class CreatorBriefStore;

/// One row of the Brief Lab's preview: a short label and the value shown.
struct BriefPreviewLine {
    QString label;
    QString value;
    bool operator==(const BriefPreviewLine&) const = default;
};

/// What the Brief Lab sheet holds while a creator writes a brief in three steps
/// (1 "Idea", 2 "Details", 3 "Preview"): the step and the brief being edited.
/// Nothing is read from or written to the brief store before save().
class BriefLabState {
public:
    static constexpr int kLastStep = 3;

    /// Starts at step 1 from `initial`, or from newBrief() without one.
    explicit BriefLabState(std::optional<CreatorBrief> initial = std::nullopt);

    /// A brief as a new sheet starts it: educate, YouTube long form, casual, 600 s,
    /// talking head, clean, medium paced, English, every text empty.
    static CreatorBrief newBrief();

    int step() const { return m_step; }
    /// "Idea", "Details" or "Preview".
    QString stepCaption() const;
    bool canGoBack() const { return m_step > 1; }
    /// Back never goes below step 1; next never past the last step.
    void back();
    void next();

    const CreatorBrief& brief() const { return m_brief; }
    CreatorBrief& brief() { return m_brief; }

    /// The duration slider's range for the brief's platform: 0.6 × the target's
    /// start to 1.4 × its end.
    BriefTargetRange durationRange() const;
    /// Sets the duration to the recommendation for the brief's platform and
    /// content type, exactly as recommended.
    void recommend();

    /// Whole seconds, truncated, and "s" ("600s", "16s"); "—" for a length that is
    /// not finite or does not fit a 64-bit count.
    static QString durationLabel(double seconds);
    /// The eleven rows of the preview, in order; empty texts read "—".
    QList<BriefPreviewLine> previewLines() const;

    /// Stores the brief under `projectID` (the store adds the "Brief saved"
    /// activity entry); the reason when it could not be written.
    std::expected<void, QString> save(CreatorBriefStore& store, const QString& projectID) const;

private:
    int m_step = 1;
    CreatorBrief m_brief;
};

} // namespace oryn
