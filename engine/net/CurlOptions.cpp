/// Common transfer options and the address check.
#include "engine/net/CurlOptions.h"

#include <strings.h>

#include <memory>

namespace engine::net {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 8;
constexpr float kMillisPerSecond = 1000;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* lines = static_cast<std::vector<std::string>*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // A status line opens a new response: a redirect's headers are not the final answer's.
    if (line.rfind("HTTP/", 0) == 0) {
        lines->clear();
    } else if (!line.empty()) {
        lines->push_back(std::move(line));
    }
    return size * count;
}

}  // namespace

std::string addressProblem(const std::string& url) {
    // Read the host from the text itself: the transfer library's parser takes "http:///x" to mean host "x".
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return "not a valid address: no scheme or host";
    const std::string scheme = url.substr(0, schemeEnd);
    if (strcasecmp(scheme.c_str(), "http") != 0 && strcasecmp(scheme.c_str(), "https") != 0) {
        return "unsupported scheme: only http and https";
    }
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    std::string authority = url.substr(
        authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    const size_t portStart =
        authority.empty() || authority[0] == '[' ? authority.find(':', authority.find(']')) : authority.find(':');
    if (authority.substr(0, portStart).empty()) return "not a valid address: no host";

    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return "not a valid address";
    }
    return {};
}

void applyCommonOptions(CURL* easy, const std::string& url, float connectSeconds, float totalSeconds,
                        char* errorBuffer) {
    errorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // The path goes out as written: no squashing of dot segments.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    if (connectSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectSeconds * kMillisPerSecond));
    }
    if (totalSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalSeconds * kMillisPerSecond));
    }
}

void collectHeaders(CURL* easy, std::vector<std::string>* lines) {
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, lines);
}

std::string transferError(CURLcode result, const char* errorBuffer) {
    return errorBuffer && *errorBuffer ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
}

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find('?'));
}

}  // namespace engine::net
