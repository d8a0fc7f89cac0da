/// What came back for one request: whether it succeeded (the exchange completed with a 2xx status), the
/// status, the body (also for error statuses), the final response's header lines and, on failure, why.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/Bytes.h"
#include "engine/net/HttpRequest.h"

namespace engine::net {

class HttpResponse : public Ref {
public:
    HttpResponse(HttpRequest* request, bool succeeded, long status, Bytes body, std::vector<std::string> headers,
                 std::string error)
        : _request(request),
          _succeeded(succeeded),
          _status(status),
          _body(std::move(body)),
          _headers(std::move(headers)),
          _error(std::move(error)) {}

    HttpRequest* getHttpRequest() const { return _request.get(); }
    bool isSucceed() const { return _succeeded; }
    /// The HTTP status, 0 when no response arrived.
    long getResponseCode() const { return _status; }
    const Bytes& getResponseData() const { return _body; }
    std::string getResponseDataString() const { return toString(_body); }
    /// Header lines of the final response (after redirects), without line ends or the status line.
    const std::vector<std::string>& getResponseHeaders() const { return _headers; }
    /// The value of the first header of that name (compared without case), "" when there is none.
    std::string getResponseHeader(const std::string& name) const;
    /// Why the request failed, "" when it succeeded.
    const std::string& getErrorBuffer() const { return _error; }

private:
    RefPtr<HttpRequest> _request;
    bool _succeeded;
    long _status;
    Bytes _body;
    std::vector<std::string> _headers;
    std::string _error;
};

}  // namespace engine::net
