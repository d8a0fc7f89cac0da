/// What the adaptive next-line pick and the older worker share: the minimal-standard generator with its polar
/// normal draw, the order of rated candidates and the rule that turns the score into the index picked.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GameData;
class S1_LineData;

using RatedLine = std::pair<std::string, float>;

/// Park and Miller's minimal-standard generator (multiplier 48271, modulus 2^31 - 1), seeded with 1.
class MinimalStandard {
public:
    uint32_t next();
    /// The polar method; the second variate is discarded.
    double normal(double mean, double deviation);
    uint32_t state = 1;
};

/// Highest rating first; equal ratings by record number in the table.
void sortByRating(std::vector<RatedLine>& candidates, const S1_LineData* table);
/// The index picked among `count` sorted candidates for this score and profile, with `z` a standard normal draw.
int ratedPickIndex(int count, int score2, const GameData& data, double z);
