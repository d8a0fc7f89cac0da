/// Reads the project's skeleton files. A ".json" file holds this JSON document; a ".skel" file holds the very
/// same document in a compact binary form (below). The reader tells them apart by the binary magic, so either
/// extension may hold either form.
///
///     {
///       "format": "tembril-skeleton", "version": 1,
///       "bones": [ {"name": "root"},
///                  {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1} ],
///       "slots": [ {"name": "arm", "bone": "arm", "attachment": "arm", "opacity": 1} ],
///       "skins": { "default": { "arm": { "arm": {"region": "arm", "x": 0, "y": 0, "rotation": 0,
///                                                "scaleX": 1, "scaleY": 1, "width": 20, "height": 48} } } },
///       "animations": {
///         "wave": {
///           "duration": 1,
///           "bones": { "arm": { "position": [ {"time": 0, "x": 10, "y": 0} ],
///                               "rotation": [ {"time": 0, "angle": 0}, {"time": 0.5, "angle": 45, "curve": "stepped"}
///                               ], "scale":    [ {"time": 0, "x": 1, "y": 1} ] } },
///           "slots": { "arm": { "opacity": [ {"time": 0, "value": 1}, {"time": 1, "value": 0} ],
///                               "frame":   [ {"time": 0, "name": "arm"}, {"time": 0.5, "name": null} ] } } } }
///     }
///
/// Bones come parents first; the skeleton's origin is the node's origin, y grows upwards, rotations are degrees
/// counter-clockwise. Slots draw in their order. Skins map slot name -> attachment name -> a region of the atlas
/// (the attachment's name unless "region" says otherwise), placed on the slot's bone; width and height default to
/// the region's original size. The skin "default" is always present and fills in for the others. Every field but
/// the names, "format" and "version" may be left out. A key's "curve" ("linear" or "stepped") says how the value
/// moves to the next key. Keyed values replace the setup values. An animation lasts until its last key or its
/// "duration", whichever is later. Lengths are multiplied by the load scale.
///
/// The binary form: the four bytes "TSKB", a version byte (1), then one value. A value is a tag byte followed by
/// its payload: 0 null, 1 false, 2 true, 3 a number (4-byte little-endian IEEE float), 4 a string (a length, then
/// UTF-8 bytes), 5 an array (a count, then values), 6 an object (a count, then pairs of a length-prefixed key and a
/// value). Lengths and counts are unsigned LEB128 varints.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class SkeletonReader {
public:
    /// Reads skeleton data in either form. Returns null and sets `error` on any problem: malformed bytes, a wrong
    /// type, an unknown bone, slot, region or attachment name, keys out of order, a value that is not finite.
    static std::shared_ptr<SkeletonData> read(const std::string& content, std::shared_ptr<const SkeletonAtlas> atlas,
                                              float scale, const std::string& name, std::string& error);
    /// Reads a skeleton file and its atlas file.
    static std::shared_ptr<SkeletonData> load(const std::string& dataPath, const std::string& atlasPath, float scale,
                                              std::string& error);
    /// Whether the content is in the binary form.
    static bool isBinary(const std::string& content);
};

}  // namespace engine::skel
