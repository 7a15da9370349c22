#pragma once

#include "Core/Engine/Audio/Effects/EffectsRackSettings.h"

#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;

/// The effects rack panel's state: the catalogue of fifteen effects with its
/// category and name filters, and the rack being built, with its entries' on/off
/// states, one selected entry, the output level and "Bypass All".
///
/// Bound to a clip, it opens on the clip's stored "audio_effects_rack" record (an
/// empty rack when it has none; a record that does not read leaves the effect
/// alone, starts empty and says so in `status`). `apply` writes the rack to the
/// clip as the undo step "Audio Effects Rack", which the mix plays (see
/// EffectsRackProcessor), and reports "Audio rack applied (N active)". Lives on the
/// GUI thread.
class AudioEffectsRackModel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kUndoName = "Audio Effects Rack";

    /// A model for no clip: Apply then says that a clip is needed.
    explicit AudioEffectsRackModel(QObject* parent = nullptr);
    AudioEffectsRackModel(EditorStore& store, QString clipID, QObject* parent = nullptr);

    AudioEffectCategory category() const { return m_category; }
    const QString& search() const { return m_search; }
    const QList<AudioEffect>& rackEffects() const { return m_rack.effects; }
    const std::optional<QString>& selectedEffect() const { return m_selected; }
    const QString& status() const { return m_status; }
    double outputLevel() const { return m_rack.outputLevel; }
    bool masterBypass() const { return m_rack.masterBypass; }
    const EffectsRackSettings& rack() const { return m_rack; }
    const QString& clipID() const { return m_clipID; }
    int activeCount() const;

    /// The catalogue entries that pass the category and the (untrimmed,
    /// case-insensitive) name filter, in catalogue order.
    QList<AudioEffect> visibleCatalog() const;

    void setCategory(AudioEffectCategory category);
    void setSearch(const QString& search);
    /// Appends an entry made from the catalogue entry (a fresh id, on); "Added: <name>".
    void addEffect(const AudioEffect& catalogueEntry);
    /// Removes the entries with `id`; clears the selection when it was one of them.
    void removeEffect(const QString& id);
    void toggleEffect(const QString& id);
    /// Selects a rack entry (none, or an id that is not in the rack, clears it).
    void selectEffect(const std::optional<QString>& id);
    /// Held to -12 … +12 dB; a value that is not a number changes nothing.
    void setOutputLevel(double dB);
    void setMasterBypass(bool bypass);
    /// Writes the rack to the clip as one step and reports the count of entries on.
    void apply();

Q_SIGNALS:
    void changed();

private:
    EditorStore* m_store = nullptr;
    QString m_clipID;
    AudioEffectCategory m_category = AudioEffectCategory::all;
    QString m_search;
    EffectsRackSettings m_rack;
    std::optional<QString> m_selected;
    QString m_status;
};

} // namespace oryn
