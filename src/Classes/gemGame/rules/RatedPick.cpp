/// The shared pieces of the adaptive pick.
#include "gemGame/rules/RatedPick.h"

#include <algorithm>
#include <cmath>

#include "gemGame/rules/GameData.h"
#include "gemGame/rules/LineData.h"

namespace {

// Turns a list of rated candidates into one index. sortByRating fixes the order,
// MinimalStandard::normal gives the random part and ratedPickIndex combines it with score and
// profile. The generator's state is the only thing kept between calls, so equal states give equal
// draws.
constexpr uint32_t kMultiplier = 48271;
constexpr uint32_t kModulus = 2147483647;
constexpr double kPolarDivisor = 2147483646.0;
constexpr int kCandidatesPerMean = 460;
constexpr int kSpreadOfPick = 10;
constexpr int kCapMarginFew = 70;
constexpr int kCapMarginMany = 60;
constexpr int kManyGames = 80;

}  // namespace

// The product needs 64 bits, since a state near 2^31 times 48271 overflows 32. From 1 the states
// run 48271, then 182605794; a state of 0 would stay 0.
uint32_t MinimalStandard::next() {
    state = static_cast<uint32_t>((static_cast<uint64_t>(state) * kMultiplier) % kModulus);
    return state;
}

// Each attempt uses four draws, two per uniform value; a rejected point costs four more.
double MinimalStandard::normal(double mean, double deviation) {
    double u = 0;
    double s = 0;
    do {
        const double a1 = next();
        const double b1 = next();
        const double c1 = ((a1 - 1) + (b1 - 1) * kPolarDivisor) / (kPolarDivisor * kPolarDivisor);
        const double a2 = next();
        const double b2 = next();
        const double c2 = ((a2 - 1) + (b2 - 1) * kPolarDivisor) / (kPolarDivisor * kPolarDivisor);
        u = 2 * c1 - 1;
        const double v = 2 * c2 - 1;
        s = u * u + v * v;
    } while (s > 1 || s == 0);
    return mean + deviation * u * std::sqrt(-2 * std::log(s) / s);
}

void sortByRating(std::vector<RatedLine>& candidates, const S1_LineData* table) {
    std::stable_sort(candidates.begin(), candidates.end(), [table](const RatedLine& a, const RatedLine& b) {
        if (a.second != b.second) return a.second > b.second;
        return table && table->findLine(a.first) < table->findLine(b.first);
    });
}

// With 460 candidates, 70 games finished and a target above the cap, the mean is 390, so z = 1
// picks 400. A count of 0 returns -1.
int ratedPickIndex(int count, int score2, const GameData& data, double z) {
    const int n = count;
    const float h = std::sqrt(static_cast<float>(score2));
    const float m = static_cast<float>(data.targetOffset);
    const float k = static_cast<float>(data.scoreDivisor);
    const float spread = (n - m) * (n - m) * h / k;
    float target = static_cast<float>(static_cast<double>(m) + std::sqrt(static_cast<double>(spread)));
    const float cap = static_cast<float>(n - (data.finishedGames < kManyGames ? kCapMarginFew : kCapMarginMany));
    // Written as a negation so that a NaN target also takes the cap.
    if (!(target < cap)) target = cap;
    const float mean = target * n / kCandidatesPerMean;
    int i = static_cast<int>(mean + kSpreadOfPick * z);
    if (i < 0) i = 0;
    if (i >= n) i = n - 1;
    return i;
}
