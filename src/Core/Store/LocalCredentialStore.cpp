#include "Core/Store/LocalCredentialStore.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Security/SecretStore.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCredentials, "oryn.localcredentials")

namespace oryn {

size_t qHash(const LocalCredential& c, size_t seed)
{
    return qHashMulti(seed, c.userId, c.username, c.email, c.displayName, c.passwordHash, c.createdAtISO8601);
}

constexpr auto recordFields(std::type_identity<LocalCredential>)
{
    using L = LocalCredential;
    return std::tuple{field("userId", &L::userId),
                      field("username", &L::username),
                      field("email", &L::email),
                      field("displayName", &L::displayName),
                      field("passwordHash", &L::passwordHash),
                      field("createdAtISO8601", &L::createdAtISO8601)};
}

Json toJson(const LocalCredential& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalCredential& out)
{
    return RecordJson::read(j, out);
}

QString makeAccountId(const QString& prefix)
{
    return prefix + u'-' + newUuidString().left(8);
}

QString isoTimestamp(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODate);
}

LocalCredentialStore::LocalCredentialStore(SecretStore& secrets, PasswordHash::Cost cost)
    : m_secrets(&secrets)
    , m_cost(cost)
{
}

QList<LocalCredential> LocalCredentialStore::all() const
{
    const auto stored = m_secrets->load(QString::fromLatin1(kItemName));
    if (!stored)
        return {};
    auto decoded = decodeValue<QList<LocalCredential>>(*stored);
    if (!decoded) {
        // Only the position and kind of the fault: the item holds password hashes.
        qCWarning(lcCredentials).noquote()
            << "ORYN/LocalCredentialStore: Failed to decode credentials —"
            << (decoded.error().path.isEmpty() ? QStringLiteral("document") : decoded.error().path);
        return {};
    }
    return *decoded;
}

std::optional<LocalCredential> LocalCredentialStore::find(const QString& usernameOrEmail) const
{
    const QString key = usernameOrEmail.toLower();
    for (const auto& credential : all())
        if (credential.username == key || credential.email == key)
            return credential;
    return std::nullopt;
}

void LocalCredentialStore::add(const LocalCredential& credential)
{
    QList<LocalCredential> list = all();
    list.append(credential);
    auto encoded = encodeValue(list);
    if (!encoded) {
        qCWarning(lcCredentials).noquote()
            << "ORYN/LocalCredentialStore: Failed to encode credentials —" << encoded.error().message();
        return;
    }
    if (!m_secrets->save(QString::fromLatin1(kItemName), *encoded))
        qCWarning(lcCredentials) << "ORYN/LocalCredentialStore: keyring save failed for credentials";
}

QString LocalCredentialStore::hash(const QString& password) const
{
    return PasswordHash::make(password, m_cost).value_or(QString());
}

bool LocalCredentialStore::verify(const LocalCredential& credential, const QString& password)
{
    return PasswordHash::verify(credential.passwordHash, password);
}

std::optional<LocalCredential> LocalCredentialStore::bootstrapSeedAdminIfApplicable(const QString& identifier,
                                                                                    const QString& password,
                                                                                    const QStringList& adminEmails,
                                                                                    const QDateTime& now)
{
    const QString id = identifier.toLower();
    const auto firstLocalPart = [](const QString& address) {
        const QStringList pieces = address.split(u'@', Qt::SkipEmptyParts);
        return pieces.isEmpty() ? QString() : pieces.first();
    };
    std::optional<QString> match;
    for (const QString& address : adminEmails) {
        if (address == id || firstLocalPart(address) == id || QString(address).remove(u'.') == id) {
            match = address;
            break;
        }
    }
    if (!match)
        return std::nullopt;

    for (const auto& credential : all())
        if (credential.email == *match)
            return credential;

    const QString local = firstLocalPart(*match);
    LocalCredential credential;
    credential.userId = makeAccountId(QStringLiteral("admin"));
    credential.username = local.isEmpty() ? QStringLiteral("admin") : QString(local).remove(u'.').toLower().left(24);
    credential.email = *match;
    credential.displayName = local.isEmpty() ? QStringLiteral("Admin") : local;
    credential.passwordHash = hash(password);
    credential.createdAtISO8601 = isoTimestamp(now);
    add(credential);
    return credential;
}

} // namespace oryn
