/// The zooming button of the older layouts (keyword "EXControlButton"): the scene button under its older name,
/// with the same fields, events and zoom.
#pragma once

#include "kelream/loaders/ControlLoaders.h"
#include "kelream/loaders/ZoomButton.h"

class EXControlButton : public kelream::ZoomButton {
public:
    static EXControlButton* create() { return kelream::createZoomButton<EXControlButton>(); }

private:
    friend EXControlButton* kelream::createZoomButton<EXControlButton>();
    EXControlButton() = default;
};

/// The older layouts' loader for "EXControlButton": "zoomOnTouchDown", "preferedSize" and "scaleRatio", the rest
/// through the control base.
class EXControlButtonLoader : public kelream::ZoomButtonLoader {
public:
    static constexpr const char* kKeyword = "EXControlButton";

protected:
    engine::Node* createNode(engine::Node* parent, kelream::KELReader* reader) override;
};
