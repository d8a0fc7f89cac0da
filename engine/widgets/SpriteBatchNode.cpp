// Batched sprites hand their quads to the batch during the walk; the batch submits them together afterwards.
#include "engine/widgets/SpriteBatchNode.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/Sprite.h"

namespace engine {
namespace {

// Gathers the quads of a tree of sprites and submits them to the renderer together. Adding a child
// marks its whole subtree with the batch pointer, and removing it clears the mark again. A visit
// empties the vectors, lets the walk in Node::visit collect quads through appendQuad, and then
// sends the result in a single addQuads call. The normal vectors run parallel to the quads, four
// for each quad.
void setBatchRecursively(Node* node, SpriteBatchNode* batch) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setBatchNode(batch);
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): children are never null, whatever their type.
    for (Node* child : node->getChildren())
        setBatchRecursively(child, batch);
}

}  // namespace

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, size_t capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    if (!texture) return nullptr;
    auto* batch = new SpriteBatchNode();
    if (!batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!Node::init()) return false;
    setTexture(texture);
    // The capacity is only a reservation; the vector grows when more quads arrive.
    _quads.reserve(capacity);
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    _texture = texture;
    // This replaces the blend factors too, so a custom setBlendFunc has to come after the texture
    // is set.
    _blend = texture ? texture->defaultBlendFunc() : BlendFunc::ALPHA_PREMULTIPLIED;
}

bool SpriteBatchNode::accepts(Node* child) const {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: only sprites can be children");
        return false;
    }
    if (sprite->getTexture() != _texture.get()) {
        log("SpriteBatchNode: a child sprite must use the batch's texture");
        return false;
    }
    return true;
}

void SpriteBatchNode::adopt(Node* child) {
    setBatchRecursively(child, this);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    // A refused child is left as it was, neither parented nor marked.
    if (!child || !accepts(child)) return;
    Node::addChild(child, localZOrder, tag);
    adopt(child);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || !accepts(child)) return;
    Node::addChild(child, localZOrder, name);
    adopt(child);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    // A node under another parent is ignored, because clearing its mark could detach it from a
    // different batch.
    if (!child || child->getParent() != this) return;
    RefPtr<Node> hold(child);
    // The mark is a raw pointer, so a sprite that outlives its removal must not keep it.
    setBatchRecursively(child, nullptr);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : _children)
        setBatchRecursively(child, nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::appendQuad(const V3F_C4B_T2F_Quad& quad, const Mat4& transform, const glm::vec4* normal1) {
    V3F_C4B_T2F_Quad mapped = quad;
    for (V3F_C4B_T2F* corner : {&mapped.tl, &mapped.bl, &mapped.tr, &mapped.br}) {
        // With w = 1 the translation applies as well. Mapping the corners here lets sprites with
        // different transforms share one submission.
        const glm::vec4 p = transform * glm::vec4(corner->vertices.x, corner->vertices.y, corner->vertices.z, 1.0f);
        corner->vertices = Vec3(p.x, p.y, p.z);
    }
    _quads.push_back(mapped);
    // Zeros fill in for a sprite without vectors, so the two arrays stay in step: quad 2 owns
    // entries 8 to 11.
    for (int i = 0; i < 4; ++i)
        _normal1.push_back(normal1 ? normal1[i] : glm::vec4(0.0f));
    _anyNormal1 = _anyNormal1 || normal1;
}

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    _quads.clear();
    _normal1.clear();
    _anyNormal1 = false;
    Node::visit(renderer, parentTransform, parentFlags);
    if (_quads.empty()) return;
    QuadSubmission quads;
    quads.globalZ = _globalZOrder;
    quads.texture = _texture;
    quads.programState = getProgramState();
    quads.blend = _blend;
    quads.quads = _quads.data();
    quads.count = _quads.size();
    // One sprite with vectors is enough to send the whole array; with none the pointer stays null.
    quads.normal1 = _anyNormal1 ? _normal1.data() : nullptr;
    renderer->addQuads(quads);
}

}  // namespace engine
