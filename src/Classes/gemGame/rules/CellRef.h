/// One block of the line game's board: the record the rules engine owns, and the sprites the board layer drew
/// for it. Every cell a block covers points at the same record.
#pragma once

namespace engine {
class Node;
}

struct CellRef {
    engine::Node* sprite = nullptr;  // drawn block; owned by the board layer's node tree
    engine::Node* shadow = nullptr;  // drop shadow that follows the block's x
    int width = 0;
    float x = 0;      // column of the leftmost cell, a whole number
    float y = 0;      // row, a whole number
    int colour = 0;   // 1..6; 6 is the blast block
    int blockId = 0;  // id in the line definition; above 10 marks a tutorial block
    int mark = 0;     // 0 none, 1..9 a jigsaw piece, above 10 a rank star
    CellRef* blastOrigin = nullptr;

    /// Moves the sprite and the shadow (each when present) to the centre x.
    void setXPosition(float centreX);
    /// The sprite's x, else the shadow's, else 0.
    float getXPosition() const;
};
