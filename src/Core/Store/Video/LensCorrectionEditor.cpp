#include "Core/Store/Video/LensCorrectionEditor.h"

#include "Core/Store/Video/LensCorrectionStore.h"

namespace oryn {

LensCorrectionEditor::LensCorrectionEditor(LensCorrectionSettings settings, Commit onCommit, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_onCommit(std::move(onCommit))
    , m_lensStore(new LensCorrectionStore(this))
{
    // The panel's store starts from the bound settings when the panel is shown.
    m_lensStore->setSettings(settings);
}

LensCorrectionEditor::~LensCorrectionEditor() = default;

void LensCorrectionEditor::setSettings(const LensCorrectionSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
    if (m_onCommit)
        m_onCommit(m_settings);
}

void LensCorrectionEditor::show(const LensCorrectionSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

void LensCorrectionEditor::applyChosenProfile()
{
    // The store starts from what the panel shows now, so the switch, the shears,
    // scale to fit and the chosen profile keep their values (a store left at the
    // opening value would bring those back).
    m_lensStore->setSettings(m_settings);
    m_lensStore->applyProfile(m_settings.lensProfile);
    setSettings(m_lensStore->settings());
}

} // namespace oryn
