/// Requests go to the transfer thread as plain data; results come back to the main thread through the
/// scheduler, where the response object is made and the callback runs. Reference counts are only ever
/// touched on the main thread.
#include "engine/net/HttpClient.h"

#include <strings.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/net/CurlOptions.h"
#include "engine/net/CurlWorker.h"
#include "engine/net/TransferShutdown.h"

namespace engine::net {
namespace {

HttpClient* g_instance = nullptr;

constexpr long kFirstSuccess = 200;
constexpr long kLastSuccess = 299;

struct HttpJob {
    // Both references are taken and dropped on the main thread only. Holding the scheduler keeps the answer's
    // way back valid even if the director goes meanwhile.
    RefPtr<HttpRequest> request;
    RefPtr<Scheduler> scheduler;
    std::string url;
    Bytes body;
    curl_slist* headerList = nullptr;
    CURL* easy = nullptr;  // transfer thread only, while the transfer runs
    Bytes responseBody;
    // Set when the body passed the limit: the length the answer announced (-1 when it announced none) and the
    // bytes that had come by then.
    bool overLimit = false;
    curl_off_t announced = -1;
    size_t received = 0;
    std::vector<std::string> responseHeaders;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    long status = 0;
    bool succeeded = false;
    std::string error;

    ~HttpJob() { curl_slist_free_all(headerList); }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<HttpJob*>(user);
    const size_t bytes = size * count;
    // An answer that announces more than the limit ends at its first bytes; one without a length, once it
    // passes the limit.
    curl_off_t announced = -1;
    curl_easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > static_cast<curl_off_t>(HttpClient::kMaxAnswerBytes) ||
        job->responseBody.size() + bytes > HttpClient::kMaxAnswerBytes) {
        job->overLimit = true;
        job->announced = announced;
        job->received = job->responseBody.size() + bytes;
        return 0;
    }
    job->responseBody.insert(job->responseBody.end(), data, data + bytes);
    return bytes;
}

/// Why an answer past the limit failed; written to the log once.
std::string overLimitError(const HttpJob& job) {
    const std::string size = job.announced >= 0
                                 ? "of " + std::to_string(job.announced) + " bytes"
                                 : "without a length, at " + std::to_string(job.received) + " bytes so far,";
    return "the answer " + size + " passes the limit of " + std::to_string(HttpClient::kMaxAnswerBytes) +
           " bytes; the request fails";
}

bool hasHeader(const std::vector<std::string>& headers, const char* name) {
    const size_t length = std::char_traits<char>::length(name);
    for (const auto& line : headers) {
        if (line.size() >= length && strncasecmp(line.c_str(), name, length) == 0 &&
            (line.size() == length || line[length] == ':')) {
            return true;
        }
    }
    return false;
}

/// Runs on the main thread: hands the response to the request's callback.
void deliver(const std::shared_ptr<HttpJob>& job) {
    const RefPtr<Scheduler> scheduler = std::move(job->scheduler);
    RefPtr<HttpRequest> request = std::move(job->request);
    if (!request) return;
    if (job->overLimit) log("HTTP %s: %s", withoutQuery(job->url).c_str(), job->error.c_str());
    RefPtr<HttpResponse> response =
        makeRef<HttpResponse>(request.get(), job->succeeded, job->status, std::move(job->responseBody),
                              std::move(job->responseHeaders), std::move(job->error));
    // A copy, so that the callback may replace the request's own.
    const HttpCallback callback = request->getResponseCallback();
    if (callback) callback(HttpClient::getInstance(), response.get());
}

void postToMainThread(const std::shared_ptr<HttpJob>& job) {
    job->scheduler->performFunctionInMainThread([job] { deliver(job); });
}

/// Runs on the transfer thread when the exchange has ended.
void onTransferDone(const std::shared_ptr<HttpJob>& job, CURL* easy, CURLcode result, bool cancelled) {
    if (cancelled) {
        if (cancellingOnTheMainThread()) {
            // The director is ending and this is its thread: the request goes now, and no answer comes.
            job->request = nullptr;
            job->scheduler = nullptr;
        } else {
            // The process is ending; references may only be dropped on the main thread.
            job->request.detach();
            job->scheduler.detach();
        }
        return;
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &job->status);
    job->easy = nullptr;
    if (job->overLimit) {
        job->error = overLimitError(*job);
        job->responseBody.clear();
    } else if (result != CURLE_OK) {
        job->error = transferError(result, job->errorBuffer);
    } else if (job->status < kFirstSuccess || job->status > kLastSuccess) {
        job->error = "HTTP status " + std::to_string(job->status);
    } else {
        job->succeeded = true;
    }
    postToMainThread(job);
}

}  // namespace

std::string HttpResponse::getResponseHeader(const std::string& name) const {
    for (const auto& line : _headers) {
        if (line.size() > name.size() && line[name.size()] == ':' &&
            strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            const size_t start = line.find_first_not_of(" \t", name.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

HttpClient* HttpClient::getInstance() {
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

void HttpClient::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void HttpClient::setDefaultTimeouts(float connectSeconds, float totalSeconds) {
    _connectTimeout = connectSeconds;
    _totalTimeout = totalSeconds;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    stopTransfersWithTheDirector();
    auto job = std::make_shared<HttpJob>();
    job->request = request;
    job->scheduler = Director::getInstance()->getScheduler();
    job->url = request->getUrl();

    if (std::string problem = addressProblem(job->url); !problem.empty()) {
        job->error = std::move(problem);
        postToMainThread(job);
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        job->error = "cannot start a transfer";
        postToMainThread(job);
        return;
    }
    const float connect = request->getConnectTimeout() > 0 ? request->getConnectTimeout() : _connectTimeout;
    const float total = request->getTotalTimeout() > 0 ? request->getTotalTimeout() : _totalTimeout;
    applyCommonOptions(easy, job->url, connect, total, job->errorBuffer);
    collectHeaders(easy, &job->responseHeaders);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    job->easy = easy;
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());

    const auto& headers = request->getHeaders();
    for (const auto& line : headers)
        job->headerList = curl_slist_append(job->headerList, line.c_str());
    // No "Expect: 100-continue" round trip before large bodies unless the caller asks for one.
    if (!hasHeader(headers, "Expect")) job->headerList = curl_slist_append(job->headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headerList);

    if (request->getRequestType() == HttpRequest::Type::POST) {
        job->body = request->getRequestData();
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->body.empty() ? "" : (const char*)job->body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    CurlWorker::shared().add(
        easy, [job](CURL* handle, CURLcode result, bool cancelled) { onTransferDone(job, handle, result, cancelled); });
}

}  // namespace engine::net
