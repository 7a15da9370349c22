#pragma once

#include "Core/Engine/Timeline/TimelineCommand.h"
#include "Core/Models/Timeline/Timeline.h"

namespace oryn {

/// The one implementation of TimelineCommand: it holds the timeline before and
/// after the edit. Execute puts `after` in place, undo puts `before` back, both
/// whole, whatever the given timeline held. Timeline lists share their storage
/// between copies, so `before` costs nothing and `after` only the lists the edit
/// touched.
///
/// The named commands derive from it and only compute `after` in their
/// constructor; callers that build their own before/after pair (a grouped store
/// transaction, an AI edit) use this class directly.
///
/// An `after` that holds a value that is not a finite number (NaN or an
/// infinity from a typed field, a slider or a script) is refused: `after`
/// becomes `before` and refusal() says which value it was.
class TimelineSnapshotCommand : public TimelineCommand {
public:
    TimelineSnapshotCommand(QString name, Timeline before, Timeline after, bool isAIGenerated);

    QUuid id() const override { return m_id; }
    QString name() const override { return m_name; }
    bool isAIGenerated() const override { return m_isAIGenerated; }
    std::optional<QString> refusal() const override { return m_refusal; }

    const Timeline& before() const { return m_before; }
    const Timeline& after() const { return m_after; }

    bool childrenFollowFrom(const Timeline& current) const override;
    std::shared_ptr<const TimelineDerivation> derivation() const override { return m_derivation; }

    void execute(Timeline& timeline) const override;
    void undo(Timeline& timeline) const override;

protected:
    /// What the edit that made `after` took from outside the timeline.
    enum class Inputs {
        /// Any values: `after` is looked through for a number that is not finite.
        anyValues,
        /// Clip ids, frames and modes only, with `after` made of `before`'s own
        /// clips moved, cut short or taken out: frames are integers, so it holds
        /// no number that is not finite unless `before` does, and is not looked
        /// through for one.
        framesAndIds,
    };
    TimelineSnapshotCommand(QString name, Timeline before, Timeline after, bool isAIGenerated, Inputs inputs);

    /// For commands whose `after` comes out of an engine edit that ends by
    /// letting the children follow their parents from `before`.
    void markChildrenFollowed() { m_childrenFollowed = true; }
    /// For commands whose engine edit noted how it built `after`.
    void setDerivation(TimelineDerivation derivation);

private:
    QUuid m_id;
    QString m_name;
    bool m_isAIGenerated = false;
    Timeline m_before;
    Timeline m_after;
    std::optional<QString> m_refusal;
    bool m_childrenFollowed = false;
    std::shared_ptr<const TimelineDerivation> m_derivation;
};

} // namespace oryn
