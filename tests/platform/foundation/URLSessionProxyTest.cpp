#include "platform/foundation/Log.h"
#include "tests/kit/LoopbackProxy.h"
#include "tests/platform/foundation/SessionTest.h"

namespace {

using namespace Qt::StringLiterals;
using testing::ElementsAre;
using testing::HasSubstr;
using tests::LoopbackProxy;

/// Nobody knows a server of this name but a proxy.
const QString hidden = u"http://only-the-proxy-knows.test/"_s;

class URLSessionProxyTest : public tests::SessionTest
{
protected:
    URLSessionProxyTest()
    {
        for (const char* variable :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            qunsetenv(variable);
        server.misbehave(standin::Match(), standin::Fault().status(200, "[]", "application/json"));
    }

    static QString addressOf(const LoopbackProxy& proxy, const QString& scheme = u"http"_s,
                             const QString& credentials = {})
    {
        return scheme + u"://"_s + (credentials.isEmpty() ? QString() : credentials + u'@') +
               u"127.0.0.1:%1"_s.arg(proxy.port());
    }
    static tljira::URLSessionConfiguration by(const std::optional<QString>& proxy)
    {
        auto configuration = tljira::URLSessionConfiguration::defaultSessionConfiguration();
        configuration.proxy = proxy;
        return configuration;
    }
    std::string text() const { return error.value_or(tljira::Error()).localizedDescription().toStdString(); }

    LoopbackProxy proxy{server.port()};
};

TEST_F(URLSessionProxyTest, isAskedForWhatTheAddressSays)
{
    use(by(addressOf(proxy)));
    run(tljira::URLRequest(hidden + u"a?b=c"_s));
    EXPECT_THAT(events, ElementsAre("200", "end"));
    EXPECT_THAT(proxy.asked(), ElementsAre("GET http://only-the-proxy-knows.test/a?b=c"));
    EXPECT_EQ(server.lastRequest().header("Host"), "only-the-proxy-knows.test");
}

TEST_F(URLSessionProxyTest, opensATunnelForAServerAtAnotherPlace)
{
    auto configuration = by(addressOf(proxy));
    configuration.routes = {u"only-the-proxy-knows.test:80:elsewhere.test:8080"_s};
    use(configuration);
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("200", "end"));
    EXPECT_THAT(proxy.asked(), ElementsAre("CONNECT elsewhere.test:8080"));
    EXPECT_EQ(server.lastRequest().header("Host"), "only-the-proxy-knows.test");
}

TEST_F(URLSessionProxyTest, speaksSocksWithNamesOrWithoutThem)
{
    use(by(addressOf(proxy, u"socks5h"_s)));
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("200", "end"));
    EXPECT_THAT(proxy.asked(), ElementsAre("SOCKS only-the-proxy-knows.test:80"));
    use(by(addressOf(proxy, u"socks5"_s)));
    run(requestFor(""));
    EXPECT_THAT(events, ElementsAre("200", "end"));
    EXPECT_EQ(proxy.asked().at(1), "SOCKS 127.0.0.1:" + std::to_string(server.port()));
}

TEST_F(URLSessionProxyTest, isThatOfTheEnvironmentUnlessOneIsChosen)
{
    const LoopbackProxy chosen(server.port());
    qputenv("http_proxy", addressOf(proxy).toLatin1());
    use(by(std::nullopt));
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("200", "end"));
    EXPECT_EQ(proxy.asked().size(), 1U);

    qputenv("no_proxy", "*");
    use(by(addressOf(chosen)));
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("200", "end"));
    EXPECT_EQ(proxy.asked().size(), 1U);
    EXPECT_EQ(chosen.asked().size(), 1U);
}

TEST_F(URLSessionProxyTest, isNoneWhereNoneIsChosen)
{
    qputenv("http_proxy", addressOf(proxy).toLatin1());
    use(by(QString()));
    run(requestFor(""));
    EXPECT_THAT(events, ElementsAre("200", "end"));
    EXPECT_THAT(proxy.asked(), ElementsAre());
}

class URLSessionProxyWithUsersTest : public URLSessionProxyTest, public testing::WithParamInterface<const char*>
{
protected:
    LoopbackProxy strict{server.port(), "anna:p@ss:word"};
    const QString scheme = QString::fromLatin1(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Kinds, URLSessionProxyWithUsersTest, testing::Values("http", "socks5h"));

TEST_P(URLSessionProxyWithUsersTest, isToldWhoAsks)
{
    use(by(addressOf(strict, scheme, u"anna:p%40ss%3Aword"_s)));
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("200", "end"));
    EXPECT_EQ(server.lastRequest().headerCount("Proxy-Authorization"), scheme == u"http" ? 1 : 0);
}

TEST_P(URLSessionProxyWithUsersTest, refusesOthersInWords)
{
    for (const QString& credentials : {QString(), u"anna:wrong-one"_s}) {
        use(by(addressOf(strict, scheme, credentials)));
        run(tljira::URLRequest(hidden));
        EXPECT_THAT(events, ElementsAre("no response", "end -1004"));
        EXPECT_THAT(text(), HasSubstr("The proxy “" + addressOf(strict, scheme).toStdString() + "” "));
        EXPECT_THAT(text(), HasSubstr(scheme == u"http" ? "wants a user and a password" : "does not connect"));
        EXPECT_THAT(text(), testing::Not(HasSubstr("wrong-one")));
    }
    EXPECT_EQ(server.requestCount(), 0U);
}

TEST_F(URLSessionProxyTest, saysWhyItOpensNoTunnel)
{
    proxy.refuse(403);
    auto configuration = by(addressOf(proxy));
    configuration.routes = {u"only-the-proxy-knows.test:80:elsewhere.test:8080"_s};
    use(configuration);
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("no response", "end -1004"));
    EXPECT_EQ(text(), "The proxy “" + addressOf(proxy).toStdString() + "” answers with status 403.");
    use(by(addressOf(proxy, u"socks5h"_s)));
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("no response", "end -1004"));
    EXPECT_EQ(text(),
              "The proxy “" + addressOf(proxy, u"socks5h"_s).toStdString() + "” does not connect to the server.");
}

TEST_F(URLSessionProxyTest, thatIsNotThereIsNamedWithoutItsCredentials)
{
    use(by(u"http://anna:the-password@127.0.0.1:1"_s));
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("no response", "end -1004"));
    EXPECT_EQ(text(), "Could not connect to the proxy “http://127.0.0.1:1”.");
    use(by(u"http://anna:the-password@no-such-proxy.invalid:3128"_s));
    run(tljira::URLRequest(hidden));
    EXPECT_THAT(events, ElementsAre("no response", "end -1003"));
    EXPECT_EQ(text(), "The proxy “http://no-such-proxy.invalid:3128” could not be found.");
}

TEST_F(URLSessionProxyTest, itsPasswordIsInNoLineOfTheLog)
{
    use(by(addressOf(proxy, u"http"_s, u"anna:p%40ss%3Aword"_s)));
    run(tljira::URLRequest(hidden));
    tljira::log(u"p@ss:word p%%40ss%%3Aword YW5uYTpwQHNzOndvcmQ= word");
    EXPECT_EQ(log.lines(), QStringList(u"*** *** *** word"_s));
}

class URLSessionBadProxyTest : public URLSessionProxyTest, public testing::WithParamInterface<const char*>
{
};

INSTANTIATE_TEST_SUITE_P(All, URLSessionBadProxyTest,
                         testing::Values("proxy.test:3128", "http://proxy.test", "http://:3128", "ftp://proxy.test:21",
                                         "https://proxy.test:3128", "http://proxy.test:99999", "http://proxy.test:0",
                                         "http://proxy.test:3128/path", "socks4://proxy.test:1080", " ", "http://a b:1",
                                         "http://anna:the-password@proxy.test"));

TEST_P(URLSessionBadProxyTest, isAnErrorThatNamesIt)
{
    use(by(QString::fromLatin1(GetParam())));
    run(requestFor(""));
    EXPECT_THAT(events, ElementsAre("no response", "end -1000"));
    EXPECT_THAT(text(), HasSubstr("is no address of a proxy: http://HOST:PORT"));
    const std::string given = GetParam();
    if (given.find("the-password") == std::string::npos) {
        EXPECT_THAT(text(), HasSubstr("“" + given + "”"));
    }
    EXPECT_THAT(text(), testing::Not(HasSubstr("the-password")));
    EXPECT_EQ(server.requestCount(), 0U);
}

TEST_F(URLSessionProxyTest, badRoutesAndNamesOfAgentsAreErrorsToo)
{
    auto configuration = by(QString());
    configuration.routes = {u"jira.example.test:80:127.0.0.1:8080"_s, u"nonsense"_s};
    use(configuration);
    run(requestFor(""));
    EXPECT_THAT(events, ElementsAre("no response", "end -1000"));
    EXPECT_EQ(text(), "“nonsense” is no route of the form HOST:PORT:ADDRESS:PORT.");
    for (const QString& name : {u"a\r\nX-Evil: 1"_s, u"a\nb"_s, u"a\u0085b"_s}) {
        configuration = by(QString());
        configuration.userAgent = name;
        use(configuration);
        run(requestFor(""));
        EXPECT_THAT(events, ElementsAre("no response", "end -1000"));
        EXPECT_THAT(text(), HasSubstr("The name of the user agent has a line break"));
    }
    EXPECT_EQ(server.requestCount(), 0U);
}

TEST_F(URLSessionProxyTest, theNameOfAnAgentIsSent)
{
    auto configuration = by(QString());
    configuration.userAgent = u"Weaver/2.1 (wool)"_s;
    use(configuration);
    run(requestFor(""));
    EXPECT_EQ(server.lastRequest().header("User-Agent"), "Weaver/2.1 (wool)");
    EXPECT_EQ(server.lastRequest().headerCount("User-Agent"), 1);
}

} // namespace
