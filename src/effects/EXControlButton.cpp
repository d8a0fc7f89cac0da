// The older layouts' zooming button and its loader.
#include "effects/EXControlButton.h"

engine::Node* EXControlButtonLoader::createNode(engine::Node*, kelream::KELReader*) {
    return EXControlButton::create();
}
