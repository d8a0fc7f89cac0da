/// Tile entity: value, picture and tile position.
#include "jigsaw/board/CEntity.h"

#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CBoard.h"
#include "util/Json.h"
#include "util/PzSprite.h"

// Ties one node to one tile: the tile is stored both as a vector and as whole numbers, and the
// board's map turns it into a point for the node. The board pointer has to be set before a move
// can place the node properly, since position falls back to the origin without it.
CEntity* CEntity::create() {
    auto* entity = new CEntity();
    entity->init();
    entity->autorelease();
    return entity;
}

CEntity::~CEntity() = default;

void CEntity::setSpriteImg(const std::string& name) {
    if (sprite) {
        // The existing child is reused, so addChild runs only once.
        pz::sprite::setSpriteU(sprite, name);
        return;
    }
    sprite = pz::sprite::getSpriteU(name);
    if (sprite) addChild(sprite);
}

void CEntity::storeTpos(const engine::Vec2& t) {
    tpos = t;
    // The cast drops the fraction: 2.9 becomes 2.
    tileX = static_cast<int>(t.x);
    tileY = static_cast<int>(t.y);
}

void CEntity::setPosAndBoard(const engine::Vec2& t, CBoard* b) {
    board = b;
    storeTpos(t);
}

engine::Vec2 CEntity::position(const engine::Vec2& t, int anchor) const {
    return board ? board->getMapAssisant().positionAtAnchor(t, anchor) : engine::Vec2();
}

void CEntity::moveToInstant(const engine::Vec2& t) {
    storeTpos(t);
    setPosition(position(t, AnchorCentre));
}

// The stored tile stays unchanged and onDone is not called.
void CEntity::moveTo(const engine::Vec2&, int, const std::function<void()>&) {}

std::string CEntity::serialize() const {
    pz::Json::object pos{{"x", pz::Json(tileX)}, {"y", pz::Json(tileY)}};
    return pz::Json(pz::Json::object{{"pos", pz::Json(pos)}, {"value", pz::Json(getValue())}}).dump();
}
