/// A node that stands on one tile of a tile board: a value, a picture and its tile position.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}
class CBoard;

class CEntity : public engine::Node {
public:
    static CEntity* create();
    ~CEntity() override;

    virtual int getValue() const { return value; }
    virtual void setValue(int v) { value = v; }
    virtual CBoard* getCBoard() const { return board; }
    virtual void setCBoard(CBoard* b) { board = b; }
    /// Changes the picture's frame, or creates the picture as a child on first use.
    virtual void setSpriteImg(const std::string& name);
    virtual engine::Sprite* getSprite() const { return sprite; }
    /// Records the tile and stands on its centre.
    virtual void moveToInstant(const engine::Vec2& tpos);
    /// Hook for an animated move of `steps` tiles in a derived entity; does nothing here.
    virtual void moveTo(const engine::Vec2& tpos, int steps, const std::function<void()>& onDone);
    /// {"pos": {"x", "y"}, "value"} as compact JSON text.
    virtual std::string serialize() const;

    /// Stores the board and the tile without drawing anything.
    void setPosAndBoard(const engine::Vec2& tpos, CBoard* board);
    /// A point of a tile of the board's map, or (0, 0) without a board.
    engine::Vec2 position(const engine::Vec2& tpos, int anchor) const;
    const engine::Vec2& getTpos() const { return tpos; }
    int getTileX() const { return tileX; }
    int getTileY() const { return tileY; }

protected:
    void storeTpos(const engine::Vec2& t);

    engine::Sprite* sprite = nullptr;  ///< a child of this node
    engine::Vec2 tpos;
    int tileX = 0, tileY = 0;
    int value = 0;
    CBoard* board = nullptr;  ///< not owned
};
