#pragma once

#include <QString>

namespace oryn {

/// What the Apply of a panel whose settings stay in the panel says.
namespace PanelKeptSettings {

/// Names what was kept, that no clip was changed, and why (clips hold none of
/// these settings), so the press never reads as an edit that went missing.
inline QString status(const QString& kept)
{
    return kept + QStringLiteral(" kept in this panel; no clip was changed: clips do not take these settings.");
}

} // namespace PanelKeptSettings

} // namespace oryn
