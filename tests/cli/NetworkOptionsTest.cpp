// How the tool reaches servers, and what it says to nobody of that.

#include "tests/cli/CommandTest.h"
#include "tests/kit/LoopbackProxy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace Qt::StringLiterals;
using standin::Fault;
using standin::Match;
using testing::HasSubstr;
using testing::Not;
using tests::Jira;
using tests::LoopbackProxy;
using tests::words;

class NetworkOptionsTest : public tests::CommandTest
{
protected:
    explicit NetworkOptionsTest(const standin::Options& serverOptions = {})
        : CommandTest(serverOptions)
    {
        for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                                     "NO_PROXY", "SSL_CERT_FILE", "SSL_CERT_DIR"})
            environment.remove(QLatin1String(variable));
    }

    /// Every job of the tool, at this server.
    void doEveryJob(const QString& address)
    {
        writeFile(u"plan.tessaloom"_s, "bytes");
        EXPECT_EQ(runWith({u"login"_s, address, u"anna"_s, u"--password-stdin"_s}, "secret\n"), Result({0, {}, {}}));
        EXPECT_EQ(runWith(words("session")).status, 0);
        EXPECT_THAT(runWith(words("whoami")).output.toStdString(), HasSubstr("Anna Lindqvist"));
        EXPECT_EQ(runWith(words("upload ABC-1 plan.tessaloom")), Result({0, {}, {}}));
        EXPECT_THAT(runWith(words("attachments ABC-1")).output.toStdString(), HasSubstr("plan.tessaloom"));
        EXPECT_EQ(runWith(words("download ABC-1 plan.tessaloom --to fetched")).status, 0);
        EXPECT_EQ(readFile(u"fetched"_s), "bytes");
        EXPECT_EQ(runWith(words("logout")), Result({0, {}, {}}));
    }
    Result runWith(const QStringList& command, const QByteArray& input = {}) { return run(options + command, input); }

    QStringList options;
};

class ProxyOfTheTool : public NetworkOptionsTest, public testing::WithParamInterface<const char*>
{
protected:
    LoopbackProxy proxy{server.port(), "anna:the-password"};
};

INSTANTIATE_TEST_SUITE_P(Kinds, ProxyOfTheTool, testing::Values("http", "socks5h"));

TEST_P(ProxyOfTheTool, itsPasswordIsShownNowhere)
{
    const QString address = QLatin1String(GetParam()) + u"://anna:%1@127.0.0.1:%2"_s;
    for (const char* password : {"the-password", "another-password"}) {
        options = {u"--verbose"_s, u"--proxy"_s, address.arg(QLatin1String(password)).arg(proxy.port())};
        const Result result =
            runWith(words("login http://only-the-proxy-knows.test anna --password-stdin"), "secret\n");
        EXPECT_EQ(result.status, password == std::string_view("the-password") ? 0 : 1);
        EXPECT_THAT((result.output + result.error).toStdString(), Not(HasSubstr(password)));
        EXPECT_THAT(result.error.toStdString(), HasSubstr("Error task"));
    }
}

TEST_F(NetworkOptionsTest, noProxyIsAChoiceToo)
{
    environment.insert(u"http_proxy"_s, u"http://127.0.0.1:1"_s);
    EXPECT_EQ(run(words("login http://jira.example.test anna --password-stdin"), "secret\n").status, 1);
    options = {u"--proxy"_s, QString()};
    doEveryJob(u"http://jira.example.test"_s);
}

struct BadChoice
{
    const char* name;
    const char* option;
    const char* value;
    const char* says;
};

void PrintTo(const BadChoice& choice, std::ostream* out)
{
    *out << choice.name;
}

class BadChoiceTest : public NetworkOptionsTest, public testing::WithParamInterface<BadChoice>
{
};

INSTANTIATE_TEST_SUITE_P(
    All, BadChoiceTest,
    testing::Values(BadChoice{"proxy", "--proxy", "http://anna:the-password@proxy.test",
                              "“http://proxy.test” is no address of a proxy: http://HOST:PORT, socks5://HOST:PORT or "
                              "socks5h://HOST:PORT.\n"},
                    BadChoice{"agent", "--user-agent", "a\nb",
                              "The name of the user agent has a line break or another character that steers.\n"},
                    BadChoice{"noAuthorities", "--cacert", "",
                              "No certificates of authorities are named in place of the system’s.\n"},
                    BadChoice{"authorities", "--cacert", "/no/such/file",
                              "“/no/such/file” holds no certificates of authorities, or cannot be read.\n"}),
    testing::PrintToStringParamName());

TEST_P(BadChoiceTest, isRefusedInWordsAndSendsNothing)
{
    options = {QLatin1String(GetParam().option), QString::fromUtf8(GetParam().value)};
    const Result result = runWith(words("login http://jira.example.test anna --password-stdin"), "secret\n");
    EXPECT_EQ(result, Result({1, {}, GetParam().says}));
    EXPECT_EQ(server.requestCount(), 0U);
}

class AuthorityOfTheTool : public NetworkOptionsTest
{
protected:
    AuthorityOfTheTool()
        : NetworkOptionsTest({.tls = standin::Tls::selfSigned})
    {
        writeFile(u"own.pem"_s, QByteArray::fromStdString(server.certificate()));
    }
};

TEST_F(AuthorityOfTheTool, isTrustedForEveryJobInPlaceOfTheSystems)
{
    const QString address = u"https://localhost:%1"_s.arg(server.port());
    EXPECT_EQ(run({u"login"_s, address, u"anna"_s, u"--password-stdin"_s}, "secret\n").status, 1);
    EXPECT_EQ(server.requestCount(), 0U);
    for (const QString& place : {u"own.pem"_s, u"."_s}) {
        options = {u"--cacert"_s, path(place)};
        doEveryJob(address);
        server.forgetRequests();
        QFile::remove(path(u"fetched"_s));
    }
}

/// A server that says a token aloud in each of its refusals.
class RepeatedToken : public NetworkOptionsTest
{
};

TEST_F(RepeatedToken, isShownNeitherByTheLogNorByAnError)
{
    const QByteArray token = Jira::apiToken;
    const QByteArray pair = QByteArray(Jira::email) + ':' + token;
    const QString text = u"no "_s + QLatin1String(token);
    const QJsonObject answer{{u"errorMessages"_s, QJsonArray{text, QLatin1String(pair.toBase64())}},
                             {u"error"_s, text},
                             {u"NSLocalizedDescription"_s, text}};
    const std::string said = QJsonDocument(answer).toJson().toStdString();
    const QStringList login = {u"--verbose"_s, u"login"_s, u"http://jira.example.test"_s, QLatin1String(Jira::email),
                               u"--token-stdin"_s};
    writeFile(u"plan.tessaloom"_s, "bytes");
    const auto expectNothing = [&](const Result& result) {
        EXPECT_EQ(result.status, 1);
        const std::string shown = (result.output + result.error).toStdString();
        EXPECT_THAT(shown, HasSubstr("***"));
        EXPECT_THAT(shown, Not(HasSubstr(token.toStdString())));
        EXPECT_THAT(shown, Not(HasSubstr(pair.toBase64().toStdString())));
    };
    server.misbehave(Match::next(), Fault().status(400, said, "application/json"));
    expectNothing(run(login, token + '\n'));
    ASSERT_EQ(run(login, token + '\n').status, 0);
    server.misbehave(Match(), Fault().status(400, said, "application/json"));
    for (const char* command : {"--verbose session", "--verbose whoami", "--verbose attachments ABC-1",
                                "--verbose upload ABC-1 plan.tessaloom", "upload ABC-1 plan.tessaloom",
                                "--verbose download ABC-1 1", "whoami"})
        expectNothing(run(words(command)));
}

} // namespace
