#pragma once

#include "Core/Engine/Audio/Effects/AudioCreativeEffectSettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace oryn {

/// The creative audio panel's chain: the entries the user built, in order, and the
/// palette's category filter. Nothing is saved: each panel starts from an empty
/// chain and "All". The enabled part of the chain is what Apply hands on; the
/// editor stores each entry on the selected clip as an "audio_creative_<name>"
/// effect, which the mix plays. Lives on the GUI thread.
class AudioCreativeStore : public QObject {
    Q_OBJECT
public:
    explicit AudioCreativeStore(QObject* parent = nullptr);

    const QList<AudioCreativeEffectSettings>& appliedEffects() const { return m_applied; }
    const QString& selectedCategory() const { return m_category; }
    /// "All", "Time/Pitch", "Distortion", "Character".
    static const QStringList& categories();

    /// All ten effects for "All" (exactly), else those of the category, in case order.
    QList<AudioCreativeEffect> filteredEffects() const;
    /// Appends a new entry for `effect` (intensity 0.7, rate 1, on, its default params).
    void addEffect(AudioCreativeEffect effect);
    void setSelectedCategory(const QString& category);
    /// Removes the entry with `id`; nothing when no entry has it.
    void remove(const QString& id);
    /// Moves the entries at `positions` before the entry that stood at `destination`
    /// (positions in the chain as it was; its length means the end), keeping their order.
    void move(const QList<int>& positions, int destination);
    void clear();
    void setEnabled(const QString& id, bool enabled);
    /// Held to 0 … 1; a value that is not a number changes nothing.
    void setIntensity(const QString& id, double intensity);
    /// The entries that are on, in chain order, unchanged.
    QList<AudioCreativeEffectSettings> enabledPart() const;

Q_SIGNALS:
    void changed();

private:
    QList<AudioCreativeEffectSettings> m_applied;
    QString m_category = QStringLiteral("All");
};

} // namespace oryn
