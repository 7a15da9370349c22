/*
 * Gathers operations and warnings in two separate lists while planning steps run, then hands them
 * over. Steps append through the add methods and warn(), may look at what is there so far through
 * the const accessors, and the owner takes both lists once at the end.
 */
#pragma once

#include "Core/Models/AI/AIEditOperation.h"

#include <QList>
#include <QString>

namespace oryn {

/// The operations and warnings of a plan under construction, shared by the local
/// planner's steps. Every operation it adds gets a fresh id.
class AIPlanBuilder {
public:
    void addAudioClean(const QString& clipID, double denoiseAmount, double loudnessTargetLUFS);
    void addEffect(const QString& clipID, EffectType effectType, QMap<QString, CodableValue> parameters);
    void addMarker(qint64 frame, const QString& name, const QString& note);
    void addCaption(const QString& text, qint64 startFrame, qint64 durationFrames);
    void addReframe(const QString& clipID, const QString& aspectRatio);
    void addColorMatch(const QString& sourceClipID, QList<QString> targetClipIDs);
    void addTitle(const QString& text, qint64 startFrame, qint64 durationFrames, const QString& style);
    void addTransition(const QString& fromClipID, const QString& toClipID, const QString& type, qint64 durationFrames);
    void addExportCheck(const QString& targetPreset, QList<QString> requiredFixes);
    // Warnings are kept apart from the operations and are not checked for duplicates, so the same
    // text added twice appears twice.
    void warn(const QString& warning) { m_warnings.append(warning); }

    const QList<AIEditOperation>& operations() const { return m_operations; }
    const QList<QString>& warnings() const { return m_warnings; }
    // Moves the list out instead of copying it. Call it after the last step: addAudioClean finds
    // an earlier clean-up only among operations the builder still holds.
    QList<AIEditOperation> takeOperations() { return std::move(m_operations); }
    QList<QString> takeWarnings() { return std::move(m_warnings); }

private:
    QList<AIEditOperation> m_operations;
    QList<QString> m_warnings;
};

} // namespace oryn
