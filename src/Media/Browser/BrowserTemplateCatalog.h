#pragma once

#include <QStringList>

namespace oryn {

/// The fixed name lists of the browser's built-in templates, each in tile order.
/// The transitions list is also how the editor tells a generator template that is
/// a transition.
struct BrowserTemplateCatalog {
    static const QStringList& titles();
    static const QStringList& soundEffects();
    static const QStringList& musicBeds();
    static const QStringList& transitions();
    static const QStringList& generators();
    static const QStringList& plugins();
    static const QStringList& generative();
};

} // namespace oryn
