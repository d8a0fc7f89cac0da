// The built bundle holds what the line game asks for by name: every frame in its sheet at the size the board
// relies on, each frame in one sheet only, every sound decodable and short, the music a seamless loop, and a grey
// shader that compiles with the engine's vertex attributes.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kCell = 68;
constexpr int kColours = 7;
constexpr int kWidths = 4;
constexpr int kShardFrames = 30;

std::string format(const char* pattern, int a) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

void addRange(std::vector<std::string>& names, const char* pattern, int first, int last) {
    for (int i = first; i <= last; ++i)
        names.push_back(format(pattern, i));
}

/// Every frame the game and its loading scene name, by the sheet that must hold it.
std::map<std::string, std::vector<std::string>> requiredFrames() {
    std::vector<std::string> cells;
    for (int colour = 1; colour <= kColours; ++colour) {
        for (int width = 1; width <= kWidths; ++width)
            cells.push_back(format("cell%d_%d.png", colour, width));
        // The shard pattern is formatted twice: first the colour, then the frame.
        const std::string pattern = format("orth%d_suikuai_%%d.png", colour);
        addRange(cells, pattern.c_str(), 0, kShardFrames - 1);
        cells.push_back(format("efx_xing_%d.png", colour));
    }
    addRange(cells, "cell_yingzi_%d.png", 1, kWidths);
    addRange(cells, "tishi_%d.png", 1, 8);
    addRange(cells, "tishi_fangxiang_%d.png", 1, 6);
    addRange(cells, "star_rank_%d.png", 1, 6);
    addRange(cells, "icon_puzzle_%d.png", 1, 9);
    addRange(cells, "puzzle_shoujikuai_%d.png", 1, 7);
    addRange(cells, "puzzle_shoujikuai_suikuai_%d.png", 1, 12);
    cells.push_back("sehuan1.png");

    const std::vector<std::string> game = {
        "youxiqu_yangshi_1.png", "teach_guang_1.png",      "teach_guang_2.png",  "001.png",
        "btnEffect_2.png",       "btnEffect_3.png",        "btnEffectOff_2.png", "btnEffectOff_3.png",
        "rate_btn_xingxing.png", "rate_btn_xingxing_2.png"};
    const std::vector<std::string> loading = {"gem7070_privacyPolicy_on.png", "gem7070_privacyPolicy_off.png"};
    return {{"wx_cells.plist", cells}, {"pGame.plist", game}, {"pLoading.plist", loading}};
}

class GameSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<tembril::test::GLContext>(16, 16);
        ASSERT_TRUE(context->ok()) << context->error();
        engine::FileUtils::getInstance()->setSearchPaths({tembril::test::assetsDir() + "res/"});
    }
    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        context.reset();
    }
    std::unique_ptr<tembril::test::GLContext> context;
};

TEST_F(GameSheetsTest, EverySheetHoldsEveryFrameTheGameNames) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const auto& [sheet, names] : requiredFrames()) {
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet;
        for (const std::string& name : names)
            EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name << " is missing from " << sheet;
        frames->removeSpriteFrames();
    }
}

TEST_F(GameSheetsTest, NoFrameIsInTwoSheets) {
    // A name in two sheets would show whichever sheet loaded last.
    auto* frames = engine::SpriteFrameCache::getInstance();
    std::map<std::string, size_t> counts;
    size_t total = 0;
    for (const char* sheet : {"pLoading.plist", "pGame.plist", "wx_cells.plist"}) {
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet;
        counts[sheet] = frames->getSpriteFrameCount() - total;
        total = frames->getSpriteFrameCount();
    }
    frames->removeSpriteFrames();
    size_t separate = 0;
    for (const char* sheet : {"pLoading.plist", "pGame.plist", "wx_cells.plist"}) {
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
        separate += frames->getSpriteFrameCount();
        frames->removeSpriteFrames();
    }
    EXPECT_EQ(total, separate);
}

TEST_F(GameSheetsTest, BlocksAndBoardKeepTheCellGeometry) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("wx_cells.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("pGame.plist"));
    // A block sprite is centred on its cells, so its untrimmed picture must be exactly its cells.
    for (int colour = 1; colour <= kColours; ++colour) {
        for (int width = 1; width <= kWidths; ++width) {
            const std::string name = format("cell%d_%d.png", colour, width);
            const engine::SpriteFrame* frame = frames->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_EQ(frame->getOriginalSize().width, kCell * width) << name;
            EXPECT_EQ(frame->getOriginalSize().height, kCell) << name;
        }
    }
    // The board background covers the 8 x 10 grid.
    const engine::SpriteFrame* board = frames->getSpriteFrameByName("youxiqu_yangshi_1.png");
    ASSERT_NE(board, nullptr);
    EXPECT_GE(board->getOriginalSize().width, 8 * kCell);
    EXPECT_GE(board->getOriginalSize().height, 10 * kCell);
    // Frames stretched as nine-slices need room for their cap insets (100 and 33 on every side).
    for (const auto& [name, cap] : std::map<std::string, int>{{"teach_guang_1.png", 100}, {"teach_guang_2.png", 33}}) {
        const engine::SpriteFrame* frame = frames->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_GT(frame->getOriginalSize().width, 2 * cap) << name;
        EXPECT_GT(frame->getOriginalSize().height, 2 * cap) << name;
    }
}

TEST_F(GameSheetsTest, GreyShaderLinksWithTheEngineAttributes) {
    const std::string fragment = engine::FileUtils::getInstance()->getStringFromFile("gray.fsh");
    ASSERT_FALSE(fragment.empty());
    static const char* kVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
    engine::RefPtr<engine::GLProgram> program(engine::GLProgram::createWithByteArrays(kVertex, fragment.c_str()));
    EXPECT_TRUE(program);
}

/// The sound effects the game plays by their ".mp3" names; the ".ogg" beside each is what plays.
const std::vector<std::string> kEffects = {"btn",        "put1",     "appear1", "flash",     "over",
                                           "over_bombo", "shouji_1", "score",   "newRecord", "be1",
                                           "be2",        "be3",      "be4",     "be5",       "be6"};
constexpr int kRate = 44100;
// Soft and short: no effect lasts longer than this.
constexpr double kLongestEffect = 1.5;

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        ASSERT_EQ(frequency, kRate);
        ASSERT_EQ(channels, 1);
        ASSERT_EQ(format, AUDIO_S16SYS);
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    /// Decoded samples of a bundled sound, empty when it does not decode.
    static std::vector<int16_t> decode(const std::string& name) {
        const std::string path = tembril::test::assetsDir() + "res/" + name;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return {};
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        std::vector<int16_t> result(samples, samples + chunk->alen / sizeof(int16_t));
        Mix_FreeChunk(chunk);
        return result;
    }
};

TEST_F(GameSoundsTest, EveryEffectDecodesAndIsShort) {
    for (const std::string& name : kEffects) {
        const std::vector<int16_t> samples = decode(name + ".ogg");
        ASSERT_FALSE(samples.empty()) << name << ": " << Mix_GetError();
        EXPECT_LE(samples.size(), size_t(kLongestEffect * kRate)) << name;
        int peak = 0;
        for (int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 1000) << name << " is silent";
        // It ends in silence, so it never clicks when it stops.
        EXPECT_LT(std::abs(int(samples.back())), 200) << name;
    }
}

TEST_F(GameSoundsTest, MusicLoadsAndLoopsWithoutAStep) {
    const std::string path = tembril::test::assetsDir() + "res/bk.ogg";
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    Mix_FreeMusic(music);

    const std::vector<int16_t> samples = decode("bk.ogg");
    ASSERT_GT(samples.size(), size_t(10 * kRate));
    // The jump from the last sample back to the first is no larger than the largest jump inside the music.
    int largest = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(int(samples[i]) - int(samples[i - 1])));
    EXPECT_LE(std::abs(int(samples.front()) - int(samples.back())), largest);
    // And the loop is not carried by silence at its ends.
    EXPECT_GT(std::abs(int(samples.front())) + std::abs(int(samples.back())), 200);
}

}  // namespace
