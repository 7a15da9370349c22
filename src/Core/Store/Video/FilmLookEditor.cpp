/*
 * Holds the film look being edited and passes each edit that changes it to the commit callback,
 * while show() only updates and signals.
 */
#include "Core/Store/Video/FilmLookEditor.h"

namespace oryn {

FilmLookEditor::FilmLookEditor(FilmLookSettings settings, Commit onCommit, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_onCommit(std::move(onCommit))
{
}

void FilmLookEditor::setSettings(FilmLookSettings settings)
{
    // The preset goes in before the comparison, so stock and values arrive as one change and one
    // commit.
    if (settings.filmBase != m_settings.filmBase)
        settings.applyPreset(settings.filmBase);
    if (settings == m_settings)
        return;
    m_settings = std::move(settings);
    Q_EMIT changed();
    if (m_onCommit)
        m_onCommit(m_settings);
}

void FilmLookEditor::show(const FilmLookSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

} // namespace oryn
