#include "Core/Store/Looks/WatermarkStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWatermark, "oryn.watermark")

namespace oryn {

WatermarkStore::WatermarkStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_stored(std::make_unique<PersistedValue<WatermarkSettings>>(defaults, PersistedKeys::watermark(),
                                                                   WatermarkSettings{}, lcWatermark()))
{
}

WatermarkStore::~WatermarkStore() = default;

WatermarkStore& WatermarkStore::shared()
{
    static WatermarkStore* store = new WatermarkStore(UserDefaults::shared());
    return *store;
}

const WatermarkSettings& WatermarkStore::settings() const
{
    return m_stored->value();
}

void WatermarkStore::setSettings(const WatermarkSettings& settings)
{
    if (settings == m_stored->value())
        return;
    // A failed save is logged by the store and the settings still hold for this run.
    m_stored->set(settings);
    Q_EMIT changed();
}

std::optional<QString> WatermarkStore::chooseLogo(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("The logo must be a PNG or JPEG image file.");
    if (info.size() > kMaxLogoBytes)
        return QStringLiteral("The logo is larger than 50 MB.");
    QImageReader reader(path);
    const QByteArray format = reader.format().toLower();
    if (!reader.canRead() || (format != "png" && format != "jpeg" && format != "jpg"))
        return QStringLiteral("The logo must be a PNG or JPEG image file.");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxLogoSide || size.height() > kMaxLogoSide)
        return QStringLiteral("The logo is larger than 16,000 pixels a side.");
    WatermarkSettings s = settings();
    s.logoPath = info.absoluteFilePath();
    setSettings(s);
    return std::nullopt;
}

} // namespace oryn
