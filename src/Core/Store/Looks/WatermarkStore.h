#pragma once

#include "Core/Models/Effects/WatermarkSettings.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedValue;

/// The review watermark settings, one for the whole application. They are kept
/// under "oryn.watermark" after every change and read back at launch, so they
/// survive a restart; a stored value that cannot be read gives the defaults and is
/// kept aside. As the watermark panel says, they reach neither playback nor export.
class WatermarkStore : public QObject {
    Q_OBJECT
public:
    explicit WatermarkStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~WatermarkStore() override;
    static WatermarkStore& shared();

    const WatermarkSettings& settings() const;
    /// Takes and saves the settings; nothing when they are equal.
    void setSettings(const WatermarkSettings& settings);
    /// A logo file for the "Logo" type: a regular image file of at most 50 MB and
    /// 16,000 pixels a side; anything else is refused with the reason and changes
    /// nothing.
    std::optional<QString> chooseLogo(const QString& path);

    static constexpr qint64 kMaxLogoBytes = 50LL * 1024 * 1024;
    static constexpr int kMaxLogoSide = 16000;

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedValue<WatermarkSettings>> m_stored;
};

} // namespace oryn
