/// Drains the Java layer's callback queue from the host's frame loop.
#include "engine/java/CallbackQueue.h"

#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"

namespace engine::java {

int deliverQueuedCallbacks(double elapsedSeconds) {
    // Without a Java layer there is nothing queued; saying so every frame would flood the log.
    if (!JavaRuntime::isRunning()) return 0;
    return JniHelper::callStaticIntMethod("tembril/host/Host", "deliver", elapsedSeconds).value_or(0);
}

}  // namespace engine::java
