// Redirects seen from an https server: the client trusts a certificate made for
// the test, follows a redirect that stays on https and refuses one to plain http.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../support/LoopbackServer.h"
#include "../support/TempDir.h"
#include "runtime/core/Log.h"
#include "runtime/net/HttpClient.h"

using rt::HttpRequest;
using rt::HttpTransfer;
using testsupport::LoopbackServer;

namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || X509_add_ext(cert, ext, -1) != 1) throw std::runtime_error("certificate extension refused");
    X509_EXTENSION_free(ext);
}

// A self-signed certificate for 127.0.0.1 and localhost, valid for an hour,
// written as PEM: the certificate (also what the client trusts) and its key.
void makeCertificate(const std::string& certPath, const std::string& keyPath) {
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert(X509_new());
    if (!key || !cert) throw std::runtime_error("cannot make a key or certificate");
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(cert.get(), name);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) throw std::runtime_error("cannot sign the certificate");

    FILE* c = std::fopen(certPath.c_str(), "w");
    bool ok = c && PEM_write_X509(c, cert.get()) == 1;
    if (c) std::fclose(c);
    FILE* k = std::fopen(keyPath.c_str(), "w");
    ok = ok && k && PEM_write_PrivateKey(k, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (k) std::fclose(k);
    if (!ok) throw std::runtime_error("cannot write the certificate");
}

class HttpRedirectTlsTest : public ::testing::Test {
protected:
    // The failures' log lines stay out of the test output.
    void SetUp() override {
        m_oldSink = rt::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override { rt::setLogSink(m_oldSink); }

    static std::string certPath(const hctest::TempDir& d) { return (d / "server.pem").string(); }
    static std::string keyPath(const hctest::TempDir& d) { return (d / "server.key").string(); }

    // What the transfer dispatched at its end, polled as a display would with a
    // hard bound so that a broken client fails the test instead of hanging it.
    std::vector<std::string> run(rt::HttpClient& client, std::shared_ptr<HttpTransfer>& t, HttpRequest req) {
        std::vector<std::string> ends;
        t = client.start(std::move(req));
        t->addListener(rt::EventType::Complete, "test", [&](rt::Event&) { ends.push_back(rt::EventType::Complete); });
        t->addListener(rt::EventType::IoError, "test", [&](rt::Event&) { ends.push_back(rt::EventType::IoError); });
        for (int i = 0; i < 3000 && ends.empty(); ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One that never ended must not dispatch into `ends` once it is gone.
        if (ends.empty()) client.cancel(t);
        return ends;
    }

    static HttpRequest request(const std::string& method, std::string url) {
        HttpRequest r;
        r.method = method;
        r.url = std::move(url);
        if (method == "POST") r.body = R"({"idToken":"t"})";
        return r;
    }

    hctest::TempDir dir;
    // Made before the server below reads it.
    bool made = (makeCertificate(certPath(dir), keyPath(dir)), true);
    LoopbackServer plain;  // both servers outlive the client's connections
    LoopbackServer secure{certPath(dir), keyPath(dir)};
    rt::HttpClient client;
    std::vector<std::string> logs;

private:
    rt::LogSink m_oldSink;
};

// The trust works: a redirect that stays on https is followed to its answer,
// and without the test's certificate the same server is refused.
TEST_F(HttpRedirectTlsTest, AnHttpsRedirectToHttpsIsFollowed) {
    secure.handle("/start", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(secure.url("/landing"), 302);
    });
    secure.handle("/landing", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("arrived", "text/plain");
    });
    client.setCaFile(certPath(dir));
    std::shared_ptr<HttpTransfer> t;
    EXPECT_EQ(run(client, t, request("GET", secure.url("/start"))), std::vector<std::string>{rt::EventType::Complete})
        << t->errorText();
    EXPECT_EQ(t->data(), "arrived");
    EXPECT_EQ(t->status(), 200);

    rt::HttpClient untrusting;
    EXPECT_EQ(run(untrusting, t, request("GET", secure.url("/landing"))),
              std::vector<std::string>{rt::EventType::IoError});
    EXPECT_EQ(t->data(), "");
}

// A request begun on https never goes on over plain http, whatever the kind of
// redirect: the plain server hears nothing and the transfer fails.
TEST_F(HttpRedirectTlsTest, AnHttpsRedirectToHttpIsRefused) {
    plain.body("/elsewhere", "forged answer");
    struct Case {
        const char* method;
        int status;
    };
    client.setCaFile(certPath(dir));
    for (Case c : {Case{"GET", 302}, Case{"POST", 307}, Case{"GET", 301}, Case{"POST", 308}}) {
        secure.handle("/moved", [this, c](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(plain.url("/elsewhere"), c.status);
        });
        std::shared_ptr<HttpTransfer> t;
        EXPECT_EQ(run(client, t, request(c.method, secure.url("/moved"))),
                  std::vector<std::string>{rt::EventType::IoError})
            << c.method << " " << c.status;
        EXPECT_TRUE(t->failed()) << c.method << " " << c.status;
        EXPECT_EQ(t->data(), "") << c.method << " " << c.status;
    }
    EXPECT_TRUE(plain.received().empty());
}

}  // namespace
