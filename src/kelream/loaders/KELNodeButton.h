/// The touchable button of scene files (keyword "KELNodeButton"): it shows the nodes placed under it, reports
/// presses to the handlers bound by "stControl" and zooms while pressed.
#pragma once

#include "kelream/loaders/ZoomButton.h"

namespace kelream {

class KELNodeButton : public ZoomButton {
public:
    static KELNodeButton* create() { return createZoomButton<KELNodeButton>(); }

private:
    friend KELNodeButton* createZoomButton<KELNodeButton>();
    KELNodeButton() = default;
};

}  // namespace kelream
