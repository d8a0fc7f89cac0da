/// The game record's text form: one digit, the lines in nine digits each and the moves in four, separated by
/// commas.
#include "gemGame/rules/RecordData.h"

#include "gemGame/rules/CellRef.h"
#include "util/RadixCodec.h"

namespace {

// Converts a game record to and from text. RecordData splits the text at the commas and hands
// fixed-size slices to RDLines and OpBase, whose dump methods write the same digits back in the
// same order. Reading and writing must therefore change together.
constexpr int kWidthsPerColour = 4;
constexpr char kSeparator = ',';
constexpr int kParts = 3;

// An index past the end reads as 0, which is how short texts get their missing values.
int digitAt(const std::string& text, size_t index) {
    return index < text.size() ? pz::radix64::to64Int(text[index]) : 0;
}

// Empty parts are kept, so a record without lines or moves still splits into three.
std::vector<std::string> splitParts(const std::string& text) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == kSeparator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

}  // namespace

// Widths 1 to 4 give each colour its own four codes: colour 2, width 3 is 7.
int cellCode(const CellRef& block) {
    return (block.colour - 1) * kWidthsPerColour + block.width;
}

RDLines RDLines::create(const std::array<int, kCells>& cells, int value) {
    RDLines line;
    line.cells = cells;
    line.value = value;
    return line;
}

RDLines RDLines::create(const std::string& digits) {
    RDLines line;
    for (int i = 0; i < kCells; ++i)
        line.cells[i] = digitAt(digits, i);
    line.value = digitAt(digits, kCells);
    return line;
}

// Column 6 with count 4 writes only cells 6 and 7.
void RDLines::fillByCell(const CellRef& block, int column, int count) {
    for (int c = column; c < column + count; ++c) {
        if (c >= 0 && c < kCells) cells[c] = cellCode(block);
    }
}

std::string RDLines::dump() const {
    std::string text;
    for (const int cell : cells)
        text += pz::radix64::to64Str(cell, 1);
    return text + pz::radix64::to64Str(value, 1);
}

OpBase OpBase::create(float column, float row, int value) {
    OpBase op;
    op.row = static_cast<int>(row);
    op.column = static_cast<int>(column);
    op.value = value;
    return op;
}

// The digits are kind, row, column, value, the order dump writes; the other create takes column
// before row.
OpBase OpBase::create(const std::string& digits) {
    OpBase op;
    op.kind = digitAt(digits, 0);
    op.row = digitAt(digits, 1);
    op.column = digitAt(digits, 2);
    op.value = digitAt(digits, 3);
    return op;
}

std::string OpBase::dump() const {
    return pz::radix64::to64Str(kind, 1) + pz::radix64::to64Str(row, 1) + pz::radix64::to64Str(column, 1) +
           pz::radix64::to64Str(value, 1);
}

// A tail too short for a whole entry is dropped: 20 digits of lines give two lines, and the last
// two digits are ignored.
RecordData RecordData::create(const std::string& text) {
    RecordData record;
    const std::vector<std::string> parts = splitParts(text);
    if (parts.size() != kParts) return record;
    record.first = digitAt(parts[0], 0);
    for (size_t at = 0; at + RDLines::kDigits <= parts[1].size(); at += RDLines::kDigits)
        record.lines.push_back(RDLines::create(parts[1].substr(at, RDLines::kDigits)));
    for (size_t at = 0; at + OpBase::kDigits <= parts[2].size(); at += OpBase::kDigits)
        record.operations.push_back(OpBase::create(parts[2].substr(at, OpBase::kDigits)));
    return record;
}

std::string RecordData::serializationData() const {
    std::string text = pz::radix64::to64Str(first, 1) + kSeparator;
    for (const RDLines& line : lines)
        text += line.dump();
    text += kSeparator;
    for (const OpBase& op : operations)
        text += op.dump();
    return text;
}

void RecordData::pushMove(const CellRef& block, int value) {
    operations.push_back(OpBase::create(block.x, block.y, value));
}

// Keeps the first value; only the two lists are emptied.
void RecordData::clear(int) {
    lines.clear();
    operations.clear();
}
