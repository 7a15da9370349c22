#include "Platform/Security/LibsecretStore.h"

#include <QLoggingCategory>

// glib's headers define names such as `signals`; they stay in this file.
#include <libsecret/secret.h>

Q_LOGGING_CATEGORY(lcSecrets, "oryn.secrets")

namespace oryn {

namespace {

constexpr const char* kAccountAttribute = "account";

// The schema names the attribute set; its name string must outlive the calls.
struct Schema {
    QByteArray name;
    SecretSchema schema{};

    explicit Schema(const QString& schemaName)
        : name(schemaName.toUtf8())
    {
        schema.name = name.constData();
        schema.flags = SECRET_SCHEMA_NONE;
        schema.attributes[0] = {kAccountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
        schema.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    }
};

// Only the error's own text is logged: it never carries the secret.
QString takeError(GError*& error)
{
    if (!error)
        return QStringLiteral("unknown error");
    QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    error = nullptr;
    return text;
}

} // namespace

LibsecretStore::LibsecretStore(QString schemaName)
    : m_schemaName(std::move(schemaName))
{
}

LibsecretStore& LibsecretStore::shared()
{
    static LibsecretStore store;
    return store;
}

bool LibsecretStore::serviceAvailable()
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        qCInfo(lcSecrets) << "No Secret Service:" << takeError(error);
        return false;
    }
    g_object_unref(service);
    return true;
}

bool LibsecretStore::save(const QString& key, const QByteArray& data)
{
    const Schema schema(m_schemaName);
    const QByteArray account = key.toUtf8();
    GError* error = nullptr;

    // Replace, never add a second item: clear every item of that name first.
    secret_password_clear_sync(&schema.schema, nullptr, &error, kAccountAttribute, account.constData(), nullptr);
    if (error) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to clear" << key << "-" << takeError(error);
        return false;
    }

    SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    const QByteArray label = QByteArrayLiteral("ORYN ") + account;
    const gboolean stored =
        secret_password_store_binary_sync(&schema.schema, SECRET_COLLECTION_DEFAULT, label.constData(), value, nullptr,
                                          &error, kAccountAttribute, account.constData(), nullptr);
    secret_value_unref(value);
    if (!stored) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to store" << key << "-" << takeError(error);
        return false;
    }
    return true;
}

std::optional<QByteArray> LibsecretStore::load(const QString& key)
{
    const Schema schema(m_schemaName);
    const QByteArray account = key.toUtf8();
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(&schema.schema, nullptr, &error, kAccountAttribute,
                                                            account.constData(), nullptr);
    if (error) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to read" << key << "-" << takeError(error);
        if (value)
            secret_value_unref(value);
        return std::nullopt;
    }
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    QByteArray result(bytes, static_cast<qsizetype>(length));
    secret_value_unref(value);
    return result;
}

bool LibsecretStore::remove(const QString& key)
{
    const Schema schema(m_schemaName);
    const QByteArray account = key.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(&schema.schema, nullptr, &error, kAccountAttribute, account.constData(), nullptr);
    if (error) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to delete" << key << "-" << takeError(error);
        return false;
    }
    return true;
}

} // namespace oryn
