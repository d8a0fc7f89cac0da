/// Reading a house-ad layout: the older layout format with a private loader library that knows the engine's
/// node types and one class of ours. Layouts come from downloaded packages, so the caller gets the root only
/// when it is of the class asked for; anything else counts as an unreadable file.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace houseAdLayout {

struct Read {
    engine::Node* root = nullptr;
    engine::RefPtr<kelream::KELAnimationManager> timeline;
};

/// Reads `file` (a bare name along the search paths or a full path) with `loader` under `className`.
Read read(const std::string& file, const std::string& className, kelream::NodeLoader* loader);

/// The node as `T`, or null when it is missing or of another kind.
template <class T>
T* as(engine::Node* node) {
    return dynamic_cast<T*>(node);
}

/// Starts the auto-play sequence of a timeline that runs nothing, without tween.
void playAutoSequence(kelream::KELAnimationManager* timeline);

}  // namespace houseAdLayout
