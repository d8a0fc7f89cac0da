/// The SDK's client for the maker's gateways: house ads, tracking, user behaviour, the server configuration,
/// level statistics and retention. GET and POST; see GatewayClient for the protocol.
#pragma once

#include "sdk/GatewayClient.h"
#include "sdk/NetAct.h"

class VorlundNet : public sdk::GatewayClient {
public:
    /// The process-wide client, created on first use.
    static VorlundNet* getInstance();

protected:
    std::string randomKey(int length) override;

private:
    VorlundNet();
};
