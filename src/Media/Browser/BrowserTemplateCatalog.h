#pragma once

#include "Core/Models/Workspace/DeclaredResult.h"
#include "Media/Browser/ORYNBrowserTemplate.h"

#include <QList>
#include <QStringList>

namespace oryn {

/// One tile of the browser's built-in templates: the kind the browser gives it,
/// its name, and what adding it to the timeline gives.
struct BrowserTemplateTile {
    ORYNBrowserTemplateKind kind = ORYNBrowserTemplateKind::title;
    QString name;
    DeclaredResult result;
};

/// The fixed name lists of the browser's built-in templates, each in tile order,
/// every name declared with what its tile adds: a title, the transition or
/// generator the picture path draws for it, a picture effect over the clips below,
/// a placeholder that draws and plays nothing, or a refusal with its reason. The
/// transitions list is also how the editor tells a generator template that is a
/// transition.
struct BrowserTemplateCatalog {
    static const QStringList& titles();
    static const QStringList& soundEffects();
    static const QStringList& musicBeds();
    static const QStringList& transitions();
    static const QStringList& generators();
    static const QStringList& plugins();
    static const QStringList& generative();

    /// Every tile of the seven lists, in list and tile order.
    static const QList<BrowserTemplateTile>& tiles();
    /// What a template of that kind and name adds: its tile's declaration, or for a
    /// name no tile has (a dropped identifier) a title for a title, a placeholder
    /// for a sound, and a refusal for a generator.
    static DeclaredResult resultOf(ORYNBrowserTemplateKind kind, const QString& name);
};

} // namespace oryn
