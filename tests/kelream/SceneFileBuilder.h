// Builds scene files for the reader's tests straight from the schema's messages, so that a test can say exactly
// which bytes the reader gets, damaged ones included.
#pragma once

#include <string>

#include "engine/io/Bytes.h"
#include "kelream/KelreamInfo.pb.h"

namespace tembril::test {

class SceneFileBuilder {
public:
    SceneFileBuilder();

    /// The index of `text` in the string table, adding it on first use.
    int str(const std::string& text);

    KelreamInfo::KelFile& file() { return _file; }
    /// The root record, with the given keyword.
    KelreamInfo::Node* root(const std::string& keyword);
    KelreamInfo::Node* child(KelreamInfo::Node* parent, const std::string& keyword);
    /// Names the node as a member of the root (1) or the owner (2).
    void member(KelreamInfo::Node* node, int assignType, const std::string& name);

    KelreamInfo::Property* property(KelreamInfo::Node* node, const std::string& name, int type);
    void position(KelreamInfo::Node* node, float x, float y, int corner = 0, int xUnit = 0, int yUnit = 0);
    void integer(KelreamInfo::Node* node, const std::string& name, int value, int type = 6);
    void check(KelreamInfo::Node* node, const std::string& name, bool value);
    /// An extra property (exposed by a root, or set on a sub-file by a placeholder).
    KelreamInfo::Property* extra(KelreamInfo::Node* node, const std::string& name, int type);
    /// A "kelFile" property naming a sub-file.
    void subFile(KelreamInfo::Node* placeholder, const std::string& fileName);

    KelreamInfo::Sequences* sequence(const std::string& name, int id, float duration, int chained = -1);
    /// An animated property of `node` in sequence `sequenceId` with no keyframes yet.
    KelreamInfo::SequenceProperty* animate(KelreamInfo::Node* node, int sequenceId, const std::string& name, int type);

    std::string bytes() const;
    /// Writes the file into the test's data folder and returns its full path.
    std::string write(const std::string& fileName) const;

private:
    KelreamInfo::KelFile _file;
};

/// Writes raw bytes into the test's data folder; returns the full path.
std::string writeDataFile(const std::string& fileName, const std::string& bytes);

}  // namespace tembril::test
