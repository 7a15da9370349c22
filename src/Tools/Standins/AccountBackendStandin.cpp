/*
 * Answers sign-in, account creation and token refresh on a loopback HTTP server, keeping accounts
 * and refresh tokens in its own members. Sign-in and creation both end in a session reply that
 * carries a signed access token and a random refresh token. Access tokens are not stored: they are
 * checked by recomputing their signature with a key made at construction, so they mean nothing to
 * another instance. Refresh tokens are looked up in a table and replaced at each use. Names and
 * emails are normalised before they are stored or compared.
 */
#include "Tools/Standins/AccountBackendStandin.h"

#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Net/LoopbackHttpServer.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace oryn {

namespace {

QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The buffer is filled in whole 32-bit words, so count must be a multiple of 4; the callers use 24
// and 32.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), count / 4);
    return bytes;
}

// A value that cannot be encoded becomes an empty object, so callers always have a body to send.
QByteArray jsonText(const Json& value)
{
    return encodeJson(value).value_or(QByteArrayLiteral("{}"));
}

LoopbackResponse failure(int status, const QString& message)
{
    Json body = Json::object();
    body["ok"] = false;
    body["error"] = message.toStdString();
    return LoopbackResponse::json(status, jsonText(body));
}

// The request's JSON object, or none when the body is not one.
std::optional<Json> requestObject(const LoopbackRequest& request)
{
    auto tree = parseJson(request.body);
    if (!tree || !tree->is_object())
        return std::nullopt;
    return *tree;
}

// A member of another type, such as a number or null, counts as missing.
std::optional<QString> stringMember(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QString normalised(const QString& text)
{
    return text.trimmed().toLower();
}

// The pattern is anchored at both ends, so a match inside a longer text does not count.
bool matchesWhole(const QString& text, const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))).match(text).hasMatch();
}

} // namespace

// The routes capture this object by pointer, so it must live as long as the server can still call
// them.
AccountBackendStandin::AccountBackendStandin(LoopbackHttpServer& server, Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_signingKey(randomBytes(32))
{
    // A caller may supply its own clock, for instance to let tokens expire without waiting;
    // otherwise the system's UTC time is used.
    if (!m_options.now)
        m_options.now = [] { return QDateTime::currentDateTimeUtc(); };
    server.route("POST", "/auth/signin", [this](const LoopbackRequest& r) { return signIn(r); });
    server.route("POST", "/auth/create", [this](const LoopbackRequest& r) { return create(r); });
    server.route("POST", "/auth/refresh", [this](const LoopbackRequest& r) { return refresh(r); });
}

qint64 AccountBackendStandin::nowSeconds() const
{
    return m_options.now().toSecsSinceEpoch();
}

// Returns false for malformed input, a name or email already taken, or a failed hash, without
// saying which; create() does its own checks to give a message for each. The password is used as
// typed, neither trimmed nor lowercased.
bool AccountBackendStandin::addUser(const QString& username, const QString& email, const QString& password,
                                    const QString& displayName)
{
    const QString name = normalised(username);
    const QString address = normalised(email);
    if (!matchesWhole(name, "[a-z0-9_]{3,24}") || !matchesWhole(address, R"([^\s@]+@[^\s@]+\.[^\s@]+)")
        || password.size() < 10)
        return false;
    if (findAccount(name) || findAccount(address))
        return false;
    // Hashing comes after the cheap checks, and the id number is taken only once it succeeds, so
    // refused users leave no gaps. Number 7 gives standin-0007.
    const auto hash = PasswordHash::make(password, m_options.hashCost);
    if (!hash)
        return false;
    // Ids count up so a demo run always hands out the same ones.
    m_accounts.append({QStringLiteral("standin-%1").arg(m_nextUser++, 4, 10, QLatin1Char('0')), name, address,
                       displayName.isEmpty() ? name : displayName, *hash});
    return true;
}

// Compares exactly, so callers pass normalised text. One lookup serves both fields: a username
// cannot contain @ and an email must. The pointer goes into m_accounts and must not be kept across
// an addUser.
const AccountBackendStandin::Account* AccountBackendStandin::findAccount(const QString& usernameOrEmail) const
{
    for (const auto& account : m_accounts)
        if (account.username == usernameOrEmail || account.email == usernameOrEmail)
            return &account;
    return nullptr;
}

// Builds a JWT: header and claims as unpadded base64url, joined by a dot, then an HMAC-SHA256 over
// exactly that text.
QString AccountBackendStandin::issueAccessToken(const QString& userId)
{
    Json header = Json::object();
    header["alg"] = "HS256";
    header["typ"] = "JWT";
    const qint64 now = nowSeconds();
    Json claims = Json::object();
    claims["sub"] = userId.toStdString();
    claims["iat"] = now;
    claims["exp"] = saturatingAdd(now, m_options.tokenLifetimeSeconds);
    // The serial makes two tokens differ even when the same user gets both within one second.
    claims["jti"] = ++m_tokenSerial;
    const QByteArray signingInput = base64Url(jsonText(header)) + '.' + base64Url(jsonText(claims));
    const QByteArray signature =
        QMessageAuthenticationCode::hash(signingInput, m_signingKey, QCryptographicHash::Sha256);
    return QString::fromLatin1(signingInput + '.' + base64Url(signature));
}

QString AccountBackendStandin::issueRefreshToken(const QString& userId)
{
    const QString token = QString::fromLatin1(base64Url(randomBytes(32)));
    // Tokens are added beside existing ones, so signing in again does not end earlier sessions.
    m_refreshTokens.insert(token, userId);
    return token;
}

// Returns the user id in the token, or none if its shape, signature, claims or expiry fail. With
// allowExpired only the time check is skipped.
std::optional<QString> AccountBackendStandin::verifyAccessToken(const QString& token, bool allowExpired) const
{
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    // Signs the two parts as received, without decoding and encoding them again, so the comparison
    // does not depend on how the JSON was laid out.
    const QByteArray signingInput = (parts[0] + u'.' + parts[1]).toLatin1();
    const QByteArray expected =
        base64Url(QMessageAuthenticationCode::hash(signingInput, m_signingKey, QCryptographicHash::Sha256));
    if (expected != parts[2].toLatin1())
        return std::nullopt;
    // Claims are decoded only after the signature has matched. Stray characters make the decoding
    // fail instead of being skipped.
    const auto payload = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!payload)
        return std::nullopt;
    const auto claims = parseJson(*payload);
    if (!claims || !claims->is_object())
        return std::nullopt;
    const auto sub = stringMember(*claims, "sub");
    const auto exp = claims->find("exp");
    if (!sub || exp == claims->end() || !exp->is_number_integer())
        return std::nullopt;
    // The expiry second itself is already too late: a token issued at 1000 for 60 seconds passes
    // at 1059 and fails at 1060.
    if (!allowExpired && exp->get<qint64>() <= nowSeconds())
        return std::nullopt;
    return sub;
}

QByteArray AccountBackendStandin::sessionReply(const Account& account)
{
    Json session = Json::object();
    session["userId"] = account.userId.toStdString();
    session["email"] = account.email.toStdString();
    session["username"] = account.username.toStdString();
    session["displayName"] = account.displayName.toStdString();
    session["accessToken"] = issueAccessToken(account.userId).toStdString();
    session["refreshToken"] = issueRefreshToken(account.userId).toStdString();
    Json reply = Json::object();
    reply["ok"] = true;
    reply["session"] = std::move(session);
    return jsonText(reply);
}

LoopbackResponse AccountBackendStandin::signIn(const LoopbackRequest& request)
{
    const auto body = requestObject(request);
    const auto identifier = body ? stringMember(*body, "usernameOrEmail") : std::nullopt;
    const auto password = body ? stringMember(*body, "password") : std::nullopt;
    if (!identifier || !password)
        return failure(400, QStringLiteral("usernameOrEmail and password are required."));
    const Account* account = findAccount(normalised(*identifier));
    // One answer, and the same work, for an unknown name and a wrong password:
    // neither the reply nor its timing tells which names exist.
    if (!account) {
        // Made on the first unknown name and then reused, with the same cost setting as real
        // accounts so that verifying takes comparable work.
        if (m_dummyHash.isEmpty())
            m_dummyHash = PasswordHash::make(QString::fromLatin1(base64Url(randomBytes(24))), m_options.hashCost)
                              .value_or(QString());
        (void)PasswordHash::verify(m_dummyHash, *password);
        return failure(401, QStringLiteral("Incorrect username or password."));
    }
    if (!PasswordHash::verify(account->passwordHash, *password))
        return failure(401, QStringLiteral("Incorrect username or password."));
    return LoopbackResponse::json(200, sessionReply(*account));
}

LoopbackResponse AccountBackendStandin::create(const LoopbackRequest& request)
{
    const auto body = requestObject(request);
    if (!body)
        return failure(400, QStringLiteral("The request body must be a JSON object."));
    // A missing member becomes empty text and fails the checks below, so it gets the same message
    // as a malformed one.
    const QString username = normalised(stringMember(*body, "username").value_or(QString()));
    const QString email = normalised(stringMember(*body, "email").value_or(QString()));
    const QString password = stringMember(*body, "password").value_or(QString());
    const QString displayName = stringMember(*body, "displayName").value_or(QString());

    // Collects all messages before answering, so a form can show them together. The rules repeat
    // those in addUser and have to change with them.
    Json errors = Json::array();
    if (!matchesWhole(username, "[a-z0-9_]{3,24}"))
        errors.push_back("Username must be 3–24 chars (letters / digits / underscores).");
    if (!matchesWhole(email, R"([^\s@]+@[^\s@]+\.[^\s@]+)"))
        errors.push_back("Please enter a valid email address.");
    if (password.size() < 10)
        errors.push_back("Password must be at least 10 characters.");
    if (!errors.empty()) {
        Json reply = Json::object();
        reply["ok"] = false;
        reply["errors"] = std::move(errors);
        return LoopbackResponse::json(400, jsonText(reply));
    }
    // A conflict gets its own 409 here because addUser would only return false; after this check,
    // a failed hash is what remains for the 500.
    if (findAccount(username) || findAccount(email))
        return failure(409, QStringLiteral("An account with that username or email already exists."));
    if (!addUser(username, email, password, displayName))
        return failure(500, QStringLiteral("The account could not be created."));
    // addUser appends, so the last account is the new one; creating an account also signs the user
    // in.
    return LoopbackResponse::json(201, sessionReply(m_accounts.last()));
}

LoopbackResponse AccountBackendStandin::refresh(const LoopbackRequest& request)
{
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer "))
        return failure(401, QStringLiteral("A bearer token is required."));
    // The client refreshes expired tokens too, so only the signature counts here.
    const auto userId = verifyAccessToken(QString::fromLatin1(authorization.mid(7)), true);
    const auto body = requestObject(request);
    const auto refreshToken = body ? stringMember(*body, "refreshToken") : std::nullopt;
    // The refresh token must belong to the user named in the access token. An unknown refresh
    // token yields a default value, which matches no issued id. A refused request uses nothing up.
    if (!userId || !refreshToken || m_refreshTokens.value(*refreshToken) != *userId)
        return failure(401, QStringLiteral("Refresh token is not valid."));
    // Each refresh token works once: it is removed before its successor is issued, so sending it
    // again gets a 401.
    m_refreshTokens.remove(*refreshToken);
    Json reply = Json::object();
    reply["ok"] = true;
    reply["accessToken"] = issueAccessToken(*userId).toStdString();
    reply["refreshToken"] = issueRefreshToken(*userId).toStdString();
    reply["expiresInSeconds"] = m_options.tokenLifetimeSeconds;
    return LoopbackResponse::json(200, jsonText(reply));
}

} // namespace oryn
