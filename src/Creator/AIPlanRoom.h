#pragma once

#include "Creator/PlanCard.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

class CreatorBriefStore;
struct CreatorBrief;

/// The production plan made from a creator brief: six rule-made cards the user
/// approves or rejects one by one. Suggestions only; nothing here touches the
/// document, and the cards live for the process.
///
/// Main thread only. Every change of the cards (each of the two steps of an
/// approval included) emits cardsChanged().
class AIPlanRoom : public QObject {
    Q_OBJECT

public:
    explicit AIPlanRoom(QObject* parent = nullptr);
    ~AIPlanRoom() override;

    /// The process-wide room, made on first use, or the substitute when one is set.
    static AIPlanRoom& shared();
    /// Substitutes `room` (not owned; it must outlive its use), for tests; nullptr
    /// restores the default one.
    static void setShared(AIPlanRoom* room);

    const QList<PlanCard>& cards() const { return m_cards; }
    void setCards(QList<PlanCard> cards);
    bool isGenerating() const { return m_generating; }

    /// Replaces the plan with six fresh pending cards made from the brief. A length
    /// that is not a finite number counts as 0 seconds; whole seconds are clamped
    /// to the 64-bit range.
    void generateFromBrief(const CreatorBrief& brief);
    /// Marks the first card with the id approved and stamps its approval time; an
    /// unknown id changes nothing.
    void approve(const QString& id);
    /// Marks the first card with the id rejected; an unknown id changes nothing.
    void reject(const QString& id);

    /// Cards counted as approved (approved or applied), and those awaiting review.
    qint64 approvedCount() const;
    qint64 pendingCount() const;

    /// The clock cards are stamped with; the wall clock by default.
    void setClock(std::function<QDateTime()> clock);

    /// The brief a plan is made from: the open project's brief, else the one saved
    /// most recently; none when the store holds neither.
    static std::optional<CreatorBrief> currentBrief(const CreatorBriefStore& briefs, const QString& openProjectID);

Q_SIGNALS:
    void cardsChanged();
    void generatingChanged();

private:
    QDateTime now() const;

    QList<PlanCard> m_cards;
    bool m_generating = false;
    std::function<QDateTime()> m_clock;
};

} // namespace oryn
