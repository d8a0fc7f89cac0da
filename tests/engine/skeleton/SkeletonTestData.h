// A small skeleton and atlas kept in the test source, so that each test can show a fault with a one-line change.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonReader.h"
#include "support/TestEnvironment.h"

namespace skeleton_test {

/// A file of the fixture folder beside these tests, by its full path: the texture cache takes a relative path
/// along its search paths, and a cached compile may hand this file a relative name.
inline std::string fixture(const std::string& name) {
    return tembril::test::sourcePath("tests/engine/skeleton/fixtures/" + name);
}

inline const char* kAtlasText = R"(tembril-atlas 1
# two pictures side by side and one stored turned
page parts.png 64 32
region body x=0 y=0 w=32 h=32
region head x=32 y=0 w=16 h=16 ox=2 oy=4 ow=20 oh=24
region eye x=48 y=0 w=8 h=16 rotate=90
)";

// Bones: root -> torso (0, 10) -> head (0, 20). Slots draw body, head, eye.
inline const char* kSkeletonJson = R"({
  "format": "tembril-skeleton", "version": 1,
  "bones": [
    {"name": "root"},
    {"name": "torso", "parent": "root", "y": 10},
    {"name": "head", "parent": "torso", "y": 20, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "torso", "attachment": "body"},
    {"name": "head", "bone": "head", "attachment": "head", "opacity": 0.5},
    {"name": "eye", "bone": "head"}
  ],
  "skins": {
    "default": {
      "body": {"body": {}},
      "head": {"head": {}, "closed": {"region": "eye", "x": 1}},
      "eye": {"eye": {"width": 16, "height": 8}}
    },
    "blue": {"head": {"head": {"region": "body"}}}
  },
  "animations": {
    "walk": {
      "bones": {
        "torso": {"position": [{"time": 0, "x": 0, "y": 10}, {"time": 1, "x": 10, "y": 30}],
                  "scale": [{"time": 0.5, "x": 2, "y": 3}]},
        "head": {"rotation": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 0.5, "angle": 45}]}
      },
      "slots": {
        "body": {"opacity": [{"time": 0, "value": 1}, {"time": 2, "value": 0}]},
        "head": {"frame": [{"time": 0, "name": "head"}, {"time": 1, "name": "closed"}, {"time": 1.5, "name": null}]},
        "eye": {"frame": [{"time": 0.25, "name": "eye"}]}
      }
    },
    "nod": {"bones": {"head": {"rotation": [{"time": 0, "angle": 90}, {"time": 0.5, "angle": 60}]}}},
    "hold": {"duration": 3, "bones": {"torso": {"position": [{"time": 1, "x": 5, "y": 5}]}}},
    "instant": {}
  }
})";

inline std::shared_ptr<const engine::skel::SkeletonAtlas> testAtlas() {
    std::string error;
    return engine::skel::SkeletonAtlas::parse(kAtlasText, "parts.atlas", error);
}

inline std::shared_ptr<engine::skel::SkeletonData> readSkeleton(const std::string& text, std::string& error,
                                                                float scale = 1) {
    return engine::skel::SkeletonReader::read(text, testAtlas(), scale, "test.json", error);
}

inline std::shared_ptr<engine::skel::SkeletonData> testSkeleton(float scale = 1) {
    std::string error;
    return readSkeleton(kSkeletonJson, error, scale);
}

/// The fixture with one piece of text replaced.
inline std::string skeletonWith(const std::string& from, const std::string& to) {
    std::string text = kSkeletonJson;
    const size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the fixture has no '" << from << "'";
        return text;
    }
    text.replace(at, from.size(), to);
    return text;
}

}  // namespace skeleton_test
