#include "Platform/Security/LibsecretStore.h"

#include "Platform/Security/SecretCallScope.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// glib's headers define names such as `signals`; they stay in this file.
#include <libsecret/secret.h>

Q_LOGGING_CATEGORY(lcSecrets, "oryn.secrets")

namespace oryn {

namespace {

constexpr const char* kAccountAttribute = "account";
/// How often a waiting call looks at its scope's cancel flag.
constexpr guint kCancelPollMs = 50;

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

class BoundedCall;
/// The call running on this thread, for the service's prompt hooks below.
thread_local BoundedCall* t_call = nullptr;

/// The last failure per thread and store.
struct LastFailure {
    const LibsecretStore* store = nullptr;
    SecretStore::Failure failure = SecretStore::Failure::none;
};
thread_local LastFailure t_lastFailure;

/// One secret-store operation (open the service, then one or two calls), run on a
/// main context of its own on the calling thread and waited for there.
///
/// Each step may wait `timeoutMs` for the service's answer: then it is cancelled and
/// the operation counts as unreachable. While the service shows a prompt to a caller
/// with a scope (a worker), the bound does not end the step; it starts again when the
/// prompt closes. A cancel request of the thread's `SecretCallScope` ends the wait at
/// once; an open prompt is left to the user.
class BoundedCall {
public:
    explicit BoundedCall(int timeoutMs)
        : m_timeoutMs(std::max(1, timeoutMs))
        , m_context(g_main_context_new())
        , m_cancellable(g_cancellable_new())
        , m_scope(SecretCallScope::current())
        , m_outer(t_call)
    {
        g_main_context_push_thread_default(m_context);
        t_call = this;
    }
    ~BoundedCall()
    {
        t_call = m_outer;
        stopTimer();
        for (const auto& [connection, id] : m_subscriptions) {
            g_dbus_connection_signal_unsubscribe(connection, id);
            g_object_unref(connection);
        }
        if (m_service)
            g_object_unref(m_service);
        g_main_context_pop_thread_default(m_context);
        g_object_unref(m_cancellable);
        g_main_context_unref(m_context);
    }
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    /// Runs `launch(cancellable, callback, data)` and waits for its result: none when
    /// it gave no answer even after the cancel. The caller unrefs a result.
    template <class Launch>
    GAsyncResult* step(Launch launch)
    {
        auto* pending = new Pending;
        launch(m_cancellable, &BoundedCall::done, pending);
        return wait(pending);
    }

    /// Opens this operation's own proxy of the Secret Service (one whose prompts this
    /// call sees); false when there is none on the bus or it did not answer.
    bool openService(QString& failure);
    SecretService* service() const { return m_service; }

    bool timedOut() const { return m_timedOut; }
    bool cancelledByCaller() const { return m_cancelledByCaller; }
    bool dismissed() const { return m_dismissed; }

    /// The failure of a step that ended with `error` (may be null) or without a result.
    SecretStore::Failure failureOf(const GError* error, bool gotResult) const
    {
        if (m_cancelledByCaller)
            return SecretStore::Failure::cancelled;
        if (m_dismissed)
            return SecretStore::Failure::dismissed;
        if (m_timedOut || !gotResult)
            return SecretStore::Failure::unreachable;
        return error ? SecretStore::Failure::refused : SecretStore::Failure::none;
    }
    QString failureText(GError* error) const
    {
        if (m_cancelledByCaller)
            return QStringLiteral("cancelled");
        if (m_dismissed)
            return QStringLiteral("the prompt was dismissed");
        if (m_timedOut)
            return QStringLiteral("no answer in time");
        return error ? QString::fromUtf8(error->message) : QStringLiteral("no answer");
    }

    // Called by the service's prompt hooks, on this thread.
    void promptOpened()
    {
        // A person is reading now, not a service thinking: the bound no longer ends the
        // call (see `expire`).
        m_promptOpen = true;
        tell(SecretPromptEvent::opened);
    }
    void promptClosed()
    {
        m_promptOpen = false;
        tell(SecretPromptEvent::closed);
        if (m_waiting && !m_timedOut)
            startTimer(m_timeoutMs);
    }
    void promptDismissed() { m_dismissed = true; }
    void keepSubscription(GDBusConnection* connection, guint id)
    {
        m_subscriptions.push_back({G_DBUS_CONNECTION(g_object_ref(connection)), id});
    }

private:
    struct Pending {
        GAsyncResult* result = nullptr;
        bool abandoned = false;
    };

    void tell(SecretPromptEvent event) const
    {
        if (m_scope)
            m_scope->tell(event);
    }

    GAsyncResult* wait(Pending* pending)
    {
        m_waiting = true;
        if (!m_promptOpen)
            startTimer(m_timeoutMs);
        GSource* poll = nullptr;
        if (m_scope) {
            poll = g_timeout_source_new(kCancelPollMs);
            g_source_set_callback(poll, &BoundedCall::pollCancel, this, nullptr);
            g_source_attach(poll, m_context);
            (void)pollCancel(this);
        }
        // A cancelled call answers at once with G_IO_ERROR_CANCELLED; the timer's second
        // firing bounds the wait should one not.
        while (!pending->result && !m_givenUp)
            g_main_context_iteration(m_context, TRUE);
        m_waiting = false;
        stopTimer();
        if (poll) {
            g_source_destroy(poll);
            g_source_unref(poll);
        }
        GAsyncResult* result = pending->result;
        if (result)
            delete pending;
        else
            pending->abandoned = true; // its callback, should it ever come, frees it
        return result;
    }

    void startTimer(int ms)
    {
        stopTimer();
        m_timer = g_timeout_source_new(guint(ms));
        g_source_set_callback(m_timer, &BoundedCall::expire, this, nullptr);
        g_source_attach(m_timer, m_context);
    }
    void stopTimer()
    {
        if (!m_timer)
            return;
        g_source_destroy(m_timer);
        g_source_unref(m_timer);
        m_timer = nullptr;
    }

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
        // Only a caller with a scope runs off the GUI thread and can wait for a
        // person; a call without one keeps its bound even behind a prompt.
        if (call->m_promptOpen && call->m_scope) {
            // The service answered with a prompt: waiting for the user is not waiting
            // for the service. The bound starts again when the prompt closes.
            call->tell(SecretPromptEvent::outlastedBound);
            return G_SOURCE_REMOVE;
        }
        if (call->m_promptOpen) {
            // A call that cannot wait for a person gives up, but leaves the prompt alone:
            // cancelling would dismiss it over D-Bus (see `pollCancel`).
            call->m_timedOut = true;
            call->m_givenUp = true;
            return G_SOURCE_REMOVE;
        }
        if (call->m_timedOut || call->m_cancelledByCaller) {
            call->m_givenUp = true;
            return G_SOURCE_REMOVE;
        }
        call->m_timedOut = true;
        g_cancellable_cancel(call->m_cancellable);
        return G_SOURCE_CONTINUE;
    }
    static gboolean pollCancel(gpointer data)
    {
        auto* call = static_cast<BoundedCall*>(data);
        if (call->m_cancelledByCaller || !call->m_scope->cancelled())
            return G_SOURCE_CONTINUE;
        call->m_cancelledByCaller = true;
        if (call->m_promptOpen) {
            // Cancelling would make libsecret dismiss the prompt over D-Bus, which
            // gnome-keyring 42 answers by aborting (an assertion in its unlock
            // prompt). The prompt is the user's to answer or close in its own window;
            // this call stops waiting for it.
            call->m_givenUp = true;
            return G_SOURCE_REMOVE;
        }
        g_cancellable_cancel(call->m_cancellable);
        // Give up after one more bound should the cancelled call not answer.
        call->startTimer(call->m_timeoutMs);
        return G_SOURCE_CONTINUE;
    }

    int m_timeoutMs;
    GMainContext* m_context;
    GCancellable* m_cancellable;
    const SecretCallScope* m_scope;
    BoundedCall* m_outer;
    SecretService* m_service = nullptr;
    GSource* m_timer = nullptr;
    bool m_waiting = false;
    bool m_promptOpen = false;
    bool m_timedOut = false;
    bool m_givenUp = false;
    bool m_cancelledByCaller = false;
    bool m_dismissed = false;
    std::vector<std::pair<GDBusConnection*, guint>> m_subscriptions;
};

// A proxy of the Secret Service whose prompts the running call hears about: libsecret
// runs every prompt (unlock, create collection) through these two class hooks.
struct OrynSecretService {
    SecretService parent;
};
struct OrynSecretServiceClass {
    SecretServiceClass parent_class;
};

G_DEFINE_TYPE(OrynSecretService, oryn_secret_service, SECRET_TYPE_SERVICE)

struct PromptRelay {
    GAsyncReadyCallback callback;
    gpointer userData;
    GDBusConnection* connection;
    guint completed;
};

void relayPromptDone(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* relay = static_cast<PromptRelay*>(data);
    // The subscription goes when the call ends, not here: GDBus may still hold a
    // dispatch of it.
    if (t_call)
        t_call->keepSubscription(relay->connection, relay->completed);
    else
        g_dbus_connection_signal_unsubscribe(relay->connection, relay->completed);
    g_object_unref(relay->connection);
    if (t_call)
        t_call->promptClosed();
    relay->callback(source, result, relay->userData);
    delete relay;
}

// libsecret reads a dismissed prompt as one that completed with an empty result
// (an unlock that unlocked nothing, a lookup that found nothing): the prompt's own
// Completed signal is the one place that says "dismissed".
void onPromptCompleted(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                       gpointer)
{
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(bv)")))
        return;
    gboolean dismissed = FALSE;
    GVariant* result = nullptr;
    g_variant_get(parameters, "(bv)", &dismissed, &result);
    if (result)
        g_variant_unref(result);
    if (dismissed && t_call)
        t_call->promptDismissed();
}

void promptAsync(SecretService* self, SecretPrompt* prompt, const GVariantType* returnType, GCancellable* cancellable,
                 GAsyncReadyCallback callback, gpointer userData)
{
    if (t_call)
        t_call->promptOpened();
    GDBusConnection* connection = G_DBUS_CONNECTION(g_object_ref(g_dbus_proxy_get_connection(G_DBUS_PROXY(self))));
    // Exactly libsecret's match (it names the prompt's unique owner), subscribed before
    // it. GDBus hands one signal to the subscribers of one match in the order they
    // subscribed, so this runs before libsecret ends the call. A match naming the
    // well-known name instead would be served after every match naming the owner, at
    // times only on a later turn, when the call had already taken the dismissed
    // prompt for an answer.
    gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(prompt));
    const guint completed = g_dbus_connection_signal_subscribe(
        connection, owner ? owner : g_dbus_proxy_get_name(G_DBUS_PROXY(prompt)), "org.freedesktop.Secret.Prompt",
        "Completed", g_dbus_proxy_get_object_path(G_DBUS_PROXY(prompt)), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        &onPromptCompleted, nullptr, nullptr);
    g_free(owner);
    SECRET_SERVICE_CLASS(oryn_secret_service_parent_class)
        ->prompt_async(self, prompt, returnType, cancellable, &relayPromptDone,
                       new PromptRelay{callback, userData, connection, completed});
}

void oryn_secret_service_init(OrynSecretService*)
{
}

void oryn_secret_service_class_init(OrynSecretServiceClass* klass)
{
    SecretServiceClass* service = SECRET_SERVICE_CLASS(klass);
    service->prompt_async = &promptAsync;
}

bool BoundedCall::openService(QString& failure)
{
    GAsyncResult* result = step([](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        secret_service_open(oryn_secret_service_get_type(), nullptr, SECRET_SERVICE_NONE, c, cb, data);
    });
    GError* error = nullptr;
    m_service = result ? secret_service_open_finish(result, &error) : nullptr;
    if (result)
        g_object_unref(result);
    if (!m_service)
        failure = failureText(error);
    g_clear_error(&error);
    return m_service != nullptr;
}

GHashTable* attributesFor(const Schema& schema, const QByteArray& account)
{
    return secret_attributes_build(&schema.schema, kAccountAttribute, account.constData(), nullptr);
}

/// Whether the service answered that an item it had just listed is gone: another
/// process (a second window, another program keeping an item of the same name)
/// removed it between the listing and the step on it.
bool vanished(const GError* error)
{
    if (!error)
        return false;
    // libsecret says so as D-Bus's unknown method ("No such secret item at path"),
    // the keyring as unknown method or object, a service of the standard as its own error.
    if (g_error_matches(error, SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT))
        return true;
    gchar* remote = g_dbus_error_get_remote_error(error);
    const bool gone = remote && std::strcmp(remote, "org.freedesktop.Secret.Error.NoSuchObject") == 0;
    g_free(remote);
    return gone;
}

/// How often a step is made again after an item it listed went meanwhile; after
/// that the items are taken as gone, which is what the step wanted of them.
constexpr int kTriesAfterAVanishedItem = 3;

/// Unlocks the locked items of one account name, whatever their schema: the keyring
/// asks the user in its own prompt. A keyring read from disk while locked keeps only
/// hashed attributes, and the schema's name is not among them, so a lookup or clear
/// naming the schema finds nothing there until it is unlocked. Nothing is asked when
/// no such item is locked.
bool unlockLockedItems(BoundedCall& call, const QByteArray& account, SecretStore::Failure& failure)
{
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>(kAccountAttribute), const_cast<char*>(account.constData()));
    GError* error = nullptr;
    GAsyncResult* result = nullptr;
    for (int attempt = 1;; ++attempt) {
        g_clear_error(&error);
        result = call.step([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_service_search(call.service(), nullptr, attributes,
                                  SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), c, cb, data);
        });
        if (result) {
            GList* items = secret_service_search_finish(call.service(), result, &error);
            g_list_free_full(items, g_object_unref);
            g_object_unref(result);
        }
        if (!result || !vanished(error))
            break;
        if (attempt == kTriesAfterAVanishedItem) {
            g_clear_error(&error); // an item gone needs no unlocking
            break;
        }
    }
    g_hash_table_unref(attributes);
    failure = call.failureOf(error, result != nullptr);
    if (failure != SecretStore::Failure::none)
        qCWarning(lcSecrets).noquote() << "Secret Service refused to unlock" << account << "-"
                                       << call.failureText(error);
    g_clear_error(&error);
    return failure == SecretStore::Failure::none;
}

/// Clears every item of one account name on the call's service; false (with a log
/// line naming `verb`) when the service refused, was dismissed or did not answer.
bool clearAccount(BoundedCall& call, const Schema& schema, const QByteArray& account, const QString& key,
                  const char* verb, SecretStore::Failure& failure)
{
    if (!unlockLockedItems(call, account, failure))
        return false;
    GHashTable* attributes = attributesFor(schema, account);
    GError* error = nullptr;
    GAsyncResult* result = nullptr;
    for (int attempt = 1;; ++attempt) {
        g_clear_error(&error);
        result = call.step([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_service_clear(call.service(), &schema.schema, attributes, c, cb, data);
        });
        if (result) {
            secret_service_clear_finish(call.service(), result, &error);
            g_object_unref(result);
        }
        if (!result || !vanished(error))
            break;
        if (attempt == kTriesAfterAVanishedItem) {
            g_clear_error(&error); // an item gone is what clearing wanted
            break;
        }
    }
    g_hash_table_unref(attributes);
    failure = call.failureOf(error, result != nullptr);
    if (failure != SecretStore::Failure::none)
        qCWarning(lcSecrets).noquote() << "Secret Service refused to" << verb << key << "-" << call.failureText(error);
    g_clear_error(&error);
    return failure == SecretStore::Failure::none;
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

SecretStore::Failure LibsecretStore::lastFailure() const
{
    return t_lastFailure.store == this ? t_lastFailure.failure : Failure::none;
}

void LibsecretStore::setLastFailure(Failure failure)
{
    t_lastFailure = {this, failure};
}

bool LibsecretStore::serviceAvailable()
{
    BoundedCall call(kDefaultTimeoutMs);
    QString failure;
    if (!call.openService(failure)) {
        qCInfo(lcSecrets).noquote() << "No Secret Service:" << failure;
        return false;
    }
    return true;
}

bool LibsecretStore::save(const QString& key, const QByteArray& data)
{
    const Schema schema(m_schemaName);
    const QByteArray account = key.toUtf8();
    BoundedCall call(m_timeoutMs);
    QString why;
    if (!call.openService(why)) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to store" << key << "-" << why;
        setLastFailure(call.cancelledByCaller() ? Failure::cancelled : Failure::unreachable);
        return false;
    }

    // Replace, never add a second item: clear every item of that name first.
    Failure failure = Failure::none;
    if (!clearAccount(call, schema, account, key, "clear", failure)) {
        setLastFailure(failure);
        return false;
    }

    SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    const QByteArray label = QByteArrayLiteral("ORYN ") + account;
    GHashTable* attributes = attributesFor(schema, account);
    GAsyncResult* result = call.step([&](GCancellable* c, GAsyncReadyCallback cb, gpointer userData) {
        secret_service_store(call.service(), &schema.schema, attributes, SECRET_COLLECTION_DEFAULT, label.constData(),
                             value, c, cb, userData);
    });
    g_hash_table_unref(attributes);
    secret_value_unref(value);
    GError* error = nullptr;
    bool stored = false;
    if (result) {
        stored = secret_service_store_finish(call.service(), result, &error);
        g_object_unref(result);
    }
    failure = call.failureOf(error, result != nullptr);
    if (!stored && failure == Failure::none)
        failure = Failure::refused;
    setLastFailure(failure);
    if (failure != Failure::none) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to store" << key << "-" << call.failureText(error);
        g_clear_error(&error);
        return false;
    }
    return true;
}

std::optional<QByteArray> LibsecretStore::load(const QString& key)
{
    const Schema schema(m_schemaName);
    const QByteArray account = key.toUtf8();
    BoundedCall call(m_timeoutMs);
    QString why;
    if (!call.openService(why)) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to read" << key << "-" << why;
        setLastFailure(call.cancelledByCaller() ? Failure::cancelled : Failure::unreachable);
        return std::nullopt;
    }
    Failure unlocked = Failure::none;
    if (!unlockLockedItems(call, account, unlocked)) {
        setLastFailure(unlocked);
        return std::nullopt;
    }
    GHashTable* attributes = attributesFor(schema, account);
    GAsyncResult* result = call.step([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        secret_service_lookup(call.service(), &schema.schema, attributes, c, cb, data);
    });
    g_hash_table_unref(attributes);
    GError* error = nullptr;
    SecretValue* value = nullptr;
    if (result) {
        value = secret_service_lookup_finish(call.service(), result, &error);
        g_object_unref(result);
    }
    // A dismissed unlock leaves the item locked: libsecret then finds "nothing",
    // which is not the same as there being nothing.
    const Failure failure = call.failureOf(error, result != nullptr);
    setLastFailure(failure);
    if (failure != Failure::none) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to read" << key << "-" << call.failureText(error);
        g_clear_error(&error);
        if (value)
            secret_value_unref(value);
        return std::nullopt;
    }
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
    BoundedCall call(m_timeoutMs);
    QString why;
    if (!call.openService(why)) {
        qCWarning(lcSecrets).noquote() << "Secret Service refused to delete" << key << "-" << why;
        setLastFailure(call.cancelledByCaller() ? Failure::cancelled : Failure::unreachable);
        return false;
    }
    Failure failure = Failure::none;
    const bool removed = clearAccount(call, schema, key.toUtf8(), key, "delete", failure);
    setLastFailure(failure);
    return removed;
}

} // namespace oryn
