/// Tile-map searches over the value grid (connected regions, shortest paths, runs of equal values) and the
/// debug drawing of the tiles.
#include <algorithm>
#include <deque>
#include <random>
#include <sstream>
#include <unordered_map>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/widgets/DrawNode.h"
#include "jigsaw/board/CMapAssisant.h"

namespace {

using TPos = CMapAssisant::TPos;
using TPosList = CMapAssisant::TPosList;

/// The value of `prev` before a line has met a value.
constexpr int kNoValue = -9999;

bool contains(const TPosList& list, const TPos& tpos) {
    return std::find(list.begin(), list.end(), tpos) != list.end();
}
bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Breadth-first fill from start, over the neighbours the layout allows. The number paired with a
// tile says how many tiles had been taken from the queue when it was found, not its distance:
// start has 0, its neighbours 1, and those first reached from the second tile taken have 2.
std::vector<std::pair<TPos, int>> CMapAssisant::searchSameValuePos(const TPos& start, const TPosList& exclude,
                                                                   const MatchFn& match, bool shuffle) const {
    std::vector<std::pair<TPos, int>> found;
    if (!beValidLoc(start) || !match) return found;
    const int startValue = tileGidAt(start);
    std::vector<bool> visited(static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight), false);
    // The start is reported without being tested against exclude or match.
    visited[indexFromLoc(start, mapWidth)] = true;
    found.emplace_back(start, 0);
    std::deque<TPos> queue{start};
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(engine::Clock::instance().nowSeconds()));
    int taken = 0;
    while (!queue.empty()) {
        const TPos t = queue.front();
        queue.pop_front();
        TPosList offsets = getAroundTposesOffsetArr(t, false);
        // The generator is made once per call, so successive tiles get different orders. Shuffling
        // changes the order in which tiles are found and hence their numbers.
        if (shuffle) std::shuffle(offsets.begin(), offsets.end(), generator);
        ++taken;
        for (const TPos& offset : offsets) {
            const TPos p = t + offset;
            // match compares with the value of start, not of the neighbour just left, so a region
            // cannot drift from value to value. The border test precedes it because off-map reads
            // would give defValue.
            if (contains(exclude, p) || !beValidLoc(p) || !match(startValue, tileGidAt(p))) continue;
            const int index = indexFromLoc(p, mapWidth);
            if (visited[index]) continue;
            // Marked when queued rather than when taken, so a tile with several neighbours in the
            // region is listed once.
            visited[index] = true;
            found.emplace_back(p, taken);
            queue.push_back(p);
        }
    }
    return found;
}

// Breadth-first search, so the path has the fewest steps. It leaves out from and includes to, and
// is empty when the two are equal or no way exists. from need not be passable, but a different
// target must be.
TPosList CMapAssisant::getPathToTpos(const TPos& from, const TPos& to) const {
    TPosList path;
    if (!beValidLoc(from)) return path;
    // Per visited tile: the offset by which it was reached.
    std::unordered_map<int, TPos> reachedBy{{indexFromLoc(from, mapWidth), TPos(0, 0)}};
    std::deque<TPos> queue{from};
    while (!queue.empty()) {
        const TPos t = queue.front();
        queue.pop_front();
        if (t == to) {
            // Walks back by subtracting the stored offsets and inserts at the front to restore the
            // order. From (0, 0) to (2, 0) on an open square map the result is (1, 0), (2, 0).
            for (TPos cur = to; !(cur == from); cur = cur - reachedBy[indexFromLoc(cur, mapWidth)])
                path.insert(path.begin(), cur);
            return path;
        }
        for (const TPos& offset : getAroundTposesOffsetArr(t, false)) {
            const TPos p = t + offset;
            // The border test must precede the index: at width 10, tile (10, 0) would share index
            // 10 with (0, 1).
            if (!beValidLoc(p) || !canPassAt(p) || reachedBy.count(indexFromLoc(p, mapWidth))) continue;
            reachedBy[indexFromLoc(p, mapWidth)] = offset;
            queue.push_back(p);
        }
    }
    return path;
}

// Walks one line from start, away from dir, and appends its runs of equal values to runs. `run`
// holds the tiles collected so far and `prev` the value they stand for, which is a wild value
// while the run has not met an ordinary one.
void CMapAssisant::scanLine(int dir, const TPos& start, int minLength, const std::vector<int>& skipValues,
                            const TPosList& exclude, const std::vector<int>& wildValues,
                            std::vector<TPosList>& runs) const {
    const int forward = gDirOp(dir);
    const size_t minimum = static_cast<size_t>(std::max(minLength, 0));
    auto blocked = [&](const TPos& t) { return contains(exclude, t) || contains(skipValues, tileGidAt(t)); };
    auto flush = [&](TPosList& run) {
        // Empty runs are dropped even when the minimum is 0.
        if (!run.empty() && run.size() >= minimum) runs.push_back(run);
        run.clear();
    };
    TPosList run;
    int prev = kNoValue;
    for (TPos t = start;; t = tposAtTpos(t, forward)) {
        if (!beValidLoc(t)) {
            flush(run);
            return;
        }
        const int v = tileGidAt(t);
        if (blocked(t)) {
            flush(run);
            // Forgets the value, so equal tiles on both sides of a blocked one do not join.
            prev = kNoValue;
        } else if (contains(wildValues, v)) {
            // prev stays as it is, so a wild tile bridges equal values: 5, wild, 5 is one run of
            // three.
            run.push_back(t);
        } else if (v == prev || contains(wildValues, prev)) {
            run.push_back(t);
            prev = v;
        } else if (run.size() >= minimum && !run.empty()) {
            // Wild tiles at the end of a recorded run stay with it, and the new run starts at this
            // tile.
            flush(run);
            run.push_back(t);
            prev = v;
        } else {
            // Too short: restart at the first of the wild tiles just behind this one, which then count for
            // the new value too. The step back stops at the border and at blocked tiles.
            TPos first = t;
            // With minimum 3, take 5, wild, 7, 7. At the first 7 the run has two tiles, so it is
            // dropped and restarted at the wild tile, which gives wild, 7, 7.
            for (TPos b = tposAtTpos(t, dir); beValidLoc(b) && !blocked(b) && contains(wildValues, tileGidAt(b));
                 b = tposAtTpos(b, dir))
                first = b;
            run.assign(1, first);
            prev = tileGidAt(first);
            // The loop now goes over the tiles after `first` again. This cannot repeat forever:
            // prev is then wild, so the tile that caused the restart is accepted on the second
            // pass. With no wild tile behind, first is t itself and nothing is repeated.
            t = first;
        }
    }
}

std::vector<TPosList> CMapAssisant::sameValueOnOneLine(int minLength, const std::vector<int>& skipValues,
                                                       bool withDiagonals, const TPosList& exclude,
                                                       const std::vector<int>& wildValues) const {
    // One direction per axis is enough, since its opposite would cover the same lines from the
    // other end. Hexagonal layouts have three axes, square and isometric ones two, or four with
    // diagonals.
    std::vector<int> dirs;
    if (mapOrientation == MapHexColumns)
        dirs = {DirDown, DirUpRight, DirDownRight};
    else if (mapOrientation == MapHexRows)
        dirs = {DirRight, DirUpRight, DirDownRight};
    else if (withDiagonals || isDir8)
        dirs = {DirDown, DirLeft, DirUpLeft, DirDownLeft};
    else
        dirs = {DirDown, DirLeft};
    // A tile where runs of two axes cross is part of both, so callers that count tiles must allow
    // for repeats. The start lists come from set-up; before it they are empty and nothing is
    // found.
    std::vector<TPosList> runs;
    for (int dir : dirs)
        for (const TPos& start : travelDirMap[dir])
            scanLine(dir, start, minLength, skipValues, exclude, wildValues, runs);
    return runs;
}

std::pair<std::vector<eDir>, std::vector<std::array<engine::Vec2, 2>>> CMapAssisant::getValidDirsAndBoard(
    const TPos& tpos) const {
    // Top left corner of the tile's box. y points up, so the lower corners of the outlines
    // subtract from it.
    const engine::Vec2 o = positionAt(tpos);
    const float W = static_cast<float>(tileWidth), H = static_cast<float>(tileHeight);
    const float W2 = static_cast<float>(tileWidth / 2), W4 = static_cast<float>(tileWidth / 4),
                W34 = static_cast<float>(3 * tileWidth / 4);
    const float H2 = static_cast<float>(tileHeight / 2), H4 = static_cast<float>(tileHeight / 4),
                H34 = static_cast<float>(3 * tileHeight / 4);
    std::vector<engine::Vec2> ring;
    switch (mapOrientation) {
        case MapSquare: ring = {o, {o.x + W, o.y}, {o.x + W, o.y - H}, {o.x, o.y - H}}; break;
        case MapHexColumns:
            // Clockwise from the left tip. With W 64 the flat top runs from 16 to 48, matching the
            // quarter tile of slanted side that tposAtHexColumns uses.
            ring = {{o.x, o.y - H2},     {o.x + W4, o.y},      {o.x + W34, o.y},
                    {o.x + W, o.y - H2}, {o.x + W34, o.y - H}, {o.x + W4, o.y - H}};
            break;
        case MapHexRows:
            ring = {{o.x + W2, o.y},     {o.x + W, o.y - H4}, {o.x + W, o.y - H34},
                    {o.x + W2, o.y - H}, {o.x, o.y - H34},    {o.x, o.y - H4}};
            break;
        // Isometric tiles get no outline here; _drawDebugLayer draws their lines itself.
        default: break;
    }
    std::vector<std::array<engine::Vec2, 2>> segments;
    // The remainder joins the last corner to the first, so six corners give six closed sides. An
    // empty ring skips the loop and with it the division by zero.
    for (size_t i = 0; i < ring.size(); ++i)
        segments.push_back({ring[i], ring[(i + 1) % ring.size()]});
    return {getMapDirArr(), segments};
}

void CMapAssisant::addDebugLayersTo(engine::Node* node) {
    if (node && debugLayer) node->addChild(debugLayer.get());
}

void CMapAssisant::_drawDebugLayer() {
    if (!debugLayer) return;
    engine::DrawNode* layer = debugLayer.get();
    // Set-up can run again on the same object, and the old outline must not stay under the new
    // one.
    layer->clear();
    const float mw = static_cast<float>(mapWidth), mh = static_cast<float>(mapHeight);
    const float W = static_cast<float>(tileWidth), W2 = static_cast<float>(tileWidth / 2),
                H2 = static_cast<float>(tileHeight / 2);
    if (mapOrientation == MapSquare) {
        // One line more than there are rows, so the far border is drawn too. It relies on
        // positionAt accepting tiles just past the edge.
        for (int i = 0; i <= mapHeight; ++i)
            layer->drawLine(positionAt({0, float(i)}), positionAt({mw, float(i)}), debugLayerColor);
        for (int i = 0; i <= mapWidth; ++i)
            layer->drawLine(positionAt({float(i), 0}), positionAt({float(i), mh}), debugLayerColor);
    } else if (mapOrientation == MapIsometric) {
        // Follows the upper right sides of a row, from the top corner of its first tile to the
        // right corner of its last. The pass with i equal to mapHeight closes the lower border.
        for (int i = 0; i <= mapHeight; ++i) {
            const engine::Vec2 a = positionAt({0, float(i)}), b = positionAt({mw - 1, float(i)});
            layer->drawLine({a.x + W2, a.y}, {b.x + W, b.y - H2}, debugLayerColor);
        }
        // The same for the upper left sides of a column, ending at the left corner of its last
        // tile.
        for (int i = 0; i <= mapWidth; ++i) {
            const engine::Vec2 a = positionAt({float(i), 0}), b = positionAt({float(i), mh - 1});
            layer->drawLine({a.x + W2, a.y}, {b.x, b.y - H2}, debugLayerColor);
        }
    } else if (mapOrientation == MapHexColumns || mapOrientation == MapHexRows) {
        // Tiles draw their full outline, so a side shared by two neighbours is drawn twice.
        for (int y = 0; y < mapHeight; ++y)
            for (int x = 0; x < mapWidth; ++x)
                for (const auto& s : getValidDirsAndBoard({float(x), float(y)}).second)
                    layer->drawLine(s[0], s[1], debugLayerColor);
    }
}

std::string CMapAssisant::valueGridText() const {
    std::ostringstream out;
    for (const auto& row : tileGids) {
        for (int v : row)
            out << v << '\t';
        out << '\n';
    }
    return out.str();
}

void CMapAssisant::dumplayerInfo() const {
    // Through the engine's log: standard output carries the desktop host's script answers.
    for (const auto& row : tileGids) {
        std::ostringstream line;
        for (int v : row)
            line << v << '\t';
        // The row is passed as an argument to a fixed format, so its text is not itself read as
        // one.
        engine::log("%s", line.str().c_str());
    }
}
