/// Builds skeleton data from its JSON document, whichever form the file holds. Every field is checked for its
/// type and range and every name for its target, since skeleton files arrive in downloaded packages.
#include "engine/skeleton/SkeletonReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonBinary.h"
#include "engine/skeleton/SkeletonFiles.h"

namespace engine::skel {
namespace {

using rapidjson::Value;

// Turns skeleton text or binary bytes into a filled SkeletonData, or into a null result and an
// error that names the offending field. SkeletonReader::load fetches the atlas and the data file
// and hands both to read, which parses either form into one rapidjson document and runs a
// SkeletonBuilder over it. The builder resolves names to indices as it goes, so its sections must
// be read in dependency order: bones, slots, skins, then animations. Helpers return false on
// failure and leave the message in the builder, and the callers pass that false straight up. A
// failed read drops the partly filled data, so the caller never sees it.
constexpr const char* kFormat = "tembril-skeleton";
// Compared exactly, as a double: 1 and 1.0 both pass, and 1.5 or 2 is refused.
constexpr double kVersion = 1;

/// Reads one document into data; the first problem stops it and names the field.
class SkeletonBuilder {
public:
    // Keeps a reference to data and fills it in place, so data must outlive the builder and
    // already hold its atlas.
    SkeletonBuilder(SkeletonData& data, float scale) : _data(data), _scale(scale) {}

    // A single pass that stops at the first false. A builder serves one document, because neither
    // the data nor the error state is ever cleared.
    bool build(const Value& root) {
        if (!root.IsObject()) return fail("", "the document is not an object");
        // The order matters: slots look up bones, and skins look up slots and atlas regions.
        // Swapping two steps would make valid names come out as unknown.
        if (!readHeader(root) || !readBones(root) || !readSlots(root) || !readSkins(root)) return false;
        // Setup attachments can be checked only once all the skins are in. Frame keys in
        // animations search the same skins, so animations come last.
        return checkSetupAttachments() && readAnimations(root);
    }
    const std::string& error() const { return _error; }

private:
    // Stores the message and returns false, so a caller can report and leave in one statement.
    // With an empty where, the message stands without a "field: " prefix.
    bool fail(const std::string& where, const std::string& message) {
        _error = where.empty() ? message : where + ": " + message;
        return false;
    }

    // Typed field access. A missing optional field keeps the fallback.
    const Value* member(const Value& object, const char* key) {
        // Only a missing key gives null. An explicit JSON null comes back as a value and fails the
        // callers' type checks instead of selecting the fallback. The object must already be known
        // to be one, since FindMember requires it.
        const auto found = object.FindMember(key);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }
    // Success with a missing key leaves out untouched, so the caller must set the default
    // beforehand.
    bool number(const Value& object, const char* key, const std::string& where, float& out) {
        const Value* value = member(object, key);
        if (!value) return true;
        if (!value->IsNumber()) return fail(where + "." + key, "expected a number");
        const double number = value->GetDouble();
        // The binary form carries raw IEEE floats, which can encode NaN or infinity. The 1e30
        // bound lies below the largest float, about 3.4e38, so the cast that follows cannot
        // overflow.
        if (!std::isfinite(number) || std::fabs(number) > 1e30) return fail(where + "." + key, "number out of range");
        out = static_cast<float>(number);
        return true;
    }
    // A required string must be present and not empty. An optional one may be missing, which keeps
    // the value in out, or empty, which replaces it.
    bool text(const Value& object, const char* key, const std::string& where, std::string& out, bool required) {
        const Value* value = member(object, key);
        if (!value) return !required || fail(where + "." + key, "missing");
        if (!value->IsString()) return fail(where + "." + key, "expected a string");
        // Copying by length keeps a string whole even when it contains a zero byte.
        out.assign(value->GetString(), value->GetStringLength());
        if (required && out.empty()) return fail(where + "." + key, "must not be empty");
        return true;
    }
    // Null means either that the key is missing, which is fine, or that it has the wrong type,
    // which is an error. Callers tell the two apart by returning !_badContainer. Here where is
    // joined to the key without a dot, so nested callers pass it with the dot already at the end.
    const Value* container(const Value& object, const char* key, const std::string& where, bool array) {
        const Value* value = member(object, key);
        if (!value) return nullptr;
        if (array ? !value->IsArray() : !value->IsObject()) {
            fail(where + key, array ? "expected an array" : "expected an object");
            _badContainer = true;
            return nullptr;
        }
        return value;
    }
    static std::string keyOf(const Value::ConstMemberIterator& it) {
        return std::string(it->name.GetString(), it->name.GetStringLength());
    }

    bool readHeader(const Value& root) {
        std::string format;
        // An absent format is refused too, so unrelated JSON stops here, before any bones are
        // looked for.
        if (!text(root, "format", "", format, true)) return false;
        if (format != kFormat) return fail("format", "not a skeleton file ('" + format + "')");
        const Value* version = member(root, "version");
        if (!version || !version->IsNumber()) return fail("version", "missing");
        if (version->GetDouble() != kVersion) return fail("version", "unsupported version");
        return true;
    }

    // Bones are optional as a section, but without them any slot fails, because each slot must
    // name a known bone.
    bool readBones(const Value& root) {
        const Value* bones = container(root, "bones", "", true);
        if (!bones) return !_badContainer;
        for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
            const std::string where = "bones[" + std::to_string(i) + "]";
            const Value& item = (*bones)[i];
            if (!item.IsObject()) return fail(where, "expected an object");
            BoneData bone;
            std::string parent;
            if (!text(item, "name", where, bone.name, true) || !text(item, "parent", where, parent, false))
                return false;
            // Only bones added so far can be found, which guarantees that a parent's index is
            // smaller than its child's. With "arm" (parent "root") listed before "root", the read
            // fails at bones[0].parent, and a bone naming itself fails the same way. No parent, or
            // an empty one, leaves the index at -1.
            if (!parent.empty() && (bone.parent = _data.findBone(parent)) < 0)
                return fail(where + ".parent", "unknown bone '" + parent + "' (parents come first)");
            if (!readTransform(item, where, bone.setup)) return false;
            if (!_data.addBone(bone)) return fail(where, "bone '" + bone.name + "' appears twice");
        }
        return true;
    }

    // Reads a placement for a bone or an attachment, with t's initial values as the defaults: no
    // offset, no rotation, scale 1.
    bool readTransform(const Value& item, const std::string& where, BoneTransform& t) {
        if (!number(item, "x", where, t.x) || !number(item, "y", where, t.y) ||
            !number(item, "rotation", where, t.rotation) || !number(item, "scaleX", where, t.scaleX) ||
            !number(item, "scaleY", where, t.scaleY))
            return false;
        // Only the position is a length. Rotation and the scale factors stay as they are: at load
        // scale 0.5, x = 10 becomes 5 while scaleX = 1 remains 1. Multiplying after reading also
        // scales any default.
        t.x *= _scale;
        t.y *= _scale;
        return true;
    }

    bool readSlots(const Value& root) {
        const Value* slots = container(root, "slots", "", true);
        if (!slots) return !_badContainer;
        for (rapidjson::SizeType i = 0; i < slots->Size(); ++i) {
            const std::string where = "slots[" + std::to_string(i) + "]";
            const Value& item = (*slots)[i];
            if (!item.IsObject()) return fail(where, "expected an object");
            SlotData slot;
            std::string bone;
            // The attachment name is only stored here. Whether some skin has it is checked after
            // the skins have been read.
            if (!text(item, "name", where, slot.name, true) || !text(item, "bone", where, bone, true) ||
                !text(item, "attachment", where, slot.attachment, false) ||
                !number(item, "opacity", where, slot.opacity))
                return false;
            if ((slot.bone = _data.findBone(bone)) < 0) return fail(where + ".bone", "unknown bone '" + bone + "'");
            if (slot.opacity < 0 || slot.opacity > 1) return fail(where + ".opacity", "must lie in 0 to 1");
            if (!_data.addSlot(slot)) return fail(where, "slot '" + slot.name + "' appears twice");
        }
        return true;
    }

    bool readSkins(const Value& root) {
        // Added before the document is consulted, so the default skin exists even without a
        // "skins" member and is always the first, which defaultSkin() relies on.
        _data.addSkin(Skin{"default", {}});
        const Value* skins = container(root, "skins", "", false);
        if (!skins) return !_badContainer;
        for (auto it = skins->MemberBegin(); it != skins->MemberEnd(); ++it) {
            const std::string name = keyOf(it);
            const std::string where = "skins." + name;
            if (!it->value.IsObject()) return fail(where, "expected an object");
            // An entry called "default" fills the skin added above instead of being refused as a
            // duplicate. The pointer leads into the skins vector and is used only until the end of
            // this round, since the next addSkin may move the elements.
            Skin* skin = name == "default" ? &_data.skins.front() : _data.addSkin(Skin{name, {}});
            if (!skin) return fail(where, "skin appears twice");
            if (!readSkin(it->value, where, *skin)) return false;
        }
        return true;
    }

    // Fills one skin from its slot name, then attachment name, nesting. The slot is resolved to
    // its index once and becomes half of the map key, so two slots can use the same attachment
    // name independently.
    bool readSkin(const Value& skin, const std::string& where, Skin& out) {
        for (auto slotIt = skin.MemberBegin(); slotIt != skin.MemberEnd(); ++slotIt) {
            const std::string slotName = keyOf(slotIt);
            const std::string slotWhere = where + "." + slotName;
            const int slot = _data.findSlot(slotName);
            if (slot < 0) return fail(slotWhere, "unknown slot");
            if (!slotIt->value.IsObject()) return fail(slotWhere, "expected an object");
            for (auto it = slotIt->value.MemberBegin(); it != slotIt->value.MemberEnd(); ++it) {
                RegionAttachment attachment;
                attachment.name = keyOf(it);
                if (!readAttachment(it->value, slotWhere + "." + attachment.name, attachment)) return false;
                // Assignment through the map means that a repeated name within a slot replaces the
                // earlier entry.
                out.attachments[{slot, attachment.name}] = attachment;
            }
        }
        return true;
    }

    // Resolves the region and works out the finished quad and texture coordinates at load time.
    // Expects out.name to be set, as it doubles as the default region name.
    bool readAttachment(const Value& item, const std::string& where, RegionAttachment& out) {
        if (!item.IsObject()) return fail(where, "expected an object");
        std::string regionName = out.name;
        if (!text(item, "region", where, regionName, false)) return false;
        // The atlas pointer is not null here, because read refuses a missing atlas before it
        // creates the builder.
        const int regionIndex = _data.atlas->findRegion(regionName);
        if (regionIndex < 0) return fail(where + ".region", "the atlas has no region '" + regionName + "'");
        const AtlasRegion& region = _data.atlas->regions()[regionIndex];
        BoneTransform placement;
        // The default size is the region's original one, before trimming. Atlas sizes and sizes
        // from the document are both unscaled at this point.
        float width = static_cast<float>(region.originalWidth), height = static_cast<float>(region.originalHeight);
        if (!readTransform(item, where, placement) || !number(item, "width", where, width) ||
            !number(item, "height", where, height))
            return false;
        out.region = regionIndex;
        out.page = region.page;
        // The size is multiplied by the load scale only here, whereas readTransform has already
        // scaled x and y. With load scale 2, x = 10 and width = 20 arrive as 20 and 40.
        placeCorners(region, placement, width * _scale, height * _scale, out);
        mapTexture(region, _data.atlas->pages()[region.page], out);
        return true;
    }

    /// The quad of the region's kept part inside the attachment's box, in bone space.
    static void placeCorners(const AtlasRegion& region, const BoneTransform& placement, float width, float height,
                             RegionAttachment& out) {
        // Units of the box per atlas pixel. The box covers the original picture, so a region 20
        // wide drawn at width 40 gives 2.
        const float perPixelX = width / region.originalWidth, perPixelY = height / region.originalHeight;
        // The box is centred on the attachment's origin, and the offsets count from its left and
        // bottom edges. With width 40, 2 units per pixel, offsetX 3 and a kept width of 10, left
        // is -20 + 6 = -14 and right is -14 + 20 = 6.
        const float left = -width / 2 + region.offsetX * perPixelX;
        const float bottom = -height / 2 + region.offsetY * perPixelY;
        const float right = left + region.width * perPixelX, top = bottom + region.height * perPixelY;
        // Bottom-left, top-left, top-right, bottom-right. mapTexture lists its coordinates in the
        // same order, so the two must change together.
        const float local[8] = {left, bottom, left, top, right, top, right, bottom};
        const Affine transform = Affine::fromTransform(placement);
        for (int i = 0; i < 4; ++i)
            transform.apply(local[i * 2], local[i * 2 + 1], out.corners[i * 2], out.corners[i * 2 + 1]);
    }

    /// Texture coordinates of the corners. A rotated region is stored turned clockwise: the picture's
    /// bottom-left lies at the page area's top-left.
    static void mapTexture(const AtlasRegion& region, const AtlasPage& page, RegionAttachment& out) {
        // Width and height describe the upright picture, so a rotated region takes up height by
        // width on the page.
        const float across = static_cast<float>(region.rotated ? region.height : region.width);
        const float down = static_cast<float>(region.rotated ? region.width : region.height);
        // The casts keep the divisions in floating point.
        const float u0 = region.x / static_cast<float>(page.width), u1 = (region.x + across) / page.width;
        const float v0 = region.y / static_cast<float>(page.height), v1 = (region.y + down) / page.height;
        if (region.rotated) {
            // A kept part 10 wide and 20 high, rotated, at the top-left of a 100 by 100 page spans
            // u 0 to 0.2 and v 0 to 0.1. Its bottom-left corner gets (0, 0), top-left (0.2, 0),
            // top-right (0.2, 0.1) and bottom-right (0, 0.1).
            const float uvs[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
            std::copy(uvs, uvs + 8, out.uvs);
        } else {
            // v grows downwards on the page, so the bottom corners take the larger v1.
            const float uvs[8] = {u0, v1, u0, v0, u1, v0, u1, v1};
            std::copy(uvs, uvs + 8, out.uvs);
        }
    }

    // One skin with the name is enough, whichever it is. A name that only a non-default skin holds
    // is therefore accepted.
    bool hasAttachment(int slot, const std::string& name) const {
        for (const Skin& skin : _data.skins) {
            if (skin.find(slot, name)) return true;
        }
        return false;
    }

    // Completes the check that readSlots had to put off. An empty name means the slot starts with
    // nothing shown and needs no match.
    bool checkSetupAttachments() {
        for (size_t i = 0; i < _data.slots.size(); ++i) {
            const std::string& name = _data.slots[i].attachment;
            if (!name.empty() && !hasAttachment(static_cast<int>(i), name))
                return fail("slots[" + std::to_string(i) + "].attachment", "no skin has '" + name + "'");
        }
        return true;
    }

    bool readAnimations(const Value& root) {
        const Value* animations = container(root, "animations", "", false);
        if (!animations) return !_badContainer;
        for (auto it = animations->MemberBegin(); it != animations->MemberEnd(); ++it) {
            Animation animation;
            animation.name = keyOf(it);
            const std::string where = "animations." + animation.name;
            if (!it->value.IsObject()) return fail(where, "expected an object");
            // The declared duration is only a lower bound, as the timelines read next can lengthen
            // it.
            if (!number(it->value, "duration", where, animation.duration)) return false;
            if (animation.duration < 0) return fail(where + ".duration", "must not be negative");
            if (!readBoneTimelines(it->value, where, animation) || !readSlotTimelines(it->value, where, animation))
                return false;
            // The animation is moved away even when its name is refused, so the message relies on
            // where, which holds its own copy of the name.
            if (!_data.addAnimation(std::move(animation))) return fail(where, "animation appears twice");
        }
        return true;
    }

    // Each property under a bone becomes a timeline of its own. An unknown property name is an
    // error, so a misspelt one does not silently drop its keys.
    bool readBoneTimelines(const Value& item, const std::string& where, Animation& animation) {
        const Value* bones = container(item, "bones", where + ".", false);
        if (!bones) return !_badContainer;
        for (auto it = bones->MemberBegin(); it != bones->MemberEnd(); ++it) {
            const std::string boneWhere = where + ".bones." + keyOf(it);
            const int bone = _data.findBone(keyOf(it));
            if (bone < 0) return fail(boneWhere, "unknown bone");
            if (!it->value.IsObject()) return fail(boneWhere, "expected an object");
            for (auto property = it->value.MemberBegin(); property != it->value.MemberEnd(); ++property) {
                BoneTimeline timeline;
                timeline.bone = bone;
                const std::string kind = keyOf(property);
                const std::string keysWhere = boneWhere + "." + kind;
                if (kind == "position") {
                    timeline.property = BoneProperty::Position;
                    // A key without "x" or "y" gets 0, not the bone's setup position. The factor
                    // brings keyed positions to the same load scale as the setup pose.
                    if (!readKeys(property->value, keysWhere, "x", "y", 0, _scale, timeline.keys)) return false;
                } else if (kind == "rotation") {
                    timeline.property = BoneProperty::Rotation;
                    // Rotation has a single value, so there is no second field name and b stays at
                    // the fallback.
                    if (!readKeys(property->value, keysWhere, "angle", nullptr, 0, 1, timeline.keys)) return false;
                } else if (kind == "scale") {
                    timeline.property = BoneProperty::Scale;
                    // The fallback is 1, so a key giving only "x" leaves y at its natural size
                    // instead of flattening the bone to 0.
                    if (!readKeys(property->value, keysWhere, "x", "y", 1, 1, timeline.keys)) return false;
                } else {
                    return fail(keysWhere, "unknown bone timeline");
                }
                // readKeys refuses empty lists and unordered times, so back() exists and holds the
                // latest time.
                extendDuration(animation, timeline.keys.back().time);
                animation.bones.push_back(std::move(timeline));
            }
        }
        return true;
    }

    // Works like readBoneTimelines, but numeric opacity keys and attachment switches go into
    // separate lists, because a frame key carries a name instead of numbers.
    bool readSlotTimelines(const Value& item, const std::string& where, Animation& animation) {
        const Value* slots = container(item, "slots", where + ".", false);
        if (!slots) return !_badContainer;
        for (auto it = slots->MemberBegin(); it != slots->MemberEnd(); ++it) {
            const std::string slotWhere = where + ".slots." + keyOf(it);
            const int slot = _data.findSlot(keyOf(it));
            if (slot < 0) return fail(slotWhere, "unknown slot");
            if (!it->value.IsObject()) return fail(slotWhere, "expected an object");
            for (auto property = it->value.MemberBegin(); property != it->value.MemberEnd(); ++property) {
                const std::string kind = keyOf(property);
                const std::string keysWhere = slotWhere + "." + kind;
                if (kind == "opacity") {
                    SlotTimeline timeline{slot, SlotProperty::Opacity, {}};
                    if (!readKeys(property->value, keysWhere, "value", nullptr, 1, 1, timeline.keys)) return false;
                    extendDuration(animation, timeline.keys.back().time);
                    animation.slots.push_back(std::move(timeline));
                } else if (kind == "frame") {
                    FrameTimeline timeline{slot, {}};
                    if (!readFrameKeys(property->value, keysWhere, slot, timeline.keys)) return false;
                    extendDuration(animation, timeline.keys.back().time);
                    animation.frames.push_back(std::move(timeline));
                } else {
                    return fail(keysWhere, "unknown slot timeline");
                }
            }
        }
        return true;
    }

    // Takes the later of the two times: duration 1 with a last key at 1.5 becomes 1.5, while a
    // declared 2 stays 2.
    static void extendDuration(Animation& animation, float lastKey) {
        animation.duration = std::max(animation.duration, lastKey);
    }

    /// Reads a key's time and checks the order; `previous` is the time of the key before.
    bool readTime(const Value& key, const std::string& where, float previous, float& time) {
        if (!key.IsObject()) return fail(where, "expected an object");
        // A missing time counts as 0, so it passes for a first key but fails the order check after
        // a key at 0.5.
        time = 0;
        if (!number(key, "time", where, time)) return false;
        if (time < 0) return fail(where + ".time", "must not be negative");
        // Equal times are allowed, so two keys may share a moment, for instance to make a value
        // jump.
        if (time < previous) return fail(where + ".time", "keys must be in time order");
        return true;
    }

    // Reads a number timeline. The names first and second select the fields for a and b, fallback
    // stands in for a missing field, and factor scales both values. Sampling needs a sorted list
    // that is not empty, and both conditions are enforced here.
    bool readKeys(const Value& list, const std::string& where, const char* first, const char* second, float fallback,
                  float factor, std::vector<Keyframe>& keys) {
        if (!list.IsArray() || list.Empty()) return fail(where, "expected a non-empty array of keys");
        float previous = 0;
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const std::string keyWhere = where + "[" + std::to_string(i) + "]";
            const Value& item = list[i];
            Keyframe key;
            key.a = key.b = fallback;
            std::string curve = "linear";
            // readTime must come first: it establishes that the item is an object, which the field
            // look-ups after it depend on.
            if (!readTime(item, keyWhere, previous, key.time) || !number(item, first, keyWhere, key.a) ||
                (second && !number(item, second, keyWhere, key.b)) || !text(item, "curve", keyWhere, curve, false))
                return false;
            if (curve != "linear" && curve != "stepped")
                return fail(keyWhere + ".curve", "unknown curve '" + curve + "'");
            key.curve = curve == "stepped" ? Curve::Stepped : Curve::Linear;
            // The fallback is multiplied as well. That changes nothing with the pairs in use,
            // where the fallback is 0 or the factor is 1.
            key.a *= factor;
            key.b *= factor;
            previous = key.time;
            keys.push_back(key);
        }
        return true;
    }

    // Reads attachment switches. A key has no curve, since a name cannot be blended.
    bool readFrameKeys(const Value& list, const std::string& where, int slot, std::vector<FrameKey>& keys) {
        if (!list.IsArray() || list.Empty()) return fail(where, "expected a non-empty array of keys");
        float previous = 0;
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const std::string keyWhere = where + "[" + std::to_string(i) + "]";
            FrameKey key;
            if (!readTime(list[i], keyWhere, previous, key.time)) return false;
            // The name must be written out even to hide the slot, so a forgotten field is not
            // mistaken for hiding. Null leaves the attachment empty, which is the form FrameKey
            // uses for a hidden slot.
            const Value* name = member(list[i], "name");
            if (!name) return fail(keyWhere + ".name", "missing (null hides the slot)");
            if (!name->IsNull()) {
                if (!name->IsString()) return fail(keyWhere + ".name", "expected a string or null");
                key.attachment.assign(name->GetString(), name->GetStringLength());
                // The name is checked for this slot in particular: an attachment that exists only
                // under another slot is refused.
                if (!hasAttachment(slot, key.attachment))
                    return fail(keyWhere + ".name", "no skin has '" + key.attachment + "' for this slot");
            }
            previous = key.time;
            keys.push_back(std::move(key));
        }
        return true;
    }

    SkeletonData& _data;
    float _scale;
    // Set by container on a wrong type and never cleared, which works because the first problem
    // ends the build.
    bool _badContainer = false;
    std::string _error;
};

// Both forms end up as the same kind of document, so the builder needs no knowledge of where it
// came from.
bool parseDocument(const std::string& content, rapidjson::Document& document, std::string& error) {
    if (SkeletonReader::isBinary(content)) return decodeSkeletonBinary(content, document, error);
    // Iterative parsing: a hostile file of deep brackets cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(content.data(), content.size());
    // Parsing stops once the root value is complete, so bytes after it are not reported as an
    // error.
    if (document.HasParseError()) {
        error = std::string("malformed JSON at byte ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    return true;
}

}  // namespace

bool SkeletonReader::isBinary(const std::string& content) {
    // Content shorter than four bytes, including empty content, simply compares as unequal and
    // goes on to the JSON parser. Only the magic is looked at here, not the version byte.
    return content.compare(0, 4, kBinaryMagic) == 0;
}

// The name serves only to prefix errors, giving for example "hero.skel: bones[2].parent: unknown
// bone 'hip' (parents come first)".
std::shared_ptr<SkeletonData> SkeletonReader::read(const std::string& content,
                                                   std::shared_ptr<const SkeletonAtlas> atlas, float scale,
                                                   const std::string& name, std::string& error) {
    if (!atlas) {
        error = name + ": no atlas";
        return nullptr;
    }
    // The finite test is needed on its own, because NaN would slip past scale <= 0. Zero would
    // collapse every length, and a negative scale would mirror the positions.
    if (!std::isfinite(scale) || scale <= 0) {
        error = name + ": the load scale must be a positive number";
        return nullptr;
    }
    rapidjson::Document document;
    if (!parseDocument(content, document, error)) {
        error = name + ": " + error;
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    // Must be set before the build, because attachments look up their regions and pages through
    // it. It also keeps the atlas alive as long as the skeleton data.
    data->atlas = std::move(atlas);
    SkeletonBuilder builder(*data, scale);
    if (!builder.build(document)) {
        error = name + ": " + builder.error();
        return nullptr;
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonReader::load(const std::string& dataPath, const std::string& atlasPath,
                                                   float scale, std::string& error) {
    // The atlas comes first, so when both files are bad, the atlas failure is the one that is
    // returned.
    std::shared_ptr<SkeletonAtlas> atlas = SkeletonAtlas::load(atlasPath, error);
    if (!atlas) return nullptr;
    const std::optional<std::string> content = readSkeletonFile(dataPath);
    if (!content) {
        error = "cannot read skeleton '" + dataPath + "'";
        return nullptr;
    }
    // The data path is passed on as the name, so parse and field errors point to the file.
    return read(*content, std::move(atlas), scale, dataPath, error);
}

}  // namespace engine::skel
