/// Stopping the transfer thread from a shutdown handler of the director.
#include "engine/net/TransferShutdown.h"

#include "engine/core/Director.h"
#include "engine/net/CurlWorker.h"

namespace engine::net {
namespace {

// The director whose end stops the transfers, and whether that is happening now.
Director* g_stopsWith = nullptr;
bool g_cancellingOnMainThread = false;

}  // namespace

void stopTransfersWithTheDirector() {
    Director* director = Director::getInstance();
    if (g_stopsWith == director) return;
    g_stopsWith = director;
    director->addShutdownHandler([] {
        g_stopsWith = nullptr;
        g_cancellingOnMainThread = true;
        CurlWorker::shared().stop();
        g_cancellingOnMainThread = false;
    });
}

bool cancellingOnTheMainThread() {
    return g_cancellingOnMainThread;
}

}  // namespace engine::net
