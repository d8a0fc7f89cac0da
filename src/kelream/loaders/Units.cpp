// Units and corners of scene positions and sizes, the scale conversions, and the layer loader.
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "kelream/KELReader.h"
#include "kelream/loaders/NodeLoader.h"

namespace kelream {

namespace {

// Converts the numbers of a scene file into absolute positions, sizes and scales, and loads layer
// nodes. The conversions are free functions without stored state; their results depend on the
// arguments and, for many units, on the global resolution scale read from KELReader. Positions are
// first converted per axis and then measured from the chosen corner, while scales are built from
// flag bits. Unit or kind numbers that are not known give zero instead of an error.
constexpr float kPercent = 100.0f;

// The values are single bits that may be combined: 18 is 16 + 2, the inverse of the main scale.
enum ScaleFlag : int {
    kScaleByResolution = 1,
    kScaleByMain = 2,
    kScaleXByAdditional = 4,
    kScaleYByAdditional = 8,
    kScaleInvert = 16,
};

// Read by casting a plain number, so renumbering an entry changes what existing numbers mean.
// Unlike the corner used with separate units, this one value selects both the corner and the unit.
enum class SinglePositionKind : int {
    BottomLeft = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomRight = 3,
    Percent = 4,
    Scaled = 5,
};

// With a resolution scale of 2 and a main scale of 1.5, a value of 10 gives 20 as points and 30 as
// scaled points. As a percentage of a 480 extent it gives 48, with neither scale applied.
float positionCoordinate(float value, int unit, float mainScale, float containerExtent) {
    const float resolution = KELReader::getResolutionScale();
    switch (static_cast<PositionUnit>(unit)) {
        case PositionUnit::Points: return value * resolution;
        case PositionUnit::ScaledPoints: return mainScale * value * resolution;
        case PositionUnit::Percent: return value * containerExtent / kPercent;
    }
    return 0;
}

// The inset units give what is left of the container: extent 480, value 20 and resolution scale 2
// make 480 - 40 = 440. An inset larger than the container gives a negative size, as nothing clamps
// it.
float sizeDimension(float value, int unit, float mainScale, float containerExtent) {
    const float resolution = KELReader::getResolutionScale();
    switch (static_cast<SizeUnit>(unit)) {
        case SizeUnit::Points: return value * resolution;
        case SizeUnit::ScaledPoints: return value * mainScale * resolution;
        case SizeUnit::Percent: return value * containerExtent / kPercent;
        case SizeUnit::InsetPoints: return containerExtent - value * resolution;
        case SizeUnit::InsetScaledPoints: return containerExtent - mainScale * value * resolution;
    }
    return 0;
}

}  // namespace

// Units are resolved before the corner, so the subtraction works on absolute distances. In a 480
// by 320 container, distances of 20 and 10 from the top right become (460, 310). The second scale
// argument is ignored.
engine::Vec2 getAbsolutePosition(float mainScale, float, const engine::Vec2& point, int corner, int xUnit, int yUnit,
                                 const engine::Size& containerSize) {
    const float x = positionCoordinate(point.x, xUnit, mainScale, containerSize.width);
    const float y = positionCoordinate(point.y, yUnit, mainScale, containerSize.height);
    const float width = containerSize.width;
    const float height = containerSize.height;
    switch (static_cast<PositionReferenceCorner>(corner)) {
        case PositionReferenceCorner::TopLeft: return engine::Vec2(x, height - y);
        case PositionReferenceCorner::TopRight: return engine::Vec2(width - x, height - y);
        case PositionReferenceCorner::BottomRight: return engine::Vec2(width - x, y);
        case PositionReferenceCorner::BottomLeft: break;
    }
    // Reached for the bottom-left corner, which needs no mirroring, and for unknown corner
    // numbers.
    return engine::Vec2(x, y);
}

engine::Size getAbsoluteSize(float mainScale, float, const engine::Size& size, int widthUnit, int heightUnit,
                             const engine::Size& containerSize) {
    return engine::Size(sizeDimension(size.width, widthUnit, mainScale, containerSize.width),
                        sizeDimension(size.height, heightUnit, mainScale, containerSize.height));
}

// With resolution scale 2, main scale 1.5 and flags 19 (16 + 2 + 1), the factor is 1 / 3, so an x
// of 6 becomes 2. No flags leave x and y unchanged.
engine::Vec2 getAbsoluteScale(float mainScale, float additionalScale, float x, float y, int flags) {
    float fx = 1;
    float fy = 1;
    // This assigns instead of multiplying, so it has to stay ahead of the other factors.
    if (flags & kScaleByResolution) fx = fy = KELReader::getResolutionScale();
    if (flags & kScaleByMain) {
        fx *= mainScale;
        fy *= mainScale;
    }
    if (flags & kScaleXByAdditional) fx *= additionalScale;
    if (flags & kScaleYByAdditional) fy *= additionalScale;
    // Inversion comes last so that it covers the whole product. The factors in use must not be
    // zero, since they become the divisor.
    if (flags & kScaleInvert) {
        fx = 1 / fx;
        fy = 1 / fy;
    }
    return engine::Vec2(x * fx, y * fy);
}

// The resolution scale is part of the factor even without flags. The two additional-scale bits
// have no effect in this overload.
float getAbsoluteScale(float mainScale, float, float value, int flags) {
    const float resolution = KELReader::getResolutionScale();
    float factor = resolution;
    if (flags & kScaleByResolution) factor *= resolution;
    if (flags & kScaleByMain) factor *= mainScale;
    if (flags & kScaleInvert) factor = 1 / factor;
    return value * factor;
}

engine::Vec2 getAbsolutePosition(const engine::Vec2& value, int positionType, const engine::Size& containerSize,
                                 const std::string&) {
    const float width = containerSize.width;
    const float height = containerSize.height;
    switch (static_cast<SinglePositionKind>(positionType)) {
        case SinglePositionKind::BottomLeft: return value;
        case SinglePositionKind::TopLeft: return engine::Vec2(value.x, height - value.y);
        case SinglePositionKind::TopRight: return engine::Vec2(width - value.x, height - value.y);
        case SinglePositionKind::BottomRight: return engine::Vec2(width - value.x, value.y);
        case SinglePositionKind::Percent:
            // The casts drop the fraction: 50 percent of a width of 333 is 166.5 and becomes 166.
            return engine::Vec2(static_cast<float>(static_cast<int>(width * value.x / kPercent)),
                                static_cast<float>(static_cast<int>(height * value.y / kPercent)));
        case SinglePositionKind::Scaled: {
            const float scale = KELReader::getResolutionScale();
            return engine::Vec2(value.x * scale, value.y * scale);
        }
    }
    // An unknown kind gives the origin.
    return engine::Vec2();
}

// Sets both factors exactly as given; the type number and the name play no part.
void setRelativeScale(engine::Node* node, float x, float y, int, const std::string&) {
    node->setScaleX(x);
    node->setScaleY(y);
}

engine::Node* LayerLoader::createNode(engine::Node*, KELReader*) {
    return engine::Layer::create();
}

// Touch and accelerometer need a real layer, but the mouse and keyboard names are swallowed
// without looking at the node type.
void LayerLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                        bool check, KELReader* reader) {
    auto* layer = dynamic_cast<engine::Layer*>(node);
    if (layer && propertyName == "isTouchEnabled")
        layer->setTouchEnabled(check);
    else if (layer && propertyName == "isAccelerometerEnabled")
        layer->setAccelerometerEnabled(check);
    else if (propertyName == "isMouseEnabled" || propertyName == "isKeyboardEnabled")
        return;  // accepted; the platforms have neither
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

}  // namespace kelream
