#pragma once

#include "Core/Models/Workspace/SettingsCategory.h"
#include "Views/Settings/SettingsViewContext.h"

#include <functional>

class QWidget;

namespace oryn {

/// The sections of the settings window, one builder per category. Each builds
/// the section as it is now; `refresh` asks the window to draw it again after a
/// control changed what it shows.
namespace SettingsSections {

using Refresh = std::function<void()>;

QWidget* account(SettingsViewContext& c, const Refresh& refresh, QWidget* parent);
QWidget* performance(SettingsViewContext& c, const Refresh& refresh, QWidget* parent);
QWidget* layout(SettingsViewContext& c, const Refresh& refresh, QWidget* parent);
QWidget* theme(SettingsViewContext& c, const Refresh& refresh, QWidget* parent);
QWidget* ai(SettingsViewContext& c, const Refresh& refresh, QWidget* parent);
QWidget* shortcuts(const SettingsViewContext& c, QWidget* parent);
QWidget* privacy(SettingsViewContext& c, const Refresh& refresh, QWidget* parent);
QWidget* help(SettingsViewContext& c, const Refresh& refresh, QWidget* parent);
QWidget* about(QWidget* parent);

/// The symbol of each category in the sidebar and the detail header.
QString icon(SettingsCategory category);

} // namespace SettingsSections

} // namespace oryn
