/// What every transfer of the engine shares: the address check made before the network is touched, and the
/// options that hold each transfer to http and https, checked certificates and its time-outs.
#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

namespace engine::net {

/// Why an address cannot be fetched (no host, a scheme other than http or https), "" when it can.
std::string addressProblem(const std::string& url);

/// Sets the address (as given), the allowed protocols, redirects, certificate checks, time-outs (seconds;
/// 0 leaves that limit off) and the error buffer, which must hold CURL_ERROR_SIZE bytes.
void applyCommonOptions(CURL* easy, const std::string& url, float connectSeconds, float totalSeconds,
                        char* errorBuffer);

/// Collects the header lines of the last response; lines of earlier responses in a redirect chain are dropped.
void collectHeaders(CURL* easy, std::vector<std::string>* lines);

/// The text for a failed transfer: curl's detailed message when it left one, else its code's text.
std::string transferError(CURLcode result, const char* errorBuffer);

/// The address as a log line shows it: without its query, which may carry a request's data.
std::string withoutQuery(const std::string& url);

}  // namespace engine::net
