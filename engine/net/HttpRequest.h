/// One HTTP request: method, address, header lines, body, time-outs and the callback that receives its
/// response. The address is sent exactly as given, without re-encoding.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/Bytes.h"

namespace engine::net {

class HttpClient;
class HttpResponse;

/// Runs once on the main thread, in a frame after the request was sent, whether it succeeded or not.
using HttpCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    static HttpRequest* create() { return static_cast<HttpRequest*>((new HttpRequest())->autorelease()); }
    HttpRequest() = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    /// Whole header lines, such as "Content-Type: text/plain".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    /// The body sent with a POST; it may be empty.
    void setRequestData(const char* data, size_t size) { _body.assign(data, data + size); }
    void setRequestData(const std::string& data) { _body.assign(data.begin(), data.end()); }
    const Bytes& getRequestData() const { return _body; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(HttpCallback callback) { _callback = std::move(callback); }
    const HttpCallback& getResponseCallback() const { return _callback; }

    /// Seconds allowed to connect and for the whole exchange; 0 takes the client's defaults.
    void setConnectTimeout(float seconds) { _connectTimeout = seconds; }
    float getConnectTimeout() const { return _connectTimeout; }
    void setTotalTimeout(float seconds) { _totalTimeout = seconds; }
    float getTotalTimeout() const { return _totalTimeout; }

private:
    Type _type = Type::GET;
    std::string _url;
    std::vector<std::string> _headers;
    Bytes _body;
    std::string _tag;
    HttpCallback _callback;
    float _connectTimeout = 0;
    float _totalTimeout = 0;
};

}  // namespace engine::net
