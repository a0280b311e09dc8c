#include "tests/platform/foundation/SessionTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using testing::ElementsAre;

/// A server whose certificate nobody vouches for gets no byte of a request.
class URLSessionCertificateTest : public tests::SessionTest, public testing::WithParamInterface<standin::Tls>
{
protected:
    URLSessionCertificateTest()
        : SessionTest(optionsFor(GetParam()))
    {
    }

    static standin::Options optionsFor(standin::Tls tls)
    {
        standin::Options options;
        options.tls = tls;
        return options;
    }
};

TEST_P(URLSessionCertificateTest, failsTheRequest)
{
    const QString address = QStringLiteral("https://localhost:%1/").arg(server.port());
    run(tljira::URLRequest(address));
    EXPECT_THAT(events, ElementsAre("no response", "end -1202"));
    EXPECT_EQ(error->localizedDescription(),
              QStringLiteral("The certificate for this server is invalid. You might be connecting to a server that is "
                             "pretending to be “localhost” which could put your confidential information at risk."));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_P(URLSessionCertificateTest, failsTheDownload)
{
    const QString address = QStringLiteral("https://localhost:%1/").arg(server.port());
    session->downloadTaskWithRequest(tljira::URLRequest(address))->resume();
    ASSERT_TRUE(tests::waitUntil([this] { return ends == 1; }));
    EXPECT_THAT(events, ElementsAre("end -1202"));
    EXPECT_EQ(server.requestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(OfNoAuthority, URLSessionCertificateTest,
                         testing::Values(standin::Tls::selfSigned, standin::Tls::expired));

/// A company's own authority is named in the environment, as for other programs.
class URLSessionAuthorityTest : public tests::SessionTest
{
protected:
    URLSessionAuthorityTest()
        : SessionTest({.tls = standin::Tls::selfSigned})
    {
    }
    ~URLSessionAuthorityTest() override
    {
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("SSL_CERT_DIR");
    }

    QString writeCertificate(const QString& name) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(server.certificate()));
        return file.fileName();
    }
    /// The name under which OpenSSL looks for an authority in a folder.
    QString hashedName() const
    {
        const std::string text = server.certificate();
        const std::unique_ptr<BIO, int (*)(BIO*)> bytes(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())),
                                                        BIO_free);
        const std::unique_ptr<X509, void (*)(X509*)> certificate(
            PEM_read_bio_X509(bytes.get(), nullptr, nullptr, nullptr), X509_free);
        return QString::number(X509_subject_name_hash(certificate.get()), 16).rightJustified(8, u'0') +
               QStringLiteral(".0");
    }
    void ask()
    {
        events.clear();
        server.misbehave(standin::Match::next(), standin::Fault().status(200, "{}"));
        run(tljira::URLRequest(QStringLiteral("https://localhost:%1/").arg(server.port())));
    }

    QTemporaryDir folder;
};

TEST_F(URLSessionAuthorityTest, isTakenFromAFile)
{
    qputenv("SSL_CERT_FILE", writeCertificate(QStringLiteral("own.pem")).toUtf8());
    ask();
    EXPECT_THAT(events, ElementsAre("200", "end"));
}

TEST_F(URLSessionAuthorityTest, isTakenFromAFolder)
{
    writeCertificate(hashedName());
    qputenv("SSL_CERT_DIR", folder.path().toUtf8());
    ask();
    EXPECT_THAT(events, ElementsAre("200", "end"));
}

TEST_F(URLSessionAuthorityTest, isNoneWhereTheNamesAreEmpty)
{
    qputenv("SSL_CERT_FILE", "");
    qputenv("SSL_CERT_DIR", "");
    ask();
    EXPECT_THAT(events, ElementsAre("no response", "end -1202"));
}

TEST_F(URLSessionAuthorityTest, inAFileThatCannotBeReadIsAnErrorThatNamesTheFile)
{
    qputenv("SSL_CERT_FILE", "/no/such/file.pem");
    ask();
    EXPECT_THAT(events, ElementsAre("no response", "end -1200"));
    EXPECT_EQ(error.value_or(tljira::Error()).localizedDescription(),
              QStringLiteral("The certificates in “/no/such/file.pem”, which SSL_CERT_FILE names, cannot be read."));
}

/// A host names its own authorities, beside those of the system or in their place.
class URLSessionOwnAuthorityTest : public URLSessionAuthorityTest
{
protected:
    void trust(const QString& place, bool besideTheSystem)
    {
        auto configuration = tljira::URLSessionConfiguration::defaultSessionConfiguration();
        configuration.authorities = place;
        configuration.trustsSystemAuthorities = besideTheSystem;
        use(configuration);
        ask();
    }
    std::string text() const { return error.value_or(tljira::Error()).localizedDescription().toStdString(); }
    /// Of an authority that has nothing to do with the server. OpenSSL tells authorities apart by their names.
    QString writeOtherCertificate(const QString& name)
    {
        const std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        const std::unique_ptr<X509, void (*)(X509*)> certificate(X509_new(), X509_free);
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 86400);
        X509_set_pubkey(certificate.get(), key.get());
        X509_NAME* const owner = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(owner, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("another"), -1, -1,
                                   0);
        X509_set_issuer_name(certificate.get(), owner);
        EXPECT_NE(X509_sign(certificate.get(), key.get(), EVP_sha256()), 0);
        const std::unique_ptr<BIO, int (*)(BIO*)> bytes(BIO_new(BIO_s_mem()), BIO_free);
        EXPECT_EQ(PEM_write_bio_X509(bytes.get(), certificate.get()), 1);
        char* text = nullptr;
        const long size = BIO_get_mem_data(bytes.get(), &text);
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text, size);
        return file.fileName();
    }
};

TEST_F(URLSessionOwnAuthorityTest, isTakenFromAFile)
{
    const QString file = writeCertificate(QStringLiteral("own.pem"));
    for (const bool besideTheSystem : {true, false}) {
        trust(file, besideTheSystem);
        EXPECT_THAT(events, ElementsAre("200", "end"));
    }
}

TEST_F(URLSessionOwnAuthorityTest, isTakenFromAFolderWhateverItsName)
{
    writeOtherCertificate(QStringLiteral("a.crt"));
    writeCertificate(QStringLiteral("b of a company.crt"));
    QFile(folder.filePath(QStringLiteral("README"))).open(QFile::WriteOnly);
    for (const bool besideTheSystem : {true, false}) {
        trust(folder.path(), besideTheSystem);
        EXPECT_THAT(events, ElementsAre("200", "end"));
    }
}

TEST_F(URLSessionOwnAuthorityTest, countsBesideThoseOfTheSystemOrInTheirPlace)
{
    const QString other = writeOtherCertificate(QStringLiteral("other.pem"));
    trust(other, true);
    EXPECT_THAT(events, ElementsAre("no response", "end -1202"));
    // As the system would have it.
    qputenv("SSL_CERT_FILE", writeCertificate(QStringLiteral("system.pem")).toUtf8());
    trust(other, true);
    EXPECT_THAT(events, ElementsAre("200", "end"));
    trust(other, false);
    EXPECT_THAT(events, ElementsAre("no response", "end -1202"));
    qunsetenv("SSL_CERT_FILE");
    QTemporaryDir system;
    QFile::rename(folder.filePath(QStringLiteral("system.pem")), system.filePath(hashedName()));
    qputenv("SSL_CERT_DIR", system.path().toUtf8());
    trust(other, true);
    EXPECT_THAT(events, ElementsAre("200", "end"));
    trust(other, false);
    EXPECT_THAT(events, ElementsAre("no response", "end -1202"));
}

TEST_F(URLSessionOwnAuthorityTest, thatCannotBeReadIsAnErrorThatNamesThePlace)
{
    QFile broken(folder.filePath(QStringLiteral("broken.pem")));
    ASSERT_TRUE(broken.open(QFile::WriteOnly));
    broken.write("-----BEGIN CERTIFICATE-----\nwool\n-----END CERTIFICATE-----\n");
    broken.close();
    QFile key(folder.filePath(QStringLiteral("key.pem")));
    ASSERT_TRUE(key.open(QFile::WriteOnly));
    key.write("-----BEGIN PRIVATE KEY-----\nwool\n-----END PRIVATE KEY-----\n");
    key.close();
    QTemporaryDir empty;
    for (const QString& place : {QStringLiteral("/no/such/place"), empty.path(), broken.fileName(), key.fileName()}) {
        trust(place, false);
        EXPECT_THAT(events, ElementsAre("no response", "end -1200"));
        EXPECT_EQ(text(), "“" + place.toStdString() + "” holds no certificates of authorities, or cannot be read.");
    }
    trust(QString(), false);
    EXPECT_EQ(text(), "No certificates of authorities are named in place of the system’s.");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(URLSessionOwnAuthorityTest, countsFromTheNextRequestOnWhenItsFileIsMended)
{
    trust(folder.filePath(QStringLiteral("own.pem")), true);
    EXPECT_THAT(events, ElementsAre("no response", "end -1200"));
    writeCertificate(QStringLiteral("own.pem"));
    ask();
    EXPECT_THAT(events, ElementsAre("200", "end"));
}

/// Answers whatever the first connection says with plain text.
class PlainServer
{
public:
    PlainServer()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(m_listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(listen(m_listener, 1), 0);
        EXPECT_EQ(getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            const int connection = accept(m_listener, nullptr, nullptr);
            const std::string text = "HTTP/1.1 400 Bad Request\r\n\r\n";
            EXPECT_EQ(write(connection, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            char rest[4096];
            while (read(connection, rest, sizeof rest) > 0)
                ;
            close(connection);
        });
    }
    ~PlainServer()
    {
        m_thread.join();
        close(m_listener);
    }

    int port() const { return m_port; }

private:
    const int m_listener = socket(AF_INET, SOCK_STREAM, 0);
    int m_port = 0;
    std::thread m_thread;
};

class URLSessionPlainServerTest : public tests::SessionTest
{
};

TEST_F(URLSessionPlainServerTest, failsARequestThatWantsASecureConnection)
{
    const PlainServer plain;
    run(tljira::URLRequest(QStringLiteral("https://localhost:%1/").arg(plain.port())));
    EXPECT_THAT(events, ElementsAre("no response", "end -1200"));
    EXPECT_EQ(error->localizedDescription(),
              QStringLiteral("An SSL error has occurred and a secure connection to the server cannot be made."));
}

} // namespace
