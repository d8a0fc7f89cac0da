// The loopback server: cpp-httplib on a free port, recording what arrives.
#include "support/LoopbackServer.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>

namespace tembril::test {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr auto kStartPoll = std::chrono::milliseconds(2);
/// Marks the request that `start` sends itself; it is answered at once and neither recorded nor handled.
constexpr const char* kWarmUpHeader = "X-Loopback-Warm-Up";

constexpr long kCertificateSeconds = 24 * 60 * 60;

/// A TLS server with a new P-256 key and a self-signed certificate for 127.0.0.1.
std::unique_ptr<httplib::Server> makeTlsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), kCertificateSeconds);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kLoopback), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(certificate, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return server;
}

}  // namespace

LoopbackServer::LoopbackServer(Scheme scheme)
    : _scheme(scheme), _server(scheme == Scheme::Https ? makeTlsServer() : std::make_unique<httplib::Server>()) {
    // One request per connection, so that stopping never waits for an idle client to go.
    _server->set_keep_alive_max_count(1);
    _server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.has_header(kWarmUpHeader)) {
            response.status = 204;
            return httplib::Server::HandlerResponse::Handled;
        }
        std::lock_guard lock(_mutex);
        _targets.push_back(request.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackServer::~LoopbackServer() {
    stop();
}

void LoopbackServer::start() {
    _port = _server->bind_to_any_port(kLoopback);
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running())
        std::this_thread::sleep_for(kStartPoll);
    // The library sets up some of its state on the first request it serves, behind a guard that ThreadSanitizer
    // does not see; served alone here, no two of its threads meet there later.
    httplib::Client client(url(""));
    client.enable_server_certificate_verification(false);
    client.Get("/", {{kWarmUpHeader, "1"}});
}

void LoopbackServer::stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _released.notify_all();
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

std::string LoopbackServer::url(const std::string& pathAndQuery) const {
    return std::string(_scheme == Scheme::Https ? "https://" : "http://") + kLoopback + ":" + std::to_string(_port) +
           pathAndQuery;
}

void LoopbackServer::holdUntilStopped() {
    std::unique_lock lock(_mutex);
    _released.wait(lock, [this] { return _stopping; });
}

std::vector<std::string> LoopbackServer::targets() const {
    std::lock_guard lock(_mutex);
    return _targets;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(_mutex);
    return _targets.size();
}

}  // namespace tembril::test
