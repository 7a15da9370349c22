#pragma once

#include "Core/Models/AI/AIEditOperation.h"

#include <QList>
#include <QSet>
#include <QString>

namespace oryn {

/// What one row of the draft review shows of an operation: its symbol, the
/// one-line detail and the short effect token.
struct AIOpRowText {
    QString icon;
    QString label;
    QString diff;
    bool operator==(const AIOpRowText&) const = default;
};

/// The review of one pending AI draft, operation by operation: which operations
/// the user skipped, how many are still accepted, and what each decision reports
/// to the style profiler: the kinds of the accepted operations, or on a rejection
/// the kinds of every operation in the draft. Skipping one operation skips every operation that
/// shares its id. The plan itself is never changed.
class AIDraftReviewModel {
public:
    explicit AIDraftReviewModel(QList<AIEditOperation> operations = {});

    const QList<AIEditOperation>& operations() const { return m_operations; }
    const QSet<QString>& skipped() const { return m_skipped; }
    bool isSkipped(const AIEditOperation& operation) const { return m_skipped.contains(operation.id()); }
    /// Skips the id, or restores it when it is skipped.
    void toggleSkip(const QString& id);

    /// Operations whose id is not skipped.
    qsizetype acceptedCount() const;
    /// The operations to apply: the accepted ones, in plan order.
    QList<AIEditOperation> acceptedOperations() const;
    /// One tag per accepted operation, in plan order, for the profiler.
    QStringList acceptedTags() const;
    /// One tag per operation of the plan, skipped ones included, in plan order:
    /// what a rejection of the whole draft turns down.
    QStringList rejectedTags() const;

    /// "plan · N ops · 1 undo step".
    QString headerText() const;
    /// "K ops accepted" and "Apply K →".
    QString counterText() const;
    QString applyTitle() const;

    /// The kind's name ("trim", "addCaption", …).
    static QString tag(const AIEditOperation& operation);
    static AIOpRowText rowText(const AIEditOperation& operation);
    /// The first `count` user-perceived characters of `text`, never cutting one.
    static QString firstGraphemes(const QString& text, qsizetype count);

private:
    QList<AIEditOperation> m_operations;
    QSet<QString> m_skipped;
};

} // namespace oryn
