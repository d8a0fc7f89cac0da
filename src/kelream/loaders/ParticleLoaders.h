/// Loaders of the two particle systems: the engine's and the scene files' own. Both handle the same emitter
/// properties; they differ in the node they make and in the name of the sprite-frame property of the texture.
#pragma once

#include "kelream/loaders/NodeLoader.h"

namespace engine {
class ParticleSystem;
}  // namespace engine
class VexSTParticleSystem;

namespace kelream {

/// The shared property handling for a particle system of type System.
template <class System>
class ParticleLoaderBase : public NodeLoader {
protected:
    /// The name under which a sprite frame gives the texture: "texture" or "displayFrame".
    virtual const std::string& frameProperty() const = 0;

    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                        int value, KELReader* reader) override;
    void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                               engine::Vec2 point, KELReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName, float value,
                               KELReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& propertyName, int value,
                                 KELReader* reader) override;
    void onHandlePropTypeFloatVar(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                  FloatPair value, KELReader* reader) override;
    void onHandlePropTypeColor4FVar(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                    const ColorVariance& colors, KELReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName, bool check,
                               KELReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   engine::BlendFunc blendFunc, KELReader* reader) override;
    void onHandlePropTypeTexture(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                 engine::Texture2D* texture, KELReader* reader) override;
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                     engine::SpriteFrame* frame, KELReader* reader) override;
};

/// The engine's particle system with quad rendering; a sprite frame comes as "texture".
class ParticleSystemQuadLoader : public ParticleLoaderBase<engine::ParticleSystem> {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    const std::string& frameProperty() const override;
};

/// The scene files' particle system (capacity 150); a sprite frame comes as "displayFrame".
class VexSTParticleSystemQuadLoader : public ParticleLoaderBase<VexSTParticleSystem> {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    const std::string& frameProperty() const override;
};

}  // namespace kelream
