// Loaders of the engine's and the scene files' particle systems: one property table for both.
#include "kelream/loaders/ParticleLoaders.h"

#include <type_traits>
#include "effects/VexSTParticleSystem.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/StrataConfig.h"
#include "engine/widgets/ParticleSystemQuad.h"
#include "kelream/STBReader.h"

namespace kelream {

namespace {

// The two systems keep their mode and position kind differently.
void setEmitterMode(engine::ParticleSystem* system, int mode) {
    // The number from the file is cast unchecked, so one without a matching enumerator also
    // reaches the system.
    system->setEmitterMode(static_cast<engine::ParticleSystem::Mode>(mode));
}
void setEmitterMode(VexSTParticleSystem* system, int mode) {
    // This system takes the mode as a plain integer. The overloads let the shared templates call
    // one name for both systems.
    system->setEmitterMode(mode);
}
void setPositionType(engine::ParticleSystem* system, int type) {
    system->setPositionType(static_cast<engine::ParticleSystem::PositionType>(type));
}
void setPositionType(VexSTParticleSystem* system, int type) {
    // As with the mode, no cast is needed here; the compiler picks the overload from the static
    // type of the pointer.
    system->setPositionType(type);
}

/// One FloatVar property: its name and the setters of its value and variance.
template <class System>
struct VariedSetting {
    // Compared in full and with case against the property name from the file.
    const char* name;
    void (System::*setValue)(float);
    void (System::*setVariance)(float);
};

// Each system gets its own copy of the table, with pointers to its own setters. Both classes must
// therefore offer every setter named here as a void function taking one float, or the file does
// not compile. One new row adds a property to both systems.
template <class System>
const VariedSetting<System> kVariedSettings[] = {
    {"life", &System::setLife, &System::setLifeVar},
    {"startSize", &System::setStartSize, &System::setStartSizeVar},
    {"endSize", &System::setEndSize, &System::setEndSizeVar},
    {"startSpin", &System::setStartSpin, &System::setStartSpinVar},
    {"endSpin", &System::setEndSpin, &System::setEndSpinVar},
    {"angle", &System::setAngle, &System::setAngleVar},
    {"speed", &System::setSpeed, &System::setSpeedVar},
    {"tangentialAccel", &System::setTangentialAccel, &System::setTangentialAccelVar},
    {"radialAccel", &System::setRadialAccel, &System::setRadialAccelVar},
    {"startRadius", &System::setStartRadius, &System::setStartRadiusVar},
    {"endRadius", &System::setEndRadius, &System::setEndRadiusVar},
    {"rotatePerSecond", &System::setRotatePerSecond, &System::setRotatePerSecondVar},
};

// These are strings and not literals because frameProperty returns a reference to one of them,
// which needs an object that outlives the call.
const std::string kTexture = "texture";
const std::string kDisplayFrame = "displayFrame";

// The older layouts (".stbi") give the engine's particle node their own texture rules, set by engine switches.
template <class System>
bool followsOlderLayoutRules(KELReader* reader) {
    // The type test is settled at compile time and is false for VexSTParticleSystem, so the
    // reader's type matters just for the engine's system. ParticleSystemQuadLoader comes under
    // this rule as well, since it uses the engine::ParticleSystem instance of the template.
    return std::is_same_v<System, engine::ParticleSystem> && dynamic_cast<STBReader*>(reader) != nullptr;
}

// A null frame leaves the current texture in place. The rectangle, rotation, offset and original
// size go along with the texture because a frame may be a trimmed or rotated part of a larger
// sheet.
template <class System>
void setTextureFromFrame(System* system, engine::SpriteFrame* frame) {
    if (frame)
        system->setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                                   frame->getOriginalSize());
}

}  // namespace

// Shows the pattern of the handlers below: a property is taken when the node is of the expected
// system type and the name is known. Anything else goes to NodeLoader, so the properties common to
// all nodes still work.
template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                                const std::string& propertyName, int value,
                                                                KELReader* reader) {
    auto* system = dynamic_cast<System*>(node);
    if (system && propertyName == "emitterMode")
        setEmitterMode(system, value);
    else if (system && propertyName == "positionType")
        setPositionType(system, value);
    else
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
}

template <class System>
void ParticleLoaderBase<System>::onHandlePropTypePoint(engine::Node* node, engine::Node* parent,
                                                       const std::string& propertyName, engine::Vec2 point,
                                                       KELReader* reader) {
    auto* system = dynamic_cast<System*>(node);
    if (system && propertyName == "posVar")
        system->setPosVar(point);
    else if (system && propertyName == "gravity")
        system->setGravity(point);
    else
        NodeLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
}

template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                       const std::string& propertyName, float value,
                                                       KELReader* reader) {
    // The cast gives null when the node is another type, and each branch tests that before using
    // the pointer.
    auto* system = dynamic_cast<System*>(node);
    if (system && propertyName == "emissionRate")
        system->setEmissionRate(value);
    else if (system && propertyName == "duration")
        system->setDuration(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                         const std::string& propertyName, int value,
                                                         KELReader* reader) {
    if (auto* system = dynamic_cast<System*>(node); system && propertyName == "totalParticles")
        system->setTotalParticles(value);
    else
        NodeLoader::onHandlePropTypeInteger(node, parent, propertyName, value, reader);
}

// Looks the name up in the table instead of testing it in a chain. For "speed" with the pair (100,
// 20) it calls setSpeed(100) and then setSpeedVar(20).
template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeFloatVar(engine::Node* node, engine::Node* parent,
                                                          const std::string& propertyName, FloatPair value,
                                                          KELReader* reader) {
    if (auto* system = dynamic_cast<System*>(node)) {
        // The first match ends the search, so a name listed twice would use its first row.
        for (const VariedSetting<System>& setting : kVariedSettings<System>) {
            if (propertyName != setting.name) continue;
            (system->*setting.setValue)(value[0]);
            (system->*setting.setVariance)(value[1]);
            // Returning here keeps a handled property from also reaching the generic handler
            // below.
            return;
        }
    }
    // Reached both when the node is not of this system type and when no row has the name.
    NodeLoader::onHandlePropTypeFloatVar(node, parent, propertyName, value, reader);
}

template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeColor4FVar(engine::Node* node, engine::Node* parent,
                                                            const std::string& propertyName,
                                                            const ColorVariance& colors, KELReader* reader) {
    auto* system = dynamic_cast<System*>(node);
    if (system && propertyName == "startColor") {
        // The pair comes from parsePropTypeColor4FVar, which puts the colour at index 0 and its
        // variance at index 1.
        system->setStartColor(colors[0]);
        system->setStartColorVar(colors[1]);
    } else if (system && propertyName == "endColor") {
        system->setEndColor(colors[0]);
        system->setEndColorVar(colors[1]);
    } else {
        NodeLoader::onHandlePropTypeColor4FVar(node, parent, propertyName, colors, reader);
    }
}

template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                       const std::string& propertyName, bool check, KELReader* reader) {
    // The flag is tested by name first, so other check properties, such as those common to all
    // nodes, go on to NodeLoader.
    if (auto* system = dynamic_cast<System*>(node); system && propertyName == "emitFirstFrameEnabled")
        system->setEmitFirstFrameEnabled(check);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                           const std::string& propertyName, engine::BlendFunc blendFunc,
                                                           KELReader* reader) {
    // The blend function replaces whatever the system holds at that moment, so a texture setter
    // that adjusts blending gives a different result depending on which property comes first.
    if (auto* system = dynamic_cast<System*>(node); system && propertyName == "blendFunc")
        system->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

// A null texture is passed on to the system too, unlike a null frame, which setTextureFromFrame
// ignores.
template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeTexture(engine::Node* node, engine::Node* parent,
                                                         const std::string& propertyName, engine::Texture2D* texture,
                                                         KELReader* reader) {
    auto* system = dynamic_cast<System*>(node);
    if (system && propertyName == kTexture)
        system->setTexture(texture);
    else
        NodeLoader::onHandlePropTypeTexture(node, parent, propertyName, texture, reader);
    // Runs after both branches, so with the switch on, any texture property of an older layout
    // makes the system grouped, not just "texture". A "positionType" read earlier is overwritten,
    // while one read later replaces this setting.
    if (system && followsOlderLayoutRules<System>(reader) && engine::StrataConfig::isSTBParticlePositionTypeSettable())
        setPositionType(system, static_cast<int>(engine::ParticleSystem::PositionType::GROUPED));
}

// Takes one of two routes. Older layouts let the engine switches decide which name sets the
// texture, and all other cases use the single name given by frameProperty.
template <class System>
void ParticleLoaderBase<System>::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                             const std::string& propertyName,
                                                             engine::SpriteFrame* frame, KELReader* reader) {
    auto* system = dynamic_cast<System*>(node);
    if (system && followsOlderLayoutRules<System>(reader)) {
        // The switch picks the name that sets the texture; other names reach the generic handler only while
        // that name is "displayFrame".
        const bool useFrameName = engine::StrataConfig::isSTBParticleUseTexturePlist();
        // With the switch on, "displayFrame" sets the texture and "texture" goes to the generic
        // handler. With it off, "texture" sets the texture and "displayFrame" is dropped without a
        // further call.
        if (propertyName == (useFrameName ? kDisplayFrame : kTexture))
            setTextureFromFrame(system, frame);
        else if (useFrameName)
            NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
        // Not tied to the name test above, so it applies even when the property was dropped or the
        // frame was null.
        if (engine::StrataConfig::isParticlePositionTypeGroupWhenSetTexture())
            setPositionType(system, static_cast<int>(engine::ParticleSystem::PositionType::GROUPED));
        // The older rules are complete at this point. Going on would apply frameProperty as well
        // and could set the texture a second time.
        return;
    }
    // frameProperty is supplied by the concrete loader: "texture" for the engine's system and
    // "displayFrame" for the other one. A frame stored under the other name is treated as a
    // generic property.
    if (!system || propertyName != frameProperty()) {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
        return;
    }
    setTextureFromFrame(system, frame);
}

// The member templates are defined in this source file, so other files can link only against the
// instances made here. A loader for a third system needs its own line, along with overloads of
// setEmitterMode and setPositionType.
template class ParticleLoaderBase<engine::ParticleSystem>;
template class ParticleLoaderBase<VexSTParticleSystem>;

// Returns a bare system without reading any property. The handlers above fill it in afterwards,
// and they find it through a cast to engine::ParticleSystem, the base they were instantiated for.
engine::Node* ParticleSystemQuadLoader::createNode(engine::Node*, KELReader*) {
    return engine::ParticleSystemQuad::create();
}

const std::string& ParticleSystemQuadLoader::frameProperty() const {
    return kTexture;
}

// The parent and reader are not used, so the new system does not depend on where in the scene it
// will stand.
engine::Node* VexSTParticleSystemQuadLoader::createNode(engine::Node*, KELReader*) {
    return VexSTParticleSystemQuad::create();
}

// The returned reference points to a constant that lives as long as the program, so callers may
// compare against it without copying.
const std::string& VexSTParticleSystemQuadLoader::frameProperty() const {
    return kDisplayFrame;
}

}  // namespace kelream
