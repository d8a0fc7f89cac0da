"""What scene files may say: property type numbers, the node types with the properties their loaders know,
which properties animate, easing names, corners, blend factors and control events."""

FORMAT_VERSION = 2

# Property type numbers of the file format; the names are the YAML's.
POSITION, SIZE, POINT, POINT_LOCK, SCALE_LOCK, DEGREES, INTEGER, FLOAT, FLOAT_VAR, CHECK = range(10)
SPRITE_FRAME, TEXTURE, BYTE, COLOR3, COLOR4F_VAR, FLIP, BLEND_FUNC, FNT_FILE, TEXT, FONT_TTF = range(10, 20)
INTEGER_LABELED, BLOCK, ANIMATION, KEL_FILE, STRING, BLOCK_CONTROL, FLOAT_SCALE, FLOAT_XY = range(20, 28)
SKEL_FRAME, SKEL_DATA, SKEL_ATLAS = range(28, 31)

TYPE_NAMES = {
    "Position": POSITION, "Size": SIZE, "Point": POINT, "PointLock": POINT_LOCK, "ScaleLock": SCALE_LOCK,
    "Degrees": DEGREES, "Integer": INTEGER, "Float": FLOAT, "FloatVar": FLOAT_VAR, "Check": CHECK,
    "SpriteFrame": SPRITE_FRAME, "Texture": TEXTURE, "Byte": BYTE, "Color3": COLOR3, "Color4FVar": COLOR4F_VAR,
    "Flip": FLIP, "BlendFunc": BLEND_FUNC, "FntFile": FNT_FILE, "Text": TEXT, "FontTTF": FONT_TTF,
    "IntegerLabeled": INTEGER_LABELED, "Block": BLOCK, "Animation": ANIMATION, "KELFile": KEL_FILE,
    "String": STRING, "BlockControl": BLOCK_CONTROL, "FloatScale": FLOAT_SCALE, "FloatXY": FLOAT_XY,
    "SkelFrame": SKEL_FRAME, "SkelData": SKEL_DATA, "SkelAtlas": SKEL_ATLAS,
}

NODE = {
    "position": POSITION, "anchorPoint": POINT, "contentSize": SIZE, "scale": SCALE_LOCK,
    "rotation": DEGREES, "rotationX": DEGREES, "rotationY": DEGREES, "skew": FLOAT_XY, "opacity": BYTE,
    "color": COLOR3, "visible": CHECK, "ignoreAnchorPointForPosition": CHECK, "cascadeOpacityEnabled": CHECK,
    "cascadeColorEnabled": CHECK, "tag": INTEGER,
    # A sub-file's timeline, driven from the including file: keyframes only.
    "animation": ANIMATION,
}
LAYER = {"isTouchEnabled": CHECK, "isAccelerometerEnabled": CHECK, "isMouseEnabled": CHECK,
         "isKeyboardEnabled": CHECK}
SPRITE = {"displayFrame": SPRITE_FRAME, "flip": FLIP, "blendFunc": BLEND_FUNC}
CONTROL = {"enabled": CHECK, "selected": CHECK, "stControl": BLOCK_CONTROL}


def _states(name, type_number):
    return {f"{name}|{state}": type_number for state in (1, 2, 3)}


PARTICLES = {
    "emitterMode": INTEGER_LABELED, "positionType": INTEGER_LABELED, "posVar": POINT, "gravity": POINT,
    "emissionRate": FLOAT, "duration": FLOAT, "totalParticles": INTEGER, "life": FLOAT_VAR,
    "startSize": FLOAT_VAR, "endSize": FLOAT_VAR, "startSpin": FLOAT_VAR, "endSpin": FLOAT_VAR,
    "angle": FLOAT_VAR, "speed": FLOAT_VAR, "tangentialAccel": FLOAT_VAR, "radialAccel": FLOAT_VAR,
    "startRadius": FLOAT_VAR, "endRadius": FLOAT_VAR, "rotatePerSecond": FLOAT_VAR, "startColor": COLOR4F_VAR,
    "endColor": COLOR4F_VAR, "emitFirstFrameEnabled": CHECK, "blendFunc": BLEND_FUNC, "texture": TEXTURE,
}

# Built-in node types: keyword -> (base keyword or None, own properties).
BUILTIN_TYPES = {
    "Node": (None, NODE),
    "Layer": ("Node", LAYER),
    "LayerColor": ("Layer", {"blendFunc": BLEND_FUNC}),
    "LayerGradient": ("Layer", {"startColor": COLOR3, "endColor": COLOR3, "startOpacity": BYTE,
                                "endOpacity": BYTE, "vector": POINT, "blendFunc": BLEND_FUNC}),
    "Sprite": ("Node", SPRITE),
    "TovFrameActionSprite": ("Sprite", {"frameIndex": BYTE, "frameNamePrefix": STRING}),
    "Scale9Sprite": ("Node", {"spriteFrame": SPRITE_FRAME, "preferedSize": SIZE, "insetLeft": FLOAT,
                              "insetTop": FLOAT, "insetRight": FLOAT, "insetBottom": FLOAT,
                              "blendFunc": BLEND_FUNC}),
    "ScrollView": ("Node", {"container": KEL_FILE, "direction": INTEGER_LABELED, "clipsToBounds": CHECK,
                            "bounces": CHECK, "scale": FLOAT}),
    "KELFile": ("Node", {"kelFile": KEL_FILE}),
    "Menu": ("Layer", {}),
    "MenuItemImage": ("Node", {"block": BLOCK, "isEnabled": CHECK, "normalSpriteFrame": SPRITE_FRAME,
                               "selectedSpriteFrame": SPRITE_FRAME, "disabledSpriteFrame": SPRITE_FRAME}),
    "ControlButton": ("Node", {**CONTROL, **_states("title", STRING), **_states("titleTTF", FONT_TTF),
                               **_states("titleTTFSize", FLOAT_SCALE), **_states("titleColor", COLOR3),
                               **_states("backgroundSpriteFrame", SPRITE_FRAME), "zoomOnTouchDown": CHECK,
                               "preferedSize": SIZE, "scaleRatio": FLOAT, "labelAnchorPoint": POINT}),
    "KELNodeButton": ("Node", {**CONTROL, "zoomOnTouchDown": CHECK, "preferedSize": SIZE, "scaleRatio": FLOAT}),
    "LabelBMFont": ("Node", {"fntFile": FNT_FILE, "string": TEXT, "blendFunc": BLEND_FUNC}),
    "LabelTTF": ("Node", {"fontName": FONT_TTF, "fontSize": FLOAT_SCALE, "string": TEXT,
                          "horizontalAlignment": INTEGER_LABELED, "verticalAlignment": INTEGER_LABELED,
                          "dimensions": SIZE, "blendFunc": BLEND_FUNC}),
    "ParticleSystem": ("Node", PARTICLES),
    "VexParticleSystem": ("Node", {**PARTICLES, "displayFrame": SPRITE_FRAME}),
    "SkeletonAnimation": ("Node", {"dataFile": SKEL_DATA, "atlasFile": SKEL_ATLAS, "frame": SKEL_FRAME,
                                   "autoPlay": CHECK, "debugBones": CHECK, "debugSlots": CHECK,
                                   "debugBoundingRect": CHECK}),
    "ProgressTimer": ("Node", {"displayFrame": SPRITE_FRAME, "type": INTEGER_LABELED, "midpoint": POINT,
                               "barChangeRate": POINT, "percentage": FLOAT}),
}

# Properties that a sequence can move, and the type their keyframes are stored with.
ANIMATABLE = {
    "position": POSITION, "scale": SCALE_LOCK, "skew": FLOAT_XY, "rotation": DEGREES, "rotationX": DEGREES,
    "rotationY": DEGREES, "opacity": BYTE, "color": COLOR3, "visible": CHECK, "displayFrame": SPRITE_FRAME,
    "frameIndex": BYTE, "animation": ANIMATION, "frame": SKEL_FRAME,
    "posVar": POINT, "gravity": POINT, "speed": FLOAT_VAR, "life": FLOAT_VAR, "startSize": FLOAT_VAR,
    "endSize": FLOAT_VAR, "startSpin": FLOAT_VAR, "endSpin": FLOAT_VAR, "angle": FLOAT_VAR,
    "tangentialAccel": FLOAT_VAR, "radialAccel": FLOAT_VAR, "startRadius": FLOAT_VAR, "endRadius": FLOAT_VAR,
    "rotatePerSecond": FLOAT_VAR,
}
# Properties that only keyframes may carry.
KEYFRAME_ONLY = {"animation"}

# Easing kinds by name; the rate easings take `rate`, the elastic ones `period`, the curve four numbers.
EASINGS = {
    "instant": 0, "linear": 1, "easeIn": 2, "easeOut": 3, "easeInOut": 4,
    "elasticIn": 5, "elasticOut": 6, "elasticInOut": 7, "bounceIn": 8, "bounceOut": 9, "bounceInOut": 10,
    "backIn": 11, "backOut": 12, "backInOut": 13, "sineIn": 14, "sineOut": 15, "sineInOut": 16,
    "expoIn": 17, "expoOut": 18, "expoInOut": 19, "circIn": 20, "circOut": 21, "circInOut": 22,
    "quadIn": 23, "quadOut": 24, "quadInOut": 25, "cubicIn": 26, "cubicOut": 27, "cubicInOut": 28,
    "quartIn": 29, "quartOut": 30, "quartInOut": 31, "quintIn": 32, "quintOut": 33, "quintInOut": 34,
    "bezier": 35,
}
RATE_EASINGS = {2, 3, 4}
ELASTIC_EASINGS = {5, 6, 7}
BEZIER_EASING = 35
DEFAULT_RATE = 2.0
DEFAULT_PERIOD = 0.3

CORNERS = {"bottomLeft": 0, "topLeft": 1, "topRight": 2, "bottomRight": 3}
# Member, selector and callback targets.
TARGETS = {"none": 0, "root": 1, "owner": 2}
CALLBACK_TARGETS = {"root": 1, "owner": 2, "event": 3}

BLEND_FACTORS = {
    "zero": 0, "one": 1, "srcColor": 0x300, "oneMinusSrcColor": 0x301, "srcAlpha": 0x302,
    "oneMinusSrcAlpha": 0x303, "dstAlpha": 0x304, "oneMinusDstAlpha": 0x305, "dstColor": 0x306,
    "oneMinusDstColor": 0x307,
}
BLEND_PRESETS = {
    "normal": (1, 0x303), "alpha": (0x302, 0x303), "additive": (0x302, 1), "opaque": (1, 0),
}

CONTROL_EVENTS = {
    "touchDown": 1 << 0, "dragInside": 1 << 1, "dragOutside": 1 << 2, "dragEnter": 1 << 3, "dragExit": 1 << 4,
    "touchUpInside": 1 << 5, "touchUpOutside": 1 << 6, "touchCancel": 1 << 7, "valueChanged": 1 << 8,
}
CONTROL_STATES = {"normal": 1, "highlighted": 2, "disabled": 3}
