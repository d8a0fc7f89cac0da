/// Telling a download's part file by its name.
#include "engine/net/DownloadPart.h"

#include "engine/io/FileUtils.h"

namespace engine::net {
namespace {

/// The suffix without the X's that the part's creation replaces.
std::string partMarker() {
    const std::string suffix = kDownloadPartSuffix;
    return suffix.substr(0, suffix.find('X'));
}

}  // namespace

bool isDownloadPartName(const std::string& fileName) {
    return FileUtils::isTemporaryName(fileName, partMarker(), true);
}

}  // namespace engine::net
