/// The Java layer never calls into the game directly: it queues every callback, and the host delivers the due
/// ones once a frame, on the main thread and on the game's clock, so that an answer always arrives in a later frame.
#pragma once

namespace engine::java {

/// Advances the Java layer's clock by the frame's span and runs, in order of due time and then of queueing, every
/// callback that is due. Callbacks queued while it runs wait for the next call. The host calls it once a frame
/// before the director's main loop, and with 0 before it brings the game back to the foreground. Returns how
/// many ran; with no JVM, none.
int deliverQueuedCallbacks(double elapsedSeconds);

}  // namespace engine::java
