/// An entity of the multi-tile board: one node that covers a list of tiles (a block of several cells).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}
class CBoardNN;

class CEntityNN : public engine::Node {
public:
    using TPos = engine::Vec2;
    using TPosList = std::vector<TPos>;

    static CEntityNN* create();
    ~CEntityNN() override;

    virtual int getValue() const { return value; }
    virtual void setValue(int v) { value = v; }
    virtual CBoardNN* getCBoardNN() const { return board; }
    virtual void setCBoardNN(CBoardNN* b) { board = b; }
    virtual void setSpriteImg(const std::string& name);
    virtual engine::Sprite* getSprite() const { return sprite; }
    /// Shifts the shape so that its anchor tile lands on `tpos`, and stands on the mean of its tile centres.
    virtual void moveToInstant(const TPos& tpos);
    /// Shifts the shape only; the hook for an animated move in a derived entity.
    virtual void moveTo(const TPos& tpos, int steps, const std::function<void()>& onDone);
    /// {"poses": [{"x", "y"}, ...], "value"} as compact JSON text.
    virtual std::string serialize() const;

    void setPosAndBoard(const TPos& tpos, CBoardNN* board);
    void setPosAndBoard(const TPosList& tiles, CBoardNN* board);
    engine::Vec2 position(const TPos& tpos, int anchor) const;
    /// The mean of the anchor points of the tiles; (0, 0) for no tiles.
    engine::Vec2 position(const TPosList& tiles, int anchor) const;
    /// The tiles after a shift that puts the anchor tile on `tpos`.
    TPosList shiftedTo(const TPos& tpos) const;
    void moveToTposes(const TPos& tpos);
    /// The bottom-left tile: smallest x, then largest y; (2^31, -1) for no tiles.
    TPos getDLTpos() const;
    const TPosList& getTposes() const { return tposes; }

protected:
    engine::Sprite* sprite = nullptr;  ///< a child of this node
    TPosList tposes;
    int value = 0;
    CBoardNN* board = nullptr;  ///< not owned
};
