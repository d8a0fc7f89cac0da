// The simulated ads as a player sees them through the real host: a banner and a rewarded video are panels with
// their label drawn centred inside, and the video's panel counts the seconds until it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "support/TestEnvironment.h"
#include "support/WholeGame.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

/// The slate inside a placeholder's rim, as the overlay paints it (0.16, 0.18, 0.26).
constexpr int kPanel[] = {41, 46, 66};
constexpr int kRimPixels = 4;
/// A channel this far from the panel's is ink.
constexpr int kInkDistance = 40;

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The window box of the placeholder of that id in a "tree" answer; empty when it is not shown.
Box placeholderBox(const pz::Json& tree, const std::string& id) {
    for (const pz::Json& node : tree.array_items()) {
        if (node["type"].string_value() != "Placeholder" || node["name"].string_value() != id) continue;
        const pz::Json& box = node["box"];
        return {box[0].int_value(), box[1].int_value(), box[2].int_value(), box[3].int_value()};
    }
    return {};
}

/// Frames until the placeholder shows; its box, or an empty one after `seconds`.
Box waitForPlaceholder(HostSession& host, const std::string& id, double seconds) {
    for (double waited = 0; waited <= seconds; waited += 0.1) {
        const Box box = placeholderBox(host.askJson("tree"), id);
        if (box.width > 0) return box;
        host.ask("wait 0.1");
    }
    return {};
}

/// What a screenshot shows inside a panel's rim: its colours and where the ink lies.
struct PanelPicture {
    std::vector<uint8_t> rgb;  ///< The inside, row by row from the top.
    int width = 0, height = 0;
    int colours = 0;
    /// The box of every pixel that differs from the slate, within the inside; width 0 when there is none.
    Box ink;
    bool brightInk = false;
};

PanelPicture readPanel(HostSession& host, const Box& panel, const std::string& file) {
    PanelPicture picture;
    if (host.ask("screenshot " + file) != "ok") return picture;
    const engine::RefPtr<engine::Image> image = engine::makeRef<engine::Image>();
    if (!image->initWithImageFile(file)) return picture;
    const int left = panel.x + kRimPixels, top = panel.y + kRimPixels;
    picture.width = panel.width - 2 * kRimPixels;
    picture.height = panel.height - 2 * kRimPixels;
    std::vector<uint32_t> seen;
    int minX = picture.width, minY = picture.height, maxX = -1, maxY = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = image->getData() + (static_cast<size_t>(top + y) * image->getWidth() + left + x) * 4;
            picture.rgb.insert(picture.rgb.end(), p, p + 3);
            seen.push_back(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
            bool ink = false;
            for (int c = 0; c < 3; ++c)
                ink = ink || std::abs(p[c] - kPanel[c]) > kInkDistance;
            if (!ink) continue;
            picture.brightInk = picture.brightInk || (p[0] > 200 && p[1] > 200 && p[2] > 200);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    std::sort(seen.begin(), seen.end());
    picture.colours = static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
    if (maxX >= 0) picture.ink = {minX, minY, maxX - minX + 1, maxY - minY + 1};
    return picture;
}

/// The ink is centred in the panel within a few pixels each way, and is neither a speck nor the whole panel.
void expectCentredText(const PanelPicture& picture, int minHeight, int maxHeight) {
    ASSERT_GT(picture.ink.width, 0) << "no text in the panel";
    EXPECT_TRUE(picture.brightInk) << "the text is light on the slate";
    const int leftSpace = picture.ink.x;
    const int rightSpace = picture.width - picture.ink.x - picture.ink.width;
    const int topSpace = picture.ink.y;
    const int bottomSpace = picture.height - picture.ink.y - picture.ink.height;
    EXPECT_LE(std::abs(leftSpace - rightSpace), 6) << leftSpace << " left, " << rightSpace << " right";
    EXPECT_LE(std::abs(topSpace - bottomSpace), 12) << topSpace << " above, " << bottomSpace << " below";
    EXPECT_GE(picture.ink.height, minHeight);
    EXPECT_LE(picture.ink.height, maxHeight);
    EXPECT_GE(leftSpace, 16) << "the text keeps clear of the rim";
}

TEST(HostPlaceholderPicture, ABannerShowsItsLabelCentredInItsPanel) {
    WholeGame game(dataDir() + "device", "1", {"--set", "ads.fill=all"});
    ASSERT_TRUE(game.open());
    const Box banner = waitForPlaceholder(game.host, "ad.banner", 20);
    ASSERT_GT(banner.width, 0) << "a banner shows with every ad filling";
    const PanelPicture picture = readPanel(game.host, banner, dataDir() + "banner.png");
    EXPECT_GT(picture.colours, 1) << "the panel is no longer one colour";
    // One line of text, readable at 640 wide: from capitals to descenders some 20 to 45 pixels.
    expectCentredText(picture, 20, 45);
}

TEST(HostPlaceholderPicture, ARewardedVideoShowsItsLabelAndCountsItsSecondsDown) {
    WholeGame game(dataDir() + "device");
    ASSERT_TRUE(game.open());
    playTutorial(game);
    std::string shown;
    ASSERT_TRUE(playUntilShowing(game, {"cb_goon", "lbCurScoreO"}, shown));
    ASSERT_EQ(shown, "cb_goon") << "an overflow with a video ready offers the revive";
    ASSERT_EQ(game.host.ask("tap cb_goon"), "ok");
    const Box video = waitForPlaceholder(game.host, "ad.fullscreen", 2);
    ASSERT_GT(video.width, 0) << "the revive's video shows";
    EXPECT_EQ(video.width, 640);
    const PanelPicture first = readPanel(game.host, video, dataDir() + "video.png");
    EXPECT_GT(first.colours, 1) << "the panel is no longer one colour";
    // Two lines, the label and the countdown beneath it, together centred.
    expectCentredText(first, 70, 140);

    ASSERT_EQ(game.host.ask("wait 1"), "ok");
    ASSERT_EQ(placeholderBox(game.host.askJson("tree"), "ad.fullscreen").width, 640) << "still up a second on";
    const PanelPicture later = readPanel(game.host, video, dataDir() + "video-later.png");
    ASSERT_EQ(later.rgb.size(), first.rgb.size());
    // The label's line stays, the countdown's changes: the rows that differ lie in the lower part of the ink.
    int firstChanged = -1, lastChanged = -1;
    for (int y = 0; y < first.height; ++y) {
        const size_t row = static_cast<size_t>(y) * first.width * 3;
        if (!std::equal(first.rgb.begin() + row, first.rgb.begin() + row + first.width * 3, later.rgb.begin() + row))
            lastChanged = y, firstChanged = firstChanged < 0 ? y : firstChanged;
    }
    ASSERT_GE(firstChanged, 0) << "the countdown moved on";
    EXPECT_GT(firstChanged, first.ink.y + first.ink.height / 3) << "the label above it did not change";
    EXPECT_LE(lastChanged, first.ink.y + first.ink.height + 2);
}

}  // namespace
}  // namespace tembril::test
