#pragma once

#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

class EditorStore;
class MixMeterTaps;

/// The compressor panel's state: the record being edited, bound to one clip, and
/// the clip's gain reduction in the playing mix.
///
/// It opens on the clip's stored "compressor" effect (the defaults when it has
/// none). Every change is heard at once: the record's fields are written as the
/// effect's parameters in the undo step "Compressor / Dynamics", a slider drag
/// folded into one step under its `mergeKey`. `gainReductionDB` reads the clip's
/// effects as the mix that plays applies them; it is 0 while the clip is not
/// playing. Lives on the GUI thread.
class CompressorStore : public QObject {
    Q_OBJECT
public:
    static constexpr EffectType kEffectType = EffectTypeName::compressor;

    explicit CompressorStore(QObject* parent = nullptr);
    /// `taps`: where the playing mix reports (the editor's by default).
    CompressorStore(EditorStore& store, QString clipID, std::shared_ptr<MixMeterTaps> taps = {},
                    QObject* parent = nullptr);
    ~CompressorStore() override;

    const CompressorSettings& settings() const { return m_settings; }
    /// Takes `settings`; a non-finite number keeps its old value.
    void setSettings(const CompressorSettings& settings, const QString& mergeKey = {});
    const QString& clipID() const { return m_clipID; }
    float gainReductionDB() const;

Q_SIGNALS:
    void changed();

private:
    EditorStore* m_store = nullptr;
    QString m_clipID;
    std::shared_ptr<MixMeterTaps> m_taps;
    CompressorSettings m_settings;
};

} // namespace oryn
