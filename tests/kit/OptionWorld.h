#pragma once

#include "records/SavedLogin.h"
#include "records/TLJiraOptions.h"
#include "tests/kit/LoopbackProxy.h"
#include "tests/kit/SignInWay.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <mutex>
#include <ostream>
#include <string>
#include <tuple>

namespace tests {

class OptionWorld;

/// One option of a host, as a test's parameter.
struct Choice
{
    const char* name;
    /// What the host chooses, so that the server is reached at `address` and not without.
    TLJiraOptions (*options)(OptionWorld& world);
    QString (*address)(const OptionWorld& world);
    /// What is to be seen of the choice once both jobs are done.
    void (*expect)(const OptionWorld& world);
    standin::Tls tls = standin::Tls::none;
    const char* document = "plan.tessaloom";
    /// How many documents the issue has once this one is attached.
    std::size_t listed = 2;
};

inline std::ostream& operator<<(std::ostream& out, const Choice& choice)
{
    return out << choice.name;
}

/// An option, and how the user signs in under it.
using ChoiceAndWay = std::tuple<Choice, SignInWay>;

inline std::string nameOfChoiceAndWay(const testing::TestParamInfo<ChoiceAndWay>& info)
{
    return std::string(std::get<Choice>(info.param).name) + '_' + std::get<SignInWay>(info.param).name;
}

/// A server, a proxy beside it, and a host that has made its choice. It is there before the first client.
class OptionWorld
{
public:
    explicit OptionWorld(const ChoiceAndWay& parameter)
        : server({.tls = std::get<Choice>(parameter).tls})
        , proxy(server.port(), "anna:of-the-proxy")
        , m_choice(std::get<Choice>(parameter))
        , m_way(std::get<SignInWay>(parameter))
    {
        for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                                     "NO_PROXY", "SSL_CERT_FILE", "SSL_CERT_DIR"})
            qunsetenv(variable);
        // Two that no job is about.
        server.addAttachment(
            "ABC-1", {.fileName = "older.tessaloom", .bytes = "older", .created = "2001-01-01T00:00:00.000+0000"});
        server.addAttachment("ABC-1",
                             {.fileName = "older.odt", .bytes = "older", .created = "2001-01-01T00:00:00.000+0000"});
        TLJiraOptions options = m_choice.options(*this);
        if (m_way.isByToken)
            options.signIn = TLJiraOptions::SignIn::Token;
        TLJiraOptions::use(options);
    }
    ~OptionWorld() { TLJiraOptions::use({}); }
    OptionWorld(const OptionWorld&) = delete;
    OptionWorld& operator=(const OptionWorld&) = delete;

    const SignInWay& way() const { return m_way; }
    QString address() const { return m_choice.address(*this); }
    QString document() const { return QString::fromLatin1(m_choice.document); }
    std::size_t listed() const { return m_choice.listed; }

    /// Of the choice, of the way to sign in, and of secrets that are nowhere but in their store. `shown` are the lines
    /// of the log that did not go to the host's function.
    void expectTheChoice(const QStringList& shown)
    {
        m_shown = shown;
        m_choice.expect(*this);
        expectRequestsOfThisWay();
        expectSecretsInTheirStoreAlone();
    }

    QString at(const char* scheme) const
    {
        return QStringLiteral("%1://localhost:%2").arg(QLatin1String(scheme)).arg(server.port());
    }
    QString certificate() const
    {
        const QString path = m_folder.filePath(QStringLiteral("own.pem"));
        writeFile(path, QByteArray::fromStdString(server.certificate()));
        return path;
    }
    TLJiraOptions::Log::Function keep()
    {
        return [this](const QString& line) {
            const std::lock_guard lock(m_mutex);
            m_logged.append(line);
        };
    }
    /// What went to that function.
    std::string logged() const
    {
        const std::lock_guard lock(m_mutex);
        return m_logged.join(u'\n').toStdString();
    }
    std::string shown() const { return m_shown.join(u'\n').toStdString(); }

    Jira server;
    LoopbackProxy proxy;

private:
    void expectRequestsOfThisWay() const
    {
        ASSERT_THAT(server.requests(), testing::Not(testing::IsEmpty()));
        for (const auto& request : server.requests()) {
            EXPECT_EQ(request.header("Authorization"), m_way.authorization()) << request.target;
            EXPECT_LE(request.headerCount("Cookie"), m_way.isByToken ? 0 : 1) << request.target;
        }
    }

    void expectSecretsInTheirStoreAlone() const
    {
        // The store is not being written any more.
        EXPECT_TRUE(records::savedLogin().synchronize());
        const QString store =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/userdefaults.json");
        for (const QByteArray& form : m_way.formsOfToken()) {
            EXPECT_THAT(shown() + logged(), testing::Not(testing::HasSubstr(form.toStdString())));
            const bool mayBeSaved = form == m_way.secret;
            EXPECT_EQ(filesWith({form}), mayBeSaved ? QStringList(store) : QStringList()) << form.toStdString();
        }
        EXPECT_THAT(shown() + logged(), testing::Not(testing::HasSubstr("of-the-proxy")));
        EXPECT_EQ(filesWith({"of-the-proxy"}), QStringList());
    }

    const Choice m_choice;
    const SignInWay m_way;
    const QTemporaryDir m_folder;
    mutable std::mutex m_mutex;
    QStringList m_logged;
    QStringList m_shown;
};

/// What a log with every job has in it, wherever it goes.
inline void expectALog(const std::string& lines)
{
    EXPECT_THAT(lines, testing::HasSubstr("uploadFileInIssue path file: "));
    EXPECT_THAT(lines, testing::HasSubstr("didFinishDownloadingToURL: "));
}

/// The same, without a password.
inline void expectABlankedLog(const OptionWorld& world, const std::string& lines)
{
    expectALog(lines);
    if (!world.way().isByToken) {
        EXPECT_THAT(lines, testing::HasSubstr("username = anna"));
        EXPECT_THAT(lines, testing::HasSubstr("password = ***"));
    }
    EXPECT_THAT(lines, testing::Not(testing::HasSubstr("secret")));
}

/// All options but those of the address and of signing in, which have tests of their own, and of the keyring.
inline std::vector<Choice> allChoices()
{
    using Options = TLJiraOptions;
    using Log = Options::Log;
    using Tls = standin::Tls;
    const auto whole = [](const OptionWorld& world) { return world.at("http"); };
    const auto byProxy = [](const OptionWorld&) { return QStringLiteral("http://only-the-proxy-knows.test"); };
    const auto nothing = [](const OptionWorld&) {};
    const auto asksTheProxy = [](const OptionWorld& world) {
        EXPECT_THAT(world.proxy.asked(), testing::Not(testing::IsEmpty()));
        EXPECT_THAT(world.proxy.asked(), testing::Each(testing::HasSubstr("only-the-proxy-knows.test")));
    };
    return {
        {"documents",
         [](OptionWorld&) {
             return Options{.address = Options::Address::Whole, .documents = {{QStringLiteral("odt")}}};
         },
         whole, nothing, Tls::none, "plan.odt"},
        {"severalDocuments",
         [](OptionWorld&) {
             return Options{
                 .address = Options::Address::Whole,
                 .documents = {{QStringLiteral("odt"), QStringLiteral("odz")}, {QStringLiteral("tessaloom")}}};
         },
         whole, nothing, Tls::none, "plan.tessaloom", 3},
        {"allDocuments", [](OptionWorld&) { return Options{.address = Options::Address::Whole, .documents = {}}; },
         whole, nothing, Tls::none, "plan", 3},
        {"log",
         [](OptionWorld& world) { return Options{.address = Options::Address::Whole, .log = Log::to(world.keep())}; },
         whole,
         [](const OptionWorld& world) {
             expectABlankedLog(world, world.logged());
             EXPECT_EQ(world.shown(), "");
         }},
        {"logWithSecrets",
         [](OptionWorld& world) {
             return Options{.address = Options::Address::Whole, .log = Log::to(world.keep(), Log::Secrets::Shown)};
         },
         whole,
         [](const OptionWorld& world) {
             expectALog(world.logged());
             EXPECT_EQ(world.logged().find("password = secret") == std::string::npos, world.way().isByToken);
             EXPECT_EQ(world.shown(), "");
         }},
        {"logOn", [](OptionWorld&) { return Options{.address = Options::Address::Whole, .log = Log::on()}; }, whole,
         [](const OptionWorld& world) { expectABlankedLog(world, world.shown()); }},
        {"logOff", [](OptionWorld&) { return Options{.address = Options::Address::Whole, .log = Log::off()}; }, whole,
         [](const OptionWorld& world) { EXPECT_EQ(world.shown(), ""); }},
        {"routes",
         [](OptionWorld& world) {
             return Options{
                 .routes = {QStringLiteral("only-a-route-knows.test:80:127.0.0.1:%1").arg(world.server.port())}};
         },
         [](const OptionWorld&) { return QStringLiteral("http://only-a-route-knows.test"); },
         [](const OptionWorld& world) {
             for (const auto& request : world.server.requests())
                 EXPECT_EQ(request.header("Host"), "only-a-route-knows.test") << request.target;
         }},
        {"userAgent",
         [](OptionWorld&) {
             return Options{.address = Options::Address::Whole, .userAgent = QStringLiteral("Weaver/2.1")};
         },
         whole,
         [](const OptionWorld& world) {
             for (const auto& request : world.server.requests())
                 EXPECT_EQ(request.header("User-Agent"), "Weaver/2.1") << request.target;
         }},
        {"proxy",
         [](OptionWorld& world) {
             return Options{.proxy = QStringLiteral("http://anna:of-the-proxy@127.0.0.1:%1").arg(world.proxy.port())};
         },
         byProxy, asksTheProxy},
        {"socksProxy",
         [](OptionWorld& world) {
             return Options{.proxy =
                                QStringLiteral("socks5h://anna:of-the-proxy@127.0.0.1:%1").arg(world.proxy.port())};
         },
         byProxy, asksTheProxy},
        {"socksProxyThatLooksUpNoNames",
         [](OptionWorld& world) {
             return Options{.address = Options::Address::Whole,
                            .proxy = QStringLiteral("socks5://anna:of-the-proxy@127.0.0.1:%1").arg(world.proxy.port())};
         },
         [](const OptionWorld& world) { return QStringLiteral("http://127.0.0.1:%1").arg(world.server.port()); },
         [](const OptionWorld& world) {
             EXPECT_THAT(world.proxy.asked(), testing::Not(testing::IsEmpty()));
             EXPECT_THAT(world.proxy.asked(), testing::Each(testing::StartsWith("SOCKS 127.0.0.1:")));
         }},
        {"noProxy",
         [](OptionWorld&) {
             qputenv("http_proxy", "http://127.0.0.1:1");
             return Options{.address = Options::Address::Whole, .proxy = QString()};
         },
         whole, [](const OptionWorld& world) { EXPECT_THAT(world.proxy.asked(), testing::IsEmpty()); }},
        {"authorities",
         [](OptionWorld& world) {
             return Options{.address = Options::Address::Whole, .authorities = {world.certificate()}};
         },
         [](const OptionWorld& world) { return world.at("https"); }, nothing, Tls::selfSigned},
        {"authoritiesInPlaceOfTheSystems",
         [](OptionWorld& world) {
             return Options{.address = Options::Address::Whole, .authorities = {world.certificate(), true}};
         },
         [](const OptionWorld& world) { return world.at("https"); }, nothing, Tls::selfSigned},
    };
}

/// All options in all ways to sign in.
inline auto allChoicesAndWays()
{
    return testing::Combine(testing::ValuesIn(allChoices()), testing::ValuesIn(signInWays()));
}

} // namespace tests
