/// Multi-tile entity: its shape, anchor tile and moves.
#include "jigsaw/board/CEntityNN.h"

#include <limits>

#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CBoardNN.h"
#include "util/Json.h"
#include "util/PzSprite.h"

// Treats a block of several cells as one node with a list of tiles. The anchor tile found by
// getDLTpos fixes the place of the whole shape: shiftedTo computes the list for a new anchor, and
// both moves store that result. Only the instant move also places the node, which needs the board
// pointer.
CEntityNN* CEntityNN::create() {
    auto* entity = new CEntityNN();
    entity->init();
    entity->autorelease();
    return entity;
}

CEntityNN::~CEntityNN() = default;

void CEntityNN::setSpriteImg(const std::string& name) {
    if (sprite) {
        pz::sprite::setSpriteU(sprite, name);
        return;
    }
    sprite = pz::sprite::getSpriteU(name);
    if (sprite) addChild(sprite);
}

void CEntityNN::setPosAndBoard(const TPos& tpos, CBoardNN* b) {
    setPosAndBoard(TPosList{tpos}, b);
}

void CEntityNN::setPosAndBoard(const TPosList& tiles, CBoardNN* b) {
    // Stores the tiles without moving the node; moveToInstant does that.
    tposes = tiles;
    board = b;
}

engine::Vec2 CEntityNN::position(const TPos& tpos, int anchor) const {
    return board ? board->getMapAssisant().positionAtAnchor(tpos, anchor) : engine::Vec2();
}

engine::Vec2 CEntityNN::position(const TPosList& tiles, int anchor) const {
    if (tiles.empty()) return engine::Vec2();
    engine::Vec2 sum;
    for (const TPos& t : tiles)
        sum += position(t, anchor);
    return sum / static_cast<float>(tiles.size());
}

CEntityNN::TPos CEntityNN::getDLTpos() const {
    // The start value lies beyond any int column, so the first tile replaces it. For (1,2), (1,3)
    // and (2,3) the anchor goes to (1,2), then to (1,3) on equal x and larger y, and stays there.
    TPos anchor(static_cast<float>(std::numeric_limits<int>::max()) + 1.0f, -1);
    for (const TPos& t : tposes)
        if (t.x < anchor.x || (t.x == anchor.x && t.y > anchor.y)) anchor = t;
    return anchor;
}

CEntityNN::TPosList CEntityNN::shiftedTo(const TPos& tpos) const {
    // One offset for every tile keeps the shape: moving anchor (1,3) to (4,3) adds (3,0) to each.
    const TPos delta = tpos - getDLTpos();
    TPosList shifted;
    for (const TPos& t : tposes)
        shifted.push_back(t + delta);
    return shifted;
}

void CEntityNN::moveToTposes(const TPos& tpos) {
    tposes = shiftedTo(tpos);
}

void CEntityNN::moveToInstant(const TPos& tpos) {
    moveToTposes(tpos);
    setPosition(position(tposes, AnchorCentre));
}

void CEntityNN::moveTo(const TPos& tpos, int, const std::function<void()>&) {
    // The tile list must change at once, because CBoardNN::moveTile inserts the entity right after
    // this call. Steps and callback are ignored here and the node stays where it was drawn.
    moveToTposes(tpos);
}

std::string CEntityNN::serialize() const {
    pz::Json::array poses;
    for (const TPos& t : tposes)
        poses.push_back(
            pz::Json::object{{"x", pz::Json(static_cast<double>(t.x))}, {"y", pz::Json(static_cast<double>(t.y))}});
    return pz::Json(pz::Json::object{{"poses", pz::Json(poses)}, {"value", pz::Json(getValue())}}).dump();
}
