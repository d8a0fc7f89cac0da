/// The game layer's entry until the game scene lands: no layer, so the switch shows an empty scene.
#include "gemGame/scene/WXGameView.h"

WXGameView* WXGameView::Layer() {
    return nullptr;
}
