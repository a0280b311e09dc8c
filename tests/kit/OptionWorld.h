#pragma once

#include "records/TLJiraOptions.h"
#include "tests/kit/Files.h"
#include "tests/kit/Jira.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/LoopbackProxy.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <mutex>
#include <ostream>
#include <string>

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
};

inline std::ostream& operator<<(std::ostream& out, const Choice& choice)
{
    return out << choice.name;
}

/// A server, a proxy beside it, and a host that has made its choice. It is there before the first client.
class OptionWorld
{
public:
    explicit OptionWorld(const Choice& choice)
        : server({.tls = choice.tls})
        , proxy(server.port(), "anna:of-the-proxy")
        , m_choice(choice)
    {
        for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                                     "NO_PROXY", "SSL_CERT_FILE", "SSL_CERT_DIR"})
            qunsetenv(variable);
        // Two that no job is about.
        server.addAttachment(
            "ABC-1", {.fileName = "older.tessaloom", .bytes = "older", .created = "2001-01-01T00:00:00.000+0000"});
        server.addAttachment("ABC-1",
                             {.fileName = "older.odt", .bytes = "older", .created = "2001-01-01T00:00:00.000+0000"});
        TLJiraOptions::use(choice.options(*this));
    }
    ~OptionWorld() { TLJiraOptions::use({}); }
    OptionWorld(const OptionWorld&) = delete;
    OptionWorld& operator=(const OptionWorld&) = delete;

    QString address() const { return m_choice.address(*this); }
    QString document() const { return QString::fromLatin1(m_choice.document); }
    void expectTheChoice() const { m_choice.expect(*this); }

    QString at(const char* scheme) const
    {
        return QStringLiteral("%1://localhost:%2").arg(QLatin1String(scheme)).arg(server.port());
    }
    QString certificate() const
    {
        return writeFile(m_folder.filePath(QStringLiteral("own.pem")), QByteArray::fromStdString(server.certificate()));
    }
    TLJiraOptions::Log::Function keep()
    {
        return [this](const QString& line) {
            const std::lock_guard lock(m_mutex);
            m_logged.append(line);
        };
    }
    std::string logged() const
    {
        const std::lock_guard lock(m_mutex);
        return m_logged.join(u'\n').toStdString();
    }

    Jira server;
    LoopbackProxy proxy;

private:
    static QString writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QFile::WriteOnly));
        file.write(bytes);
        return path;
    }

    const Choice m_choice;
    const QTemporaryDir m_folder;
    mutable std::mutex m_mutex;
    QStringList m_logged;
};

/// All options but those of the address and of signing in, which have tests of their own.
inline std::vector<Choice> allChoices()
{
    const auto whole = [](const OptionWorld& world) { return world.at("http"); };
    const auto byProxy = [](const OptionWorld&) { return QStringLiteral("http://only-the-proxy-knows.test"); };
    const auto asksTheProxy = [](const OptionWorld& world) {
        EXPECT_THAT(world.proxy.asked(), testing::Not(testing::IsEmpty()));
        EXPECT_THAT(world.proxy.asked(), testing::Each(testing::HasSubstr("only-the-proxy-knows.test")));
    };
    using Options = TLJiraOptions;
    return {
        {"documents",
         [](OptionWorld&) {
             return Options{.address = Options::Address::Whole, .documents = {{QStringLiteral("odt")}}};
         },
         whole, [](const OptionWorld&) {}, standin::Tls::none, "plan.odt"},
        {"allDocuments", [](OptionWorld&) { return Options{.address = Options::Address::Whole, .documents = {}}; },
         whole, [](const OptionWorld&) {}, standin::Tls::none, "plan"},
        {"log",
         [](OptionWorld& world) {
             return Options{.address = Options::Address::Whole, .log = Options::Log::to(world.keep())};
         },
         whole,
         [](const OptionWorld& world) {
             EXPECT_THAT(world.logged(), testing::HasSubstr("username = anna"));
             EXPECT_THAT(world.logged(), testing::HasSubstr("password = ***"));
             EXPECT_THAT(world.logged(), testing::HasSubstr("uploadFileInIssue path file: "));
             EXPECT_THAT(world.logged(), testing::HasSubstr("didFinishDownloadingToURL: "));
             EXPECT_THAT(world.logged(), testing::Not(testing::HasSubstr("secret")));
         }},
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
        {"authorities",
         [](OptionWorld& world) {
             return Options{.address = Options::Address::Whole, .authorities = {world.certificate()}};
         },
         [](const OptionWorld& world) { return world.at("https"); }, [](const OptionWorld&) {},
         standin::Tls::selfSigned},
        {"authoritiesInPlaceOfTheSystems",
         [](OptionWorld& world) {
             return Options{.address = Options::Address::Whole, .authorities = {world.certificate(), true}};
         },
         [](const OptionWorld& world) { return world.at("https"); }, [](const OptionWorld&) {},
         standin::Tls::selfSigned},
    };
}

} // namespace tests
