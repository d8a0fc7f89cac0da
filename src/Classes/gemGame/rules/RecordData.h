/// A compact record of a game as it is played: the lines that came up and the moves made, in a text of
/// radix-64 digits. Nothing in the game records yet; the form is kept so that records can be read and written.
#pragma once

#include <array>
#include <string>
#include <vector>

struct CellRef;

/// One line: eight cell codes, (colour - 1) x 4 + width for a block cell, and one more value.
class RDLines {
public:
    static constexpr int kCells = 8;
    static constexpr int kDigits = kCells + 1;

    static RDLines create(const std::array<int, kCells>& cells, int value);
    /// From nine digits; a shorter text leaves the missing values 0.
    static RDLines create(const std::string& digits);

    /// Cells column .. column + count - 1 take the block's code; cells outside the line are left alone.
    void fillByCell(const CellRef& block, int column, int count);
    std::string dump() const;

    std::array<int, kCells> cells{};
    int value = 0;
};

/// One move: a kind (0 for a move), the block's row and column, and a value given with it.
class OpBase {
public:
    static constexpr int kDigits = 4;

    /// Row and column from the position's y and x, truncated.
    static OpBase create(float column, float row, int value);
    static OpBase create(const std::string& digits);
    std::string dump() const;

    int kind = 0;
    int row = 0;
    int column = 0;
    int value = 0;
};

class RecordData {
public:
    /// The text form "first,lines,operations"; any other shape gives an empty record.
    static RecordData create(const std::string& text);
    std::string serializationData() const;

    void pushLine(const RDLines& line) { lines.push_back(line); }
    /// A move of the block (its row and column) with the value.
    void pushMove(const CellRef& block, int value);
    void clear(int unused = 0);

    int first = 0;
    std::vector<RDLines> lines;
    std::vector<OpBase> operations;
};

/// The cell code of a block: (colour - 1) x 4 + width.
int cellCode(const CellRef& block);
