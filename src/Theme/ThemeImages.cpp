#include "Theme/ThemeImages.h"

#include <QtCore/qresource.h>

// The images are compiled into this static library; its resource initialiser is
// reached only through a call, or the linker would leave it out.
static void initThemeImages()
{
    Q_INIT_RESOURCE(ThemeImages);
}

namespace oryn::ThemeImages {

QString checkMark()
{
    static const bool loaded = [] {
        initThemeImages();
        return true;
    }();
    (void)loaded;
    return QStringLiteral(":/oryn/check.svg");
}

} // namespace oryn::ThemeImages
