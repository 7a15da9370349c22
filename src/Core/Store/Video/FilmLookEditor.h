#pragma once

#include "Core/Models/Color/FilmLookSettings.h"

#include <QObject>

#include <functional>

namespace oryn {

/// The film grain panel's bound look: the value the panel shows and edits, handed
/// whole to `onCommit` after every change (never when the panel opens). A change
/// of the stock writes that stock's values too, before the one commit.
class FilmLookEditor : public QObject {
    Q_OBJECT
public:
    using Commit = std::function<void(const FilmLookSettings&)>;

    explicit FilmLookEditor(FilmLookSettings settings = {}, Commit onCommit = {}, QObject* parent = nullptr);

    const FilmLookSettings& settings() const { return m_settings; }
    /// Takes `settings`; when its stock differs from the current one, the stock's
    /// values are written over it. Commits once when the result differs.
    void setSettings(FilmLookSettings settings);
    /// The value after an undo, a redo or another clip: shown, not committed.
    void show(const FilmLookSettings& settings);

Q_SIGNALS:
    void changed();

private:
    FilmLookSettings m_settings;
    Commit m_onCommit;
};

} // namespace oryn
