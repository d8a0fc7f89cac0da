/// Reader of the atlas text format described in SkeletonAtlas.h. Every field is checked, since atlases arrive
/// in downloaded packages.
#include "engine/skeleton/SkeletonAtlas.h"

#include <charconv>
#include <map>
#include <sstream>

#include "engine/skeleton/SkeletonFiles.h"

namespace engine::skel {
namespace {

constexpr const char* kMagic = "tembril-atlas";
constexpr int kVersion = 1;
// Larger than any texture a phone takes; keeps coordinate sums far from overflow.
constexpr int kMaxPageSide = 16384;

// Splitting on whitespace drops indentation, repeated blanks and the carriage return that a line
// with Windows endings keeps after getline. A line holding nothing else gives an empty vector,
// which `parse` skips.
std::vector<std::string> splitTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// True only when the whole text is one number that fits an int. from_chars takes no leading blank
// or plus sign, and the `ptr == end` test refuses a tail: "12px" stores 12 in `out` but returns
// false, so use `out` only after true.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Pages come from downloaded packages: a page may not point outside its atlas's folder.
bool staysInFolder(const std::string& file) {
    if (file.empty() || file[0] == '/') return false;
    std::istringstream parts(file);
    for (std::string part; std::getline(parts, part, '/');) {
        // Compares whole path parts, so "a..b.png" passes while "sub/../hero0.png" is refused even
        // though it would end up inside the folder again.
        if (part == "..") return false;
    }
    return true;
}

// Takes the token lists of the atlas in file order and fills the page list, region list and name
// index of the caller through references, so those must outlive the reader. The first list must be
// the header; after it the first token picks the reader for the line. A region attaches to the
// page read last, which makes line order significant. The first failure leaves its message in
// `_error`, and the caller stops there and drops the half-filled containers.
class AtlasReader {
public:
    AtlasReader(const std::string& atlasPath, std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions,
                std::unordered_map<std::string, int>& index)
        : _folder(folderOf(atlasPath)), _pages(pages), _regions(regions), _index(index) {}

    // `tokens` must not be empty, since the first token is read without a check.
    bool readLine(const std::vector<std::string>& tokens) {
        if (!_sawHeader) return readHeader(tokens);
        if (tokens[0] == "page") return readPage(tokens);
        if (tokens[0] == "region") return readRegion(tokens);
        return fail("unknown line '" + tokens[0] + "'");
    }
    // Call after the last line: a text of only blank lines and comments never reaches `readLine`,
    // so the missing header shows up only here.
    bool finish() { return _sawHeader || fail("the file is empty"); }
    const std::string& error() const { return _error; }

private:
    // Returns false so that a check can record its message and leave in one statement.
    bool fail(const std::string& message) {
        _error = message;
        return false;
    }

    bool readHeader(const std::vector<std::string>& tokens) {
        int version = 0;
        if (tokens.size() != 2 || tokens[0] != kMagic || !parseInt(tokens[1], version))
            return fail("not an atlas (expected 'tembril-atlas 1')");
        if (version != kVersion) return fail("unsupported atlas version " + tokens[1]);
        return _sawHeader = true;
    }

    bool readPage(const std::vector<std::string>& tokens) {
        AtlasPage page;
        if (tokens.size() != 4 || !parseInt(tokens[2], page.width) || !parseInt(tokens[3], page.height))
            return fail("a page needs a file, a width and a height");
        if (page.width <= 0 || page.height <= 0 || page.width > kMaxPageSide || page.height > kMaxPageSide)
            return fail("page size out of range");
        // Checked before the path is built, so a refused name never enters the page list.
        if (!staysInFolder(tokens[1])) return fail("page file must lie in the atlas's folder: " + tokens[1]);
        page.file = tokens[1];
        // Joined without a separator, so `_folder` has to bring its own.
        page.path = _folder + page.file;
        _pages.push_back(page);
        return true;
    }

    bool readRegion(const std::vector<std::string>& tokens) {
        if (_pages.empty()) return fail("a region before any page");
        if (tokens.size() < 2) return fail("a region needs a name");
        AtlasRegion region;
        region.name = tokens[1];
        region.page = static_cast<int>(_pages.size()) - 1;
        // -1 marks the original size as not given, which 0 could not do; `checkRegion` then
        // replaces it with the kept size.
        region.originalWidth = region.originalHeight = -1;
        // Maps each key to the field of the local `region` it fills, so `readField` can store a
        // value without a branch per key. The pointers aim at this local, which is copied into the
        // list only after all fields are read and checked. Keys may come in any order, and a
        // repeated key overwrites the earlier value.
        std::map<std::string, int*> fields = {
            {"x", &region.x},
            {"y", &region.y},
            {"w", &region.width},
            {"h", &region.height},
            {"ox", &region.offsetX},
            {"oy", &region.offsetY},
            {"ow", &region.originalWidth},
            {"oh", &region.originalHeight},
        };
        for (size_t i = 2; i < tokens.size(); ++i) {
            if (!readField(tokens[i], fields, region)) return false;
        }
        if (!checkRegion(region)) return false;
        // The index entry is made before the push, while the list's size is still the position the
        // region will get. A name must be unique across all pages, not just within its own.
        if (!_index.emplace(region.name, static_cast<int>(_regions.size())).second)
            return fail("region '" + region.name + "' appears twice");
        _regions.push_back(region);
        return true;
    }

    bool readField(const std::string& token, const std::map<std::string, int*>& fields, AtlasRegion& region) {
        // Splits at the first '=', so "x=1=2" leaves "1=2" as the value and fails as a number.
        const size_t equals = token.find('=');
        if (equals == std::string::npos) return fail("expected key=value, got '" + token + "'");
        const std::string key = token.substr(0, equals);
        int value = 0;
        if (!parseInt(token.substr(equals + 1), value)) return fail("'" + key + "' needs a whole number");
        // Handled apart from the map because it ends up as a bool and allows just two values.
        if (key == "rotate") {
            if (value != 0 && value != 90) return fail("rotate must be 0 or 90");
            region.rotated = value == 90;
            return true;
        }
        const auto field = fields.find(key);
        if (field == fields.end()) return fail("unknown region key '" + key + "'");
        *field->second = value;
        return true;
    }

    // Runs after all fields are read, because the limits depend on several of them and on the
    // page, whatever order the keys came in. It also fills in an original size that was left out.
    bool checkRegion(AtlasRegion& region) {
        const AtlasPage& page = _pages.back();
        if (region.width <= 0 || region.height <= 0) return fail("region '" + region.name + "' has no size");
        // Width and height are those of the upright picture, so a rotated one swaps them on the
        // page. With w=20 h=48 rotate=90 it covers 48 across and 20 down; on a 256 x 128 page x
        // may then be at most 208 and y at most 108.
        const int across = region.rotated ? region.height : region.width;
        const int down = region.rotated ? region.width : region.height;
        // Subtracting from the page size, rather than adding to x, keeps a huge x or size in the
        // file from overflowing. A picture larger than the page makes the limit negative, which no
        // accepted x or y can meet.
        if (region.x < 0 || region.y < 0 || region.x > page.width - across || region.y > page.height - down)
            return fail("region '" + region.name + "' lies outside its page");
        if (region.originalWidth < 0) region.originalWidth = region.width;
        if (region.originalHeight < 0) region.originalHeight = region.height;
        // The kept part must fit in the original: with h=60 and oh=64, oy may be 0 to 4. An
        // original smaller than the kept part makes the limit negative and fails here too.
        if (region.originalWidth > kMaxPageSide || region.originalHeight > kMaxPageSide || region.offsetX < 0 ||
            region.offsetY < 0 || region.offsetX > region.originalWidth - region.width ||
            region.offsetY > region.originalHeight - region.height)
            return fail("region '" + region.name + "' has offsets outside its original size");
        return true;
    }

    std::string _folder;
    std::vector<AtlasPage>& _pages;
    std::vector<AtlasRegion>& _regions;
    std::unordered_map<std::string, int>& _index;
    bool _sawHeader = false;
    std::string _error;
};

}  // namespace

std::shared_ptr<SkeletonAtlas> SkeletonAtlas::parse(const std::string& text, const std::string& atlasPath,
                                                    std::string& error) {
    // Filled in place by the reader and returned only when every line passed, so a caller never
    // sees a partial atlas.
    auto atlas = std::make_shared<SkeletonAtlas>();
    AtlasReader reader(atlasPath, atlas->_pages, atlas->_regions, atlas->_regionIndex);
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines too, so the number in an error matches what a text editor
        // shows.
        ++lineNumber;
        // Cuts from the first '#' anywhere in the line, so names and files cannot contain that
        // character.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> tokens = splitTokens(line);
        if (tokens.empty()) continue;
        if (!reader.readLine(tokens)) {
            error = atlasPath + ":" + std::to_string(lineNumber) + ": " + reader.error();
            return nullptr;
        }
    }
    if (!reader.finish()) {
        error = atlasPath + ": " + reader.error();
        return nullptr;
    }
    return atlas;
}

std::shared_ptr<SkeletonAtlas> SkeletonAtlas::load(const std::string& atlasPath, std::string& error) {
    const std::optional<std::string> text = readSkeletonFile(atlasPath);
    // An unreadable file stops here, while one that reads as empty text goes on to `parse` and is
    // reported as empty there.
    if (!text) {
        error = "cannot read atlas '" + atlasPath + "'";
        return nullptr;
    }
    return parse(*text, atlasPath, error);
}

// The result indexes `regions()`, whose order is that of the file.
int SkeletonAtlas::findRegion(const std::string& name) const {
    const auto found = _regionIndex.find(name);
    return found == _regionIndex.end() ? -1 : found->second;
}

}  // namespace engine::skel
