#include "Theme/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStyleHints>

namespace oryn {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

// The portal wraps the value in one or two variants depending on its version.
std::optional<uint> unwrapUInt(QVariant v)
{
    for (int depth = 0;
         depth < 3 && v.canConvert<QDBusVariant>() && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    bool ok = false;
    const uint value = v.toUInt(&ok);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

} // namespace

SystemColorScheme::SystemColorScheme(QObject* parent)
    : QObject(parent)
{
    m_gtk = readGtk();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto* hints = QGuiApplication::styleHints()) {
        const auto fromHints = [hints]() -> std::optional<EditorColorScheme> {
            switch (hints->colorScheme()) {
            case Qt::ColorScheme::Dark: return EditorColorScheme::dark;
            case Qt::ColorScheme::Light: return EditorColorScheme::light;
            default: return std::nullopt;
            }
        };
        connect(hints, &QStyleHints::colorSchemeChanged, this, [this, fromHints] {
            const std::optional<EditorColorScheme> s = fromHints();
            set(s ? s : m_gtk);
        });
        if (const std::optional<EditorColorScheme> s = fromHints()) {
            m_current = s;
            return;
        }
    }
#endif
    m_current = m_gtk;
    askPortal();
}

std::optional<EditorColorScheme> SystemColorScheme::fromPortalValue(uint value)
{
    switch (value) {
    case 1: return EditorColorScheme::dark;
    case 2: return EditorColorScheme::light;
    default: return std::nullopt;
    }
}

std::optional<EditorColorScheme> SystemColorScheme::fromGtk(const QString& themeName, std::optional<bool> preferDark)
{
    if (preferDark == true)
        return EditorColorScheme::dark;
    const QString name = themeName.trimmed().toLower();
    if (name.isEmpty())
        return preferDark == false ? std::optional(EditorColorScheme::light) : std::nullopt;
    // "Adwaita:dark" (GTK_THEME's variant suffix) or a theme named "…-dark".
    if (name.endsWith(u":dark") || name.endsWith(u"-dark") || name.endsWith(u"_dark"))
        return EditorColorScheme::dark;
    return EditorColorScheme::light;
}

std::optional<EditorColorScheme> SystemColorScheme::readGtk() const
{
    const QString env = qEnvironmentVariable("GTK_THEME");
    if (!env.isEmpty())
        return fromGtk(env, std::nullopt);
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    const QString path = configHome + QStringLiteral("/gtk-3.0/settings.ini");
    if (!QFile::exists(path))
        return std::nullopt;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Settings"));
    const QVariant prefer = ini.value(QStringLiteral("gtk-application-prefer-dark-theme"));
    std::optional<bool> preferDark;
    if (prefer.isValid()) {
        const QString text = prefer.toString().trimmed().toLower();
        preferDark = text == u"1" || text == u"true";
    }
    return fromGtk(ini.value(QStringLiteral("gtk-theme-name")).toString(), preferDark);
}

void SystemColorScheme::askPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                SLOT(onPortalSettingChanged(QDBusMessage)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return; // no portal, or one without the appearance settings: the GTK reading stands
        if (const std::optional<uint> value = unwrapUInt(reply.arguments().constFirst()))
            set(fromPortalValue(*value) ? fromPortalValue(*value) : m_gtk);
    });
}

void SystemColorScheme::onPortalSettingChanged(const QDBusMessage& message)
{
    const QList<QVariant> args = message.arguments();
    if (args.size() < 3 || args[0].toString() != kAppearance || args[1].toString() != kColorScheme)
        return;
    if (const std::optional<uint> v = unwrapUInt(args[2]))
        set(fromPortalValue(*v) ? fromPortalValue(*v) : m_gtk);
}

void SystemColorScheme::set(std::optional<EditorColorScheme> scheme)
{
    if (scheme == m_current)
        return;
    m_current = scheme;
    Q_EMIT changed();
}

} // namespace oryn
