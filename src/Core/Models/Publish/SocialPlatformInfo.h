#pragma once

#include "Core/Models/Export/SocialPlatform.h"
#include "Core/Models/Publish/QueueExportPreset.h"

#include <QList>
#include <QString>

namespace oryn {

/// What the publishing queue shows and chooses for each platform.
namespace SocialPlatformInfo {

/// Every platform, in the picker's order.
QList<SocialPlatform> all();
/// "YouTube", "YouTube Shorts", "X / Twitter", …
QString displayName(SocialPlatform platform);
/// The symbol name of its icon.
QString icon(SocialPlatform platform);
/// The name of its standard colour ("red", "pink", …).
QString colorName(SocialPlatform platform);
QueueExportPreset defaultPreset(SocialPlatform platform);
/// "16:9", "9:16", "16:9 or 1:1" or "Any".
QString aspectHint(SocialPlatform platform);
/// The longest title in user-perceived characters: 280 on X, 100 elsewhere.
int titleLimit(SocialPlatform platform);
/// The most tags: 500 on YouTube, 30 elsewhere.
int tagLimit(SocialPlatform platform);

} // namespace SocialPlatformInfo

} // namespace oryn
