#include "Platform/Security/LibsecretStore.h"

#include <QLoggingCategory>

#include <algorithm>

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

/// One asynchronous libsecret call, run on a main context of its own and waited for
/// on the calling thread, at most `timeoutMs`: then it is cancelled. libsecret's own
/// "_sync" calls wait as long as D-Bus lets them, and for ever behind an unlock prompt.
class BoundedCall {
public:
    explicit BoundedCall(int timeoutMs)
        : m_timeoutMs(std::max(1, timeoutMs))
        , m_context(g_main_context_new())
        , m_cancellable(g_cancellable_new())
        , m_pending(new Pending)
    {
        g_main_context_push_thread_default(m_context);
    }
    ~BoundedCall()
    {
        g_main_context_pop_thread_default(m_context);
        if (m_pending->result) {
            g_object_unref(m_pending->result);
            delete m_pending;
        } else {
            m_pending->abandoned = true; // its callback, should it ever come, frees it
        }
        g_object_unref(m_cancellable);
        g_main_context_unref(m_context);
    }
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    GCancellable* cancellable() const { return m_cancellable; }
    GAsyncReadyCallback callback() const { return &BoundedCall::done; }
    gpointer userData() const { return m_pending; }

    /// The call's result, or none when it gave no answer even after the cancel.
    GAsyncResult* wait()
    {
        GSource* timer = g_timeout_source_new(guint(m_timeoutMs));
        g_source_set_callback(timer, &BoundedCall::expire, this, nullptr);
        g_source_attach(timer, m_context);
        // A cancelled call answers at once with G_IO_ERROR_CANCELLED; the timer's second
        // firing bounds the wait should one not.
        while (!m_pending->result && !m_givenUp)
            g_main_context_iteration(m_context, TRUE);
        g_source_destroy(timer);
        g_source_unref(timer);
        return m_pending->result;
    }
    bool timedOut() const { return m_timedOut; }

private:
    struct Pending {
        GAsyncResult* result = nullptr;
        bool abandoned = false;
    };

    static void done(GObject*, GAsyncResult* result, gpointer data)
    {
        auto* pending = static_cast<Pending*>(data);
        if (pending->abandoned) {
            delete pending;
            return;
        }
        pending->result = G_ASYNC_RESULT(g_object_ref(result));
    }
    static gboolean expire(gpointer data)
    {
        auto* call = static_cast<BoundedCall*>(data);
        if (call->m_timedOut) {
            call->m_givenUp = true;
            return G_SOURCE_REMOVE;
        }
        call->m_timedOut = true;
        g_cancellable_cancel(call->m_cancellable);
        return G_SOURCE_CONTINUE;
    }

    int m_timeoutMs;
    GMainContext* m_context;
    GCancellable* m_cancellable;
    Pending* m_pending;
    bool m_timedOut = false;
    bool m_givenUp = false;
};

QString failureText(const BoundedCall& call, GError*& error)
{
    if (call.timedOut())
        return QStringLiteral("no answer in time");
    return takeError(error);
}

/// Clears every item of one account name; false (with a log line naming `verb`)
/// when the service refused or did not answer in time.
bool clearAccount(const Schema& schema, const QByteArray& account, int timeoutMs, const QString& key, const char* verb)
{
    BoundedCall call(timeoutMs);
    secret_password_clear(&schema.schema, call.cancellable(), call.callback(), call.userData(), kAccountAttribute,
                          account.constData(), nullptr);
    GAsyncResult* result = call.wait();
    GError* error = nullptr;
    if (result)
        secret_password_clear_finish(result, &error);
    if (!result || error || call.timedOut()) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to" << verb << key << "-" << failureText(call, error);
        if (error)
            g_error_free(error);
        return false;
    }
    return true;
}

} // namespace

LibsecretStore::LibsecretStore(QString schemaName, int timeoutMs)
    : m_schemaName(std::move(schemaName))
    , m_timeoutMs(timeoutMs)
{
}

LibsecretStore& LibsecretStore::shared()
{
    static LibsecretStore store;
    return store;
}

bool LibsecretStore::serviceAvailable()
{
    BoundedCall call(kDefaultTimeoutMs);
    secret_service_get(SECRET_SERVICE_NONE, call.cancellable(), call.callback(), call.userData());
    GAsyncResult* result = call.wait();
    GError* error = nullptr;
    SecretService* service = result ? secret_service_get_finish(result, &error) : nullptr;
    if (!service) {
        qCInfo(lcSecrets) << "No Secret Service:" << failureText(call, error);
        if (error)
            g_error_free(error);
        return false;
    }
    g_object_unref(service);
    return true;
}

bool LibsecretStore::save(const QString& key, const QByteArray& data)
{
    const Schema schema(m_schemaName);
    const QByteArray account = key.toUtf8();

    // Replace, never add a second item: clear every item of that name first.
    if (!clearAccount(schema, account, m_timeoutMs, key, "clear")) {
        m_unreachable = true;
        return false;
    }

    SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    const QByteArray label = QByteArrayLiteral("ORYN ") + account;
    BoundedCall call(m_timeoutMs);
    secret_password_store_binary(&schema.schema, SECRET_COLLECTION_DEFAULT, label.constData(), value,
                                 call.cancellable(), call.callback(), call.userData(), kAccountAttribute,
                                 account.constData(), nullptr);
    secret_value_unref(value);
    GAsyncResult* result = call.wait();
    GError* error = nullptr;
    const bool stored = result && secret_password_store_finish(result, &error) && !call.timedOut();
    m_unreachable = !stored;
    if (!stored) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to store" << key << "-" << failureText(call, error);
        if (error)
            g_error_free(error);
        return false;
    }
    return true;
}

std::optional<QByteArray> LibsecretStore::load(const QString& key)
{
    const Schema schema(m_schemaName);
    const QByteArray account = key.toUtf8();
    BoundedCall call(m_timeoutMs);
    secret_password_lookup(&schema.schema, call.cancellable(), call.callback(), call.userData(), kAccountAttribute,
                           account.constData(), nullptr);
    GAsyncResult* result = call.wait();
    GError* error = nullptr;
    SecretValue* value = result ? secret_password_lookup_binary_finish(result, &error) : nullptr;
    if (!result || error || call.timedOut()) {
        m_unreachable = true;
        qCWarning(lcSecrets).noquote() << "Secret Service refused to read" << key << "-" << failureText(call, error);
        if (error)
            g_error_free(error);
        if (value)
            secret_value_unref(value);
        return std::nullopt;
    }
    m_unreachable = false;
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    QByteArray data(bytes, static_cast<qsizetype>(length));
    secret_value_unref(value);
    return data;
}

bool LibsecretStore::remove(const QString& key)
{
    const Schema schema(m_schemaName);
    m_unreachable = !clearAccount(schema, key.toUtf8(), m_timeoutMs, key, "delete");
    return !m_unreachable;
}

} // namespace oryn
