/// Packages made whole beside the folder they unpack to, and renamed into place only then, so that a folder under
/// a package's name is always the whole package.
#pragma once

#include <string>

namespace sdk {

/// Unpacks the zip `archiveName` that lies in `parent` and moves the package's folder `folderName` into `parent`.
/// `parent` is a folder of the writable path, given relative to it ("" or ending in '/'). The archive is first
/// moved into the staging folder `parent + staging`, which is unpacked into and removed afterwards, archive and
/// all, whatever happened; entries beside the package's folder go with it. Packages are unpacked one at a time,
/// each whole before the next begins. False when the unpack failed or the package holds no folder of that name;
/// nothing is then left under either name.
bool unpackPackageFolder(const std::string& parent, const std::string& staging, const std::string& archiveName,
                         const std::string& folderName, const std::string& password);

}  // namespace sdk
