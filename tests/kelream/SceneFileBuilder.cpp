// The scene-file builder of the reader's tests.
#include "SceneFileBuilder.h"

#include <fstream>

#include "support/TestEnvironment.h"

namespace tembril::test {

// Collects a scene in one KelFile message and turns it into bytes or a file on request. The
// methods that take a keyword or name store it through str(), so records hold indices into a
// shared string table. The records handed out belong to the builder and must not be used after it
// is gone. A new scene has format version 2 and -1 for autoplay, which names no sequence, since 0
// is an id that tests really use.
SceneFileBuilder::SceneFileBuilder() {
    _file.set_version(2);
    _file.set_autoplaysequenceid(-1);
}

// A linear search keeps one entry per text: adding "Node", "tag" and "Node" to an empty table
// returns 0, 1 and 0.
int SceneFileBuilder::str(const std::string& text) {
    for (int i = 0; i < _file.stringcache_size(); ++i)
        if (_file.stringcache(i) == text) return i;
    _file.add_stringcache(text);
    return _file.stringcache_size() - 1;
}

KelreamInfo::Node* SceneFileBuilder::root(const std::string& keyword) {
    // There is a single root record, so a second call replaces its keyword and keeps its children
    // and properties.
    KelreamInfo::Node* node = _file.mutable_root();
    node->set_keyword(str(keyword));
    return node;
}

KelreamInfo::Node* SceneFileBuilder::child(KelreamInfo::Node* parent, const std::string& keyword) {
    // Children keep the order of the calls. Adding more does not move the earlier records, so
    // pointers to them stay usable.
    KelreamInfo::Node* node = parent->add_children();
    node->set_keyword(str(keyword));
    return node;
}

void SceneFileBuilder::member(KelreamInfo::Node* node, int assignType, const std::string& name) {
    node->set_memberassigntype(assignType);
    node->set_membername(str(name));
}

KelreamInfo::Property* SceneFileBuilder::property(KelreamInfo::Node* node, const std::string& name, int type) {
    // Appends without looking for the same name, so two calls leave two records.
    KelreamInfo::Property* property = node->add_properties();
    property->set_name(str(name));
    property->set_type(type);
    return property;
}

void SceneFileBuilder::position(KelreamInfo::Node* node, float x, float y, int corner, int xUnit, int yUnit) {
    KelreamInfo::Position* position = property(node, "position", 0)->mutable_value()->mutable_position();
    position->set_x(x);
    position->set_y(y);
    position->set_referencecorner(corner);
    position->set_xunit(xUnit);
    position->set_yunit(yUnit);
}

void SceneFileBuilder::integer(KelreamInfo::Node* node, const std::string& name, int value, int type) {
    property(node, name, type)->mutable_value()->set_intval(value);
}

void SceneFileBuilder::check(KelreamInfo::Node* node, const std::string& name, bool value) {
    property(node, name, 9)->mutable_value()->set_boolval(value);
}

KelreamInfo::Property* SceneFileBuilder::extra(KelreamInfo::Node* node, const std::string& name, int type) {
    // Extra properties are kept in a list apart from the ordinary ones, so the same name may stand
    // in both.
    KelreamInfo::Property* property = node->add_extraproperties();
    property->set_name(str(name));
    property->set_type(type);
    return property;
}

void SceneFileBuilder::subFile(KelreamInfo::Node* placeholder, const std::string& fileName) {
    // The file name goes into the string table and the property holds its index: with three other
    // texts stored before it, the value is 3.
    property(placeholder, "kelFile", 23)->mutable_value()->set_intval(str(fileName));
}

KelreamInfo::Sequences* SceneFileBuilder::sequence(const std::string& name, int id, float duration, int chained) {
    KelreamInfo::Sequences* sequence = _file.add_sequences();
    sequence->set_name(str(name));
    // The id is the caller's choice and need not match the position in the list. Neither
    // uniqueness nor the chained id is checked, so a test can build a scene that contradicts
    // itself.
    sequence->set_sequenceid(id);
    sequence->set_duration(duration);
    sequence->set_chainedsequenceid(chained);
    return sequence;
}

KelreamInfo::SequenceProperty* SceneFileBuilder::animate(KelreamInfo::Node* node, int sequenceId,
                                                         const std::string& name, int type) {
    KelreamInfo::SequencePropertyMap* map = nullptr;
    // Properties of one sequence share one map: two calls for sequence 0 give one map with two
    // entries, and a call for sequence 1 adds a second map.
    for (auto& existing : *node->mutable_animatedproperties())
        if (existing.sequenceid() == sequenceId) map = &existing;
    if (!map) {
        map = node->add_animatedproperties();
        map->set_sequenceid(sequenceId);
    }
    KelreamInfo::SequenceProperty* property = map->add_sequenceproperties();
    property->set_type(type);
    property->set_name(str(name));
    return property;
}

std::string SceneFileBuilder::bytes() const {
    return _file.SerializeAsString();
}

std::string SceneFileBuilder::write(const std::string& fileName) const {
    return writeDataFile(fileName, bytes());
}

std::string writeDataFile(const std::string& fileName, const std::string& bytes) {
    const std::string path = dataDir() + fileName;
    // Binary mode keeps the bytes from being altered by newline translation, and the temporary
    // stream is closed before the path is returned. An older file of that name is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace tembril::test
