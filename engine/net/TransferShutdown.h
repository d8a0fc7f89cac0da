/// The end of the director ends the transfers still under way: they are cancelled then, on the main thread, so
/// that their owners can release what they hold there instead of leaving it at the end of the process.
#pragma once

namespace engine::net {

/// Arranges that the current director's end stops the transfer thread. Call on the main thread before adding a
/// transfer.
void stopTransfersWithTheDirector();

/// True while cancellations are reported on the main thread at the director's end, where references may be dropped.
bool cancellingOnTheMainThread();

}  // namespace engine::net
