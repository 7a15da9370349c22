#pragma once

#include "Core/Models/Effects/EffectBrowserAction.h"
#include "Core/Models/Effects/EffectEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// The effects browser's fixed catalogue of 54 rows (25 video effects, 12 audio
/// effects, 10 transitions, 7 generators, each tab's rows together and each
/// category's rows together), how the browser narrows it, and what each row does
/// when applied.
///
/// A row is applied through the engine that draws it: a video row adds the effect
/// type its picture node is registered under, an audio row the sound treatment of
/// the mix, a transition row sets the clip's out transition to the id the
/// transition kernels draw, a generator row inserts the generators panel's clip. A row
/// whose effect is made in a panel of its own (a LUT file to pick, a target to
/// track, masks to shape, or settings that panel keeps without drawing) opens
/// that panel and says in a sentence what it does. A row whose engine is missing
/// from the build has no action and is shown disabled.
namespace EffectsBrowserCatalogue {

const QList<EffectEntry>& catalog();
/// "All", then the categories of the tab's rows in catalogue order, each once.
QStringList categories(EffectBrowserTab tab);
/// The tab's rows of the category ("All": every category) whose name, or else
/// category, holds `search` ignoring case; the text as typed, never trimmed.
QList<EffectEntry> filtered(EffectBrowserTab tab, const QString& category, const QString& search);

std::optional<EffectEntry> entry(const QString& id);
/// What applying the row does, when its engine draws it or its panel makes it; none otherwise.
std::optional<EffectBrowserAction> action(const QString& id);
bool isDrawn(const QString& id);

} // namespace EffectsBrowserCatalogue

} // namespace oryn
