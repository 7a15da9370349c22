#pragma once

#include "Core/Models/Captions/SubtitlePreset.h"
#include "Core/Models/Captions/SubtitleStyle.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>
#include <QString>

namespace oryn {

class UserDefaults;

/// The subtitle style editor's model: the style being edited, the five built-in
/// presets (fresh ids for every store) and the presets the user saved, which are
/// kept in user defaults ("oryn.subtitleStyles.userPresets.v1") and so outlive the
/// panel. Choosing a preset copies its style; later edits leave the preset alone.
///
/// Main thread only; `changed` follows every change and nothing else.
class SubtitleStyleStore : public QObject {
    Q_OBJECT
public:
    explicit SubtitleStyleStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~SubtitleStyleStore() override;

    const SubtitleStyle& currentStyle() const { return m_current; }
    void setCurrentStyle(const SubtitleStyle& style);
    /// Built-in presets first, then the saved ones, oldest first.
    QList<SubtitlePreset> presets() const;
    static constexpr qsizetype kBuiltInCount = 5;
    QString previewText() const { return QStringLiteral("The quick brown fox jumps."); }

    /// Saves a copy of the current style under `name`, as typed (any name, repeats too).
    void saveAsPreset(const QString& name);
    /// Copies the preset's style into the current one; false for an unknown id.
    bool choosePreset(const QString& id);

    static const PersistedKey& userPresetsKey();

Q_SIGNALS:
    void changed();

private:
    SubtitleStyle m_current;
    QList<SubtitlePreset> m_builtIn;
    PersistedList<SubtitlePreset> m_saved;
};

} // namespace oryn
