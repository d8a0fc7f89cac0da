/// The statistics gateway client, used by the user-statistics uploads and the install-attribution requests.
/// It speaks the protocol of GatewayClient, GET only, with its own endpoints; the statistics server answers
/// with gzip streams, inflated before they are judged. It also carries its own copy of the payload scrambler,
/// whose noise comes from the C library generator.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/GatewayClient.h"
#include "sdk/NetAct.h"

class GameToolNet : private sdk::GatewayClient {
public:
    /// The process-wide client, created on first use.
    static GameToolNet* getInstance();

    using GatewayClient::checkResponeDataStatus;
    using GatewayClient::getUrl;
    using GatewayClient::sendHttp;
    using GatewayClient::sendHttpDyTime;
    /// Progress is only logged, never passed to the callback.
    using GatewayClient::downloadFile;

    /// min + (C library random number mod (max - min + 1)).
    int randomInt(int min, int max);
    /// The same from the client's own minimal-standard generator.
    int randomIntEx(int min, int max);
    /// Letters a-z, A-Z and digits, drawn with randomInt.
    std::string randomString(int length);

    // Payload packing.
    /// The scrambled form, with noise drawn by randomString.
    std::string encrypt(const std::string& text);
    std::string decrypt(const std::string& text);
    /// The gzip stream of the text up to its first NUL byte.
    std::string gzip(const std::string& text);
    std::vector<uint8_t> zip(const std::string& text);
    /// The whole text inflated (zlib or gzip); empty on failure.
    std::string UnGzip(const std::string& text);

protected:
    std::string randomKey(int length) override;

private:
    GameToolNet();

    uint64_t _generator;
};
