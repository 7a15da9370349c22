#pragma once

#include "Core/Models/Video/LensCorrectionSettings.h"

#include <QObject>

#include <functional>

namespace oryn {

class LensCorrectionStore;

/// The lens correction panel's bound settings: what its controls edit, handed
/// whole to `onCommit` after every change that leaves a different value (never
/// when the panel opens). Apply fills the panel's own `LensCorrectionStore` from
/// the chosen profile and takes its settings as one change.
class LensCorrectionEditor : public QObject {
    Q_OBJECT
public:
    using Commit = std::function<void(const LensCorrectionSettings&)>;

    explicit LensCorrectionEditor(LensCorrectionSettings settings = {}, Commit onCommit = {},
                                  QObject* parent = nullptr);
    ~LensCorrectionEditor() override;

    const LensCorrectionSettings& settings() const { return m_settings; }
    void setSettings(const LensCorrectionSettings& settings);
    /// The value after an undo, a redo or another clip: shown, not committed.
    void show(const LensCorrectionSettings& settings);
    /// The "Apply" button: the chosen profile's values through the panel's store.
    void applyChosenProfile();
    const LensCorrectionStore& lensStore() const { return *m_lensStore; }

Q_SIGNALS:
    void changed();

private:
    LensCorrectionSettings m_settings;
    Commit m_onCommit;
    LensCorrectionStore* m_lensStore;
};

} // namespace oryn
