// The scene compiler: what it writes for a YAML scene (defaults, units, templates, easings, channels), and that
// it stops with file and line on what it does not know.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "kelream/KelreamInfo.pb.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

// Runs the scene compiler as a separate process and judges it by its exit status, its printed
// messages and the file it writes. A good scene is compiled and parsed back into the schema's
// message, whose texts are looked up through the string table. A broken scene is written to the
// data folder first, and its error text is compared with the expected line.
struct Result {
    // Stays at -1 when the process cannot be started, so that case counts as a failure too.
    // Otherwise it holds what pclose returns, a wait status and not the bare exit code, so compare
    // it with zero and nothing else.
    int status = -1;
    std::string output;  // standard error and output together
};

/// Runs the compiler on `source` and writes `target`.
Result compile(const std::string& source, const std::string& target) {
    // The single quotes keep paths with spaces in one piece; a path must not contain a single
    // quote itself. The pipe carries standard output alone, so standard error is redirected into
    // it.
    const std::string command = "/usr/bin/python3 '" + sourcePath("tools/scene/scene.py") + "' '" + source + "' '" +
                                target + "' --res '" + assetsDir() + "res' 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer;
    // The buffer has no terminating zero, so the number of bytes read is passed along. An output
    // of 1300 bytes arrives as 512, 512 and 276, and a read of 0 ends the loop.
    while (size_t got = fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), got);
    // Closing waits for the process to end, so the status is known only after the output has been
    // read to its end.
    result.status = pclose(pipe);
    return result;
}

std::string writeYaml(const std::string& name, const std::string& text) {
    const std::string path = dataDir() + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the compiler. An existing file of that name is replaced.
    std::ofstream(path) << text;
    return path;
}

KelreamInfo::KelFile compiled(const std::string& source) {
    // Each call writes to this same target, so a later compilation replaces the earlier file; the
    // parsed message is returned by value and is not affected.
    const std::string target = dataDir() + "out.kelream";
    const Result result = compile(source, target);
    EXPECT_EQ(result.status, 0) << result.output;
    std::ifstream in(target, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    KelreamInfo::KelFile file;
    EXPECT_TRUE(file.ParseFromString(bytes.str()));
    return file;
}

// Properties store their name as an index into the file's string table, so the file is needed
// beside the node. The result points into the node's record and is valid only while that message
// lives; null means the property is absent.
const KelreamInfo::Property* findProperty(const KelreamInfo::KelFile& file, const KelreamInfo::Node& node,
                                          const std::string& name) {
    for (const auto& property : node.properties())
        if (file.stringcache(property.name()) == name) return &property;
    return nullptr;
}

TEST(SceneCompilerTest, WritesTheSceneWithItsDefaultsAndUnits) {
    // Kept in a local for the whole test, because the references and pointers below point into it.
    const KelreamInfo::KelFile file = compiled(sourcePath("tests/kelream/fixtures/compiled.yaml"));
    EXPECT_EQ(file.version(), 2);
    EXPECT_EQ(file.autoplaysequenceid(), -1);
    ASSERT_EQ(file.sequences_size(), 2);
    // The first sequence leads on to id 1, and -1 on the last one means that nothing follows.
    EXPECT_EQ(file.sequences(0).chainedsequenceid(), 1);
    EXPECT_EQ(file.sequences(1).chainedsequenceid(), -1);
    EXPECT_EQ(file.sequences(0).callbackkeyframes(0).targettype(), 3);
    EXPECT_FLOAT_EQ(file.sequences(0).soundkeyframes(0).param2(), 0.5f);
    // Every text once.
    for (int i = 0; i < file.stringcache_size(); ++i)
        for (int j = i + 1; j < file.stringcache_size(); ++j)
            EXPECT_NE(file.stringcache(i), file.stringcache(j));

    const KelreamInfo::Node& root = file.root();
    const KelreamInfo::Property* size = findProperty(file, root, "contentSize");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value().size().widthunit(), 2);
    EXPECT_EQ(size->value().size().heightunit(), 3);
    EXPECT_FLOAT_EQ(size->value().size().height(), 20);

    const KelreamInfo::Node& marker = root.children(0);
    EXPECT_EQ(file.stringcache(marker.membername()), "marker");
    EXPECT_EQ(marker.memberassigntype(), 1);
    ASSERT_NE(findProperty(file, marker, "tag"), nullptr);
    const KelreamInfo::Position& position = findProperty(file, marker, "position")->value().position();
    EXPECT_EQ(position.referencecorner(), 2);
    EXPECT_EQ(position.xunit(), 2);
    EXPECT_EQ(position.yunit(), 0);

    const auto& tracks = marker.animatedproperties(0).sequenceproperties();
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].keyframes(0).easing().type(), 1);  // linear unless told otherwise
    // The second keyframe names an easing with a rate of 3, while the first names none and shows
    // the default.
    EXPECT_EQ(tracks[0].keyframes(1).easing().type(), 3);
    EXPECT_FLOAT_EQ(tracks[0].keyframes(1).easing().opt().easing1fopt().rate(), 3);
    EXPECT_FLOAT_EQ(tracks[1].keyframes(1).value().vec2().x(), 50);

    const KelreamInfo::Node& badge = root.children(1);
    EXPECT_EQ(file.stringcache(badge.keyword()), "KELFile");
    // The integer is an index into the string table, not a value of its own, so it has to be
    // looked up to get the sub-file's name.
    EXPECT_EQ(file.stringcache(findProperty(file, badge, "kelFile")->value().intval()), "badge.yaml");
}

TEST(SceneCompilerTest, StopsWithFileAndLineOnWhatItDoesNotKnow) {
    struct Case {
        const char* yaml;
        const char* message;
    };
    const Case cases[] = {
        {"root:\n  type: Node\n  colour: [1, 2, 3]\n", ":3: error: unknown property 'colour' for a Node"},
        {"root:\n  type: Gadget\n", ":2: error: unknown node type 'Gadget'"},
        {"root:\n  type: Sprite\n  displayFrame: missing.png\n", ":3: error: unknown frame 'missing.png'"},
        {"sequences:\n  - {name: a, duration: 1}\nroot:\n  type: Node\n  animate:\n    a:\n      opacity: [[0, 0], "
         "[2, 255]]\n",
         ":7: error: time 2 lies outside sequence 'a'"},
        {"autoplay: nothing\nroot: {type: Node}\n", ":1: error: unknown sequence 'nothing'"},
        {"sequences:\n  - {name: a, duration: 1}\nroot:\n  type: Node\n  animate:\n    a:\n      opacity: [[0, 0, "
         "wobbly]]\n",
         ":7: error: unknown easing 'wobbly'"},
    };
    for (const Case& c : cases) {
        // The same file name is used for each case, so the text of the previous one is
        // overwritten.
        const std::string source = writeYaml("broken.yaml", c.yaml);
        const Result result = compile(source, dataDir() + "broken.kelream");
        EXPECT_NE(result.status, 0) << c.yaml;
        // The source path is put before the message, giving "path:line: error: ...". A search is
        // used because the output may hold other text around it.
        EXPECT_NE(result.output.find(source + c.message), std::string::npos) << result.output;
    }
}

}  // namespace
}  // namespace tembril::test
