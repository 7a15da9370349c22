#include "Tools/Standins/StandinsSmokeTest.h"

#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Core/Services/BackendEnvironment.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Tools/Standins/AccountBackendStandin.h"
#include "Tools/Standins/ChannelReferenceStandin.h"
#include "Tools/Standins/EditLLMStandin.h"

#include <nlohmann/json.hpp>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace oryn {

namespace {

// Runs the event loop until `start` reports through its callback.
template <class T, class Start>
std::optional<T> await(Start start)
{
    // Stays empty when the guard timer ends the loop first. A caller can thus tell no answer (an
    // empty optional) from an answer that is an error (a filled optional holding that error).
    std::optional<T> value;
    QEventLoop loop;
    start([&](T result) {
        value = std::move(result);
        loop.quit();
    });
    // With the loop as its context object, the timer's call is dropped once the loop is destroyed,
    // so a quick answer leaves nothing pending.
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit); // a guard against a hang only
    // `start` may call back before it returns. A quit() ahead of exec() has no effect, so entering
    // the loop then would wait out the whole 30 seconds.
    if (!value)
        loop.exec();
    return value;
}

} // namespace

bool smokeLine(QStringList& lines, const char* name, bool ok, const QString& reason)
{
    lines << (ok ? QString(QStringLiteral("PASS ") + QLatin1String(name))
                 : QString(QStringLiteral("FAIL ") + QLatin1String(name) + QStringLiteral(": ") + reason));
    // Handed back so that a caller can record a step and branch on it in one expression.
    return ok;
}

QStringList runAccountStandinSmokeTest()
{
    QStringList lines;
    const auto check = [&](const char* name, bool ok, const QString& reason) {
        return smokeLine(lines, name, ok, reason);
    };

    LoopbackHttpServer server;
    // Port 0 asks for a free port. Listening comes first because the URL stored in the defaults
    // below must carry the port that was really picked.
    if (!check("listen", server.listen(0), QStringLiteral("no free loopback port")))
        return lines;
    AccountBackendStandin::Options options;
    options.hashCost = PasswordHash::Cost::minimal;
    AccountBackendStandin standin(server, options);

    // Declared before the defaults so that it is destroyed after them: the folder goes away
    // together with this object.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    // These two entries turn the store to the backend and point it at the loopback server.
    defaults.setBool(QString::fromLatin1(AccountStore::kProviderSwitchKey), true);
    defaults.setString(QString::fromLatin1(BackendEnvironment::kAuthBaseKey), server.url(QString()).toString());

    InMemorySecretStore secrets;
    HttpClient http;
    AccountStore::Dependencies deps;
    // The store gets plain pointers to these locals, so they are declared before it and outlive
    // it.
    deps.secrets = &secrets;
    deps.defaults = &defaults;
    deps.http = &http;
    deps.hashCost = PasswordHash::Cost::minimal;
    AccountStore store(deps);

    const auto signOut = [&] {
        // Clearing the session and persisting it are both needed: the last step checks the state
        // in memory and the stored bytes.
        store.setSession(MacAccountSession::empty());
        store.persist();
    };

    const QString password = QStringLiteral("smoke-test-pass");
    auto created = await<AccountResult>([&](auto done) {
        store.createAccountRemote(QStringLiteral("smoke_user"), QStringLiteral("smoke@example.org"), password,
                                  std::nullopt, done);
    });
    const bool createdOk = created && created->has_value() && (*created)->accessToken && standin.accountCount() == 1;
    check("create", createdOk,
          created && !created->has_value() ? (*created).error().description() : QStringLiteral("no backend session"));
    // Without this the sign-in step could pass on the session that the creation left behind.
    signOut();

    // The address is given with outer spaces and capitals on purpose; it has to match the account
    // created in lower case.
    auto signedIn = await<AccountResult>(
        [&](auto done) { store.signInWithCredentialsRemote(QStringLiteral(" Smoke@Example.org "), password, done); });
    const bool signedInOk = signedIn && signedIn->has_value() && (*signedIn)->accessToken && store.isAuthenticated();
    // The next step dereferences the session's access token, so a failed sign-in ends the run
    // here.
    if (!check("signin", signedInOk, QStringLiteral("the backend sign-in did not give a session with tokens")))
        return lines;

    const QString before = *store.session().accessToken;
    const QString refreshBefore = store.session().refreshToken.value_or(QString());
    auto refreshed = await<std::optional<QString>>([&](auto done) { store.refreshAccessTokenIfNeeded(true, done); });
    const bool refreshedOk = refreshed && *refreshed && **refreshed != before
        && standin.verifyAccessToken(**refreshed, false).has_value()
        && store.session().refreshToken.value_or(QString()) != refreshBefore;
    check("refresh", refreshedOk, QStringLiteral("no new, valid access token"));

    signOut();
    // Read from the secret store itself, not through the account store. The comparison is byte for
    // byte, so a token left in the stored session fails the step.
    const auto stored = secrets.load(QString::fromLatin1(AccountStore::defaultsKey));
    check("signout",
          !store.isAuthenticated() && stored && *stored == QByteArrayLiteral("{\"syncState\":\"anonymous\"}"),
          QStringLiteral("the stored session is not the anonymous one"));
    return lines;
}

QStringList runChannelReferenceStandinSmokeTest()
{
    QStringList lines;
    const auto check = [&](const char* name, bool ok, const QString& reason) {
        return smokeLine(lines, name, ok, reason);
    };
    LoopbackHttpServer server;
    if (!check("channel-reference-listen", server.listen(0), QStringLiteral("no free loopback port")))
        return lines;
    ChannelReferenceStandin standin(server);
    HttpClient http;
    const auto get = [&](const QString& pathAndQuery) {
        HttpRequest request;
        // The text is already percent-encoded, and strict mode parses it without trying to repair
        // it.
        request.url = QUrl(server.url(QString()).toString() + pathAndQuery, QUrl::StrictMode);
        return await<HttpResult>([&](auto done) { http.send(request, nullptr, done); });
    };
    // No answer, a transport error, a status other than 200 and unreadable JSON all become an
    // empty result, so each check tests for that first.
    const auto jsonOf = [](const std::optional<HttpResult>& reply) -> std::optional<Json> {
        if (!reply || !reply->has_value() || (*reply)->status != 200)
            return std::nullopt;
        auto parsed = parseJson((*reply)->body);
        return parsed ? std::optional<Json>(std::move(*parsed)) : std::nullopt;
    };

    const auto hits = jsonOf(get(QStringLiteral("/youtube/search?q=street%20food%26more&maxResults=10")));
    check("channel-reference-search",
          hits && hits->is_array() && hits->size() == 10 && standin.lastQuery() == QStringLiteral("street food&more"),
          QStringLiteral("no ten hits for the whole query"));
    const auto resolved = jsonOf(get(QStringLiteral("/youtube/resolve?url=https%3A%2F%2Fyoutu.be%2Fsmoke")));
    const bool resolvedOk =
        resolved && resolved->is_object() && resolved->contains("channelId") && (*resolved)["channelId"].is_string();
    // The style-DNA request puts this id in its path, so there is nothing to ask for without it.
    if (!check("channel-reference-resolve", resolvedOk, QStringLiteral("no channel id")))
        return lines;
    const QString id = QString::fromStdString((*resolved)["channelId"].get<std::string>());
    const auto dnaJson =
        jsonOf(get(QStringLiteral("/youtube/channel/") + id + QStringLiteral("/style-dna?videoCount=30")));
    RemoteStyleDNA dna;
    // Comparing the ids shows that the reply belongs to the channel just resolved, not merely that
    // it decodes.
    const bool dnaOk = dnaJson && fromJson(*dnaJson, dna).has_value() && dna.channelId == id;
    check("channel-reference", dnaOk, QStringLiteral("no style DNA of the resolved channel"));
    return lines;
}

QStringList runEditLLMStandinSmokeTest()
{
    QStringList lines;
    const auto check = [&](const char* name, bool ok, const QString& reason) {
        return smokeLine(lines, name, ok, reason);
    };
    LoopbackHttpServer server;
    if (!check("edit-llm-listen", server.listen(0), QStringLiteral("no free loopback port")))
        return lines;
    EditLLMStandin standin(server);
    HttpClient http;
    const auto send = [&](HttpRequest request) {
        return await<HttpResult>([&](auto done) { http.send(request, nullptr, done); });
    };

    HttpRequest health;
    health.url = server.url(QStringLiteral("/health"));
    const auto up = send(health);
    // Any 2xx status passes, not only 200: the command line's default for this reply, for one, is
    // 204.
    check("edit-llm-health", up && up->has_value() && (*up)->status >= 200 && (*up)->status <= 299,
          QStringLiteral("the health check did not answer with success"));

    // The request as the editor's command parser sends it, the reply read as it reads it.
    HttpRequest chat;
    chat.url = server.url(QStringLiteral("/v1/chat/completions"));
    chat.method = "POST";
    chat.setHeader("Content-Type", "application/json");
    chat.body = R"({"model":"oryn-edit-llm","max_tokens":256,"temperature":0.3,"messages":[)"
                R"({"role":"system","content":"Timeline context: "},)"
                R"({"role":"user","content":"Trim this to 45 seconds"}]})";
    const auto reply = send(chat);
    // The reply is JSON within JSON: the command is a string inside the chat envelope and is
    // parsed a second time. A missing layer leaves this empty, and the one check at the end
    // reports it.
    std::optional<Json> content;
    if (reply && reply->has_value() && (*reply)->status == 200) {
        const auto body = parseJson((*reply)->body);
        if (body && body->is_object() && body->contains("choices") && (*body)["choices"].is_array()
            && !(*body)["choices"].empty()) {
            const Json& message = (*body)["choices"][0].value("message", Json::object());
            if (message.contains("content") && message["content"].is_string()) {
                if (auto parsed = parseJson(QByteArray::fromStdString(message["content"].get<std::string>())))
                    content = std::move(*parsed);
            }
        }
    }
    // A missing field falls back to an empty string or 0.0 and so fails the comparison. Comparing
    // with == is sound here because 45 has an exact double value.
    const bool parsedOk = content && content->is_object() && content->value("intent", std::string()) == "trim_duration"
        && content->contains("params") && (*content)["params"].value("target_seconds", 0.0) == 45.0;
    check("edit-llm-parse", parsedOk, QStringLiteral("the command was not read as a trim to 45 seconds"));
    return lines;
}

} // namespace oryn
